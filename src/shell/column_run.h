// The rating of CSV call logs (--column): every row of each input read as
// CSV, the number in one of its columns read as a dialed number, and the row
// written again followed by the answer (city, class, assigned, area_code,
// prefix, error, and cost with --rates), or, with --summary, the figures of
// all rows instead. Memory stays flat: one row at a time, the answers kept
// per area code and prefix, the summary a few figures per class and city.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lookup/answers.h"
#include "lookup/call_rates.h"
#include "screen/exit_status.h"
#include "shell/options.h"
#include "text/csv_reader.h"

namespace dm {

// One CSV input: the name its notes give it and its bytes.
struct CsvInput {
  std::string name;
  CsvReader::Source source;
};

struct ColumnSetup {
  std::string column;                   // the number's column: a header name, or 1.. for the Nth
  std::optional<std::string> duration;  // the duration's column, the same way
  std::optional<RateTable> rates;       // the rates file, read
  std::string ratesName;                // its name, for the note of a class it lacks
  OutputFormat format = OutputFormat::kCsv;  // text is written as CSV
  bool header = true;                        // TSV and CSV: the header line first
  bool summary = false;                      // the summary instead of the records
  bool colour = false;                       // the summary's text in the map's colours
  std::string homeAreaCode;                  // of 7-digit numbers; "" when not known
};

// The answer of a number word "AAA-PPP-LLLL": its one answer. Called once
// per area code and prefix in a run.
using NumberAnswer = std::function<Answer(const std::string& word)>;
// The answer as the batch run gives it: AnswerQuery.
Answer AnswerOfNumber(const std::string& word);

// Told as the rows go: the bytes read from the current input so far and the
// rows written, after every few thousand rows and when an input ends.
using ColumnProgress = std::function<void(size_t input, uint64_t bytes, int64_t rows)>;

// Rates every row of the inputs in turn and writes the records (or the
// summary) to fd, flushed before each read that may wait. A column not in an
// input's header is a usage error told through `usage` (status kTrouble,
// nothing more read); notes (a class the rates lack, once) go to `note`.
ExitStatus RunColumns(std::vector<CsvInput>& inputs, const ColumnSetup& setup,
                      const NumberAnswer& answer, int fd,
                      const std::function<void(const std::string&)>& usage,
                      const std::function<void(const std::string&)>& note,
                      const ColumnProgress& progress = nullptr);

// Where `column` stands in a header row: a name (exactly, else ignoring
// case) or a number 1.. of the row's fields; -1 when nowhere.
int FindColumn(const std::vector<std::string>& header, const std::string& column);

}  // namespace dm
