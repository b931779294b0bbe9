// What the reports find, one answer per line they print: the screens print
// these and the machine formats write them, so that both follow one set of
// rules for classifying a word, reading a prefix's city, and the city's area
// code and call class. Each report opens the data files it needs and closes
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
  std::string shown;     // a number's word as its line shows it (past "AAA-" when typed)
  std::string city;      // trimmed and upper-cased as the screen shows it; "" = not assigned
  CallClass callClass = CallClass::kNone;  // kNone when not assigned
  bool assigned = false;
  std::string error;         // the message exactly as the screen shows it, or ""
  bool dataFailure = false;  // the error is a data file that could not be read
};

// Receives a report's answers one by one as they are read, so that a screen
// prints each at once. Printing may stop a page: the data files are let go
// for the wait and opened again after it, and one that cannot be opened
// then ends the report with an error answer.
struct AnswerSink {
  // The files are open: the report's subject (its area code; a city's name
  // and class), before its answers. May be empty.
  std::function<void(const Answer& subject)> begin;
  // Each answer in order; an error answer is the report's last.
  std::function<void(const Answer& answer)> answer;
  // The report ran to its end without an error. May be empty.
  std::function<void()> end;
};

// The number lookup of a typed line: every word in order is one report
// (seven answers for a bare prefix or number, one for a number with its
// area code, one error for any other word).
void AnswerNumbers(const std::string& text, const AnswerSink& sink);
// The area-code listing: prefixes 201..999 of the area code that areaText
// begins with, or one error.
void AnswerAreaCode(const std::string& areaText, const AnswerSink& sink);
// The city-prefix listing of cityText (outer spaces ignored): one answer per
// prefix of the city in its area code, or one error when it is not found.
void AnswerCity(const std::string& cityText, const AnswerSink& sink);
// A command word as the batch run answers it: classified, then one of the
// three reports, or one error.
void AnswerQuery(const std::string& word, const AnswerSink& sink);

}  // namespace dm
