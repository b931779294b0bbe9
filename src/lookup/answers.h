// What the reports find, one answer per line they print: the screens print
// these and the machine formats write them, so that both follow one set of
// rules for classifying a word, reading a prefix's city, and the city's area
// code and call class. Each call opens the data files it needs and closes
// them before it returns.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/reference_tables.h"

namespace dm {

enum class AnswerKind { kPrefix, kNumber, kArea, kCity, kError };

struct Answer {
  std::string query;  // the word as the classifier saw it (CP437)
  AnswerKind kind = AnswerKind::kError;
  std::string areaCode;  // "818" ... "310", or ""
  int16_t prefix = 0;    // 201..999, 0 for none
  std::string line;      // the characters after the prefix of a number, or ""
  std::string city;      // trimmed and upper-cased as the screen shows it; "" = not assigned
  CallClass callClass = CallClass::kNone;  // kNone when not assigned
  bool assigned = false;
  std::string error;         // the message exactly as the screen shows it, or ""
  bool dataFailure = false;  // the error is a data file that could not be read
};

// The answers of one word of a typed line or a command word.
using Answers = std::vector<Answer>;

// The number lookup of a typed line: calls report once for every word, in
// order, with that word's answers (seven for a bare prefix or number, one for
// a number with its area code, one error otherwise).
void AnswerNumbers(const std::string& text, const std::function<void(const Answers&)>& report);
// The area-code listing: prefixes 201..999 of the area code that areaText
// begins with, or one error.
Answers AnswerAreaCode(const std::string& areaText);
// The city-prefix listing of cityText (outer spaces ignored): one answer per
// prefix of the city in its area code; one answer without prefix (not
// assigned) when it has none; one error when the city is not found.
Answers AnswerCity(const std::string& cityText);
// A command word as the batch run answers it: classified, then one of the
// three reports, or one error.
Answers AnswerQuery(const std::string& word);

}  // namespace dm
