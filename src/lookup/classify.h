// The query classifier and the two integer/text conversions the whole
// program uses.
#pragma once

#include <cstdint>
#include <string>

namespace dm {

// A kind code "1".."6" or one of the five error texts.
std::string ClassifyQuery(const std::string& query);

// The query kinds, numbered as ClassifyQuery's codes.
enum class QueryKind {
  kNone = 0,        // an error text: no query
  kPrefix = 1,      // PPP
  kNumber = 2,      // PPP-NNNN
  kAreaPrefix = 3,  // AAA-PPP
  kAreaNumber = 4,  // AAA-PPP-NNNN
  kAreaCode = 5,    // AAA
  kCity = 6,        // a city's name
};
// The kind a ClassifyQuery result names; kNone for an error text.
QueryKind KindOf(const std::string& classified);
// 1 if the text has a digit 0-9 / a letter A-Z a-z, else 0.
int16_t HasDigit(const std::string& text);
int16_t HasLetter(const std::string& text);
// Skips codes <= 32, one optional "-", decimal digits modulo 65536, signed 16-bit.
int16_t TextToInt(const std::string& text);
// True when the number TextToInt reads from text lies in -32768..32767, so
// that it did not wrap (leading zeros count for nothing).
bool TextIntFits(const std::string& text);
// A sign character (space or "-") and the digits of the absolute value.
std::string IntToText(int16_t n);

}  // namespace dm
