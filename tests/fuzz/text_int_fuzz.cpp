// Fuzz target for TextToInt and IntToText: every IntToText form reads back as
// its number, and any text that TextToInt reads gives a number whose form
// reads back the same. A short plain decimal agrees with the C library, and
// TextIntFits tells exactly when the number read did not wrap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "text/number_text.h"

namespace {

using dm::fuzz::Check;

// True for optional leading blanks, an optional "-" and one to four digits:
// a number whose value needs no wrap-around.
bool IsShortDecimal(const std::string& text, size_t& start) {
  size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) <= 32) i++;
  start = i;
  if (i < text.size() && text[i] == '-') i++;
  const size_t digits = i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') i++;
  return i == text.size() && i > digits && i - digits <= 4;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);

  if (size >= 2) {
    const auto n = static_cast<int16_t>(static_cast<uint16_t>(data[0] | (data[1] << 8)));
    const std::string form = dm::IntToText(n);
    Check(form.size() >= 2 && (form[0] == ' ' || form[0] == '-') && (form[0] == '-') == (n < 0));
    Check(form.size() == 2 || form[1] != '0');
    Check(dm::TextToInt(form) == n);
    Check(dm::TextToInt(form.substr(1)) == static_cast<int16_t>(n < 0 ? -n : n));
  }

  const int16_t value = dm::TextToInt(text);
  Check(dm::TextToInt(dm::IntToText(value)) == value);
  Check(dm::TextToInt(" " + text) == value);
  // TextIntFits: the number read without wrapping lies in the 16-bit range;
  // then TextToInt is that number.
  {
    size_t i = 0;
    while (i < text.size() && static_cast<unsigned char>(text[i]) <= 32) i++;
    const bool negative = i < text.size() && text[i] == '-';
    if (negative) i++;
    while (i < text.size() && text[i] == '0') i++;  // leading zeros
    size_t digits = 0;
    long exact = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++, digits++) {
      if (digits < 7) exact = exact * 10 + (text[i] - '0');
    }
    if (negative) exact = -exact;
    const bool fits = digits <= 5 && exact >= -32768 && exact <= 32767;
    Check(dm::TextIntFits(text) == fits);
    if (fits) Check(value == exact);
  }
  size_t start = 0;
  if (IsShortDecimal(text, start)) {
    Check(value == static_cast<int16_t>(std::strtol(text.c_str() + start, nullptr, 10)));
  }
  return 0;
}
