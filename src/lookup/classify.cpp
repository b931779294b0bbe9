// The query classifier: which of the six query kinds a word is, or why it is
// none; and the integer/text conversions shared by the whole program.
#include "lookup/classify.h"

#include <cstdint>

#include "data/reference_tables.h"
#include "text/upper_case.h"

namespace dm {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// TextToInt of the characters from 1-based position `from`, `count` of them.
int16_t ValueAt(const std::string& text, size_t from, size_t count = std::string::npos) {
  if (from - 1 >= text.size()) return 0;
  return TextToInt(text.substr(from - 1, count));
}

bool IsLosAngelesDistrict(const std::string& query) {
  static const std::string kLosAngeles = "LOS ANGELES";
  if (query.size() <= kLosAngeles.size()) return false;
  for (size_t i = 0; i < kLosAngeles.size(); i++) {
    if (UpperAZ(query[i]) != kLosAngeles[i]) return false;
  }
  const int16_t district = ValueAt(query, 12);
  return district >= 1 && district <= 14;
}

}  // namespace

std::string ClassifyQuery(const std::string& query) {
  const size_t length = query.size();
  const int16_t value = TextToInt(query);
  const bool digit = HasDigit(query) == 1;
  const bool letter = HasLetter(query) == 1;
  const bool numeric = digit && !letter;

  if (IsLosAngelesDistrict(query)) return "6";
  if (numeric && length < 4 && value < 201) return "Prefix too low";
  if (numeric && length == 8 && ValueAt(query, 1, 3) < 201) return "Prefix too low";
  if (numeric && length == 7 && ValueAt(query, 5, 3) < 201) return "Prefix too low";
  if (numeric && length == 12 && ValueAt(query, 5, 3) < 201) return "Prefix too low";
  if (digit && letter) return "Mixing numbers and letters";
  if (numeric && length == 4 && value > 999) return "Prefix too high";
  if (numeric && length == 3 && value != 0 && AreaCodeIndex(value) == 0) return "1";
  if (numeric && length == 8 && value != 0 && query[3] == '-') return "2";
  if (numeric && length == 7 && value != 0 && query[3] == '-') {
    return AreaCodeIndex(ValueAt(query, 1, 3)) == 0 ? "Bad area code" : "3";
  }
  if (numeric && length == 12 && value != 0 && query[3] == '-' && query[7] == '-') {
    return AreaCodeIndex(ValueAt(query, 1, 3)) == 0 ? "Bad area code" : "4";
  }
  if (numeric && length == 3 && value != 0 && AreaCodeIndex(value) != 0) return "5";
  if (letter && !digit && value == 0 && length > 3) return "6";
  return "Unrecognized format";
}

QueryKind KindOf(const std::string& classified) {
  if (classified.size() != 1 || classified[0] < '1' || classified[0] > '6') return QueryKind::kNone;
  return static_cast<QueryKind>(classified[0] - '0');
}

int16_t HasDigit(const std::string& text) {
  for (char c : text) {
    if (IsDigit(c)) return 1;
  }
  return 0;
}

int16_t HasLetter(const std::string& text) {
  for (char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return 1;
  }
  return 0;
}

int16_t TextToInt(const std::string& text) {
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

bool TextIntFits(const std::string& text) {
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
