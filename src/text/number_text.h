// Integer/text conversions as the whole program reads and writes numbers.
// The readers take a view: a field of a longer text is read in place.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dm {

// 1 if the text has a digit 0-9 / a letter A-Z a-z, else 0.
int16_t HasDigit(std::string_view text);
int16_t HasLetter(std::string_view text);
// Skips codes <= 32, one optional "-", decimal digits modulo 65536, signed 16-bit.
int16_t TextToInt(std::string_view text);
// True when the number TextToInt reads from text lies in -32768..32767, so
// that it did not wrap (leading zeros count for nothing).
bool TextIntFits(std::string_view text);
// A sign character (space or "-") and the digits of the absolute value.
std::string IntToText(int16_t n);

}  // namespace dm
