// The integer/text conversions the whole program uses, with the old system's
// 16-bit wrap-around, and the digit and letter tests.
#include "text/number_text.h"

namespace dm {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int16_t HasDigit(std::string_view text) {
  for (char c : text) {
    if (IsDigit(c)) return 1;
  }
  return 0;
}

int16_t HasLetter(std::string_view text) {
  for (char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return 1;
  }
  return 0;
}

int16_t TextToInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) <= 32) i++;
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    i++;
  }
  uint16_t value = 0;  // unsigned: the arithmetic wraps modulo 65536
  for (; i < text.size() && IsDigit(text[i]); i++) {
    value = static_cast<uint16_t>(value * 10u + static_cast<unsigned>(text[i] - '0'));
  }
  if (negative) value = static_cast<uint16_t>(0u - value);
  return static_cast<int16_t>(value);
}

bool TextIntFits(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) <= 32) i++;
  const bool negative = i < text.size() && text[i] == '-';
  if (negative) i++;
  const uint32_t limit = negative ? 32768u : 32767u;
  uint32_t value = 0;
  for (; i < text.size() && IsDigit(text[i]); i++) {
    value = value * 10u + static_cast<uint32_t>(text[i] - '0');
    if (value > limit) return false;  // stops before uint32_t could overflow
  }
  return true;
}

std::string IntToText(int16_t n) {
  // The absolute value as unsigned, so that -32768 has its digits.
  const uint16_t magnitude =
      n < 0 ? static_cast<uint16_t>(0u - static_cast<uint16_t>(n)) : static_cast<uint16_t>(n);
  return (n < 0 ? "-" : " ") + std::to_string(magnitude);
}

}  // namespace dm
