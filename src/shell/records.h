// The machine formats' lines: a header and one record per answer, as
// tab-separated values, RFC 4180 CSV or JSON Lines. Texts are CP437 and
// written as UTF-8 through the code-page table, so no value holds a tab, a
// line break or any other control character.
#pragma once

#include <string>
#include <vector>

#include "shell/options.h"

namespace dm {

// One field of a record. JSON writes a bare field (a number, true, false)
// without quotes; every other value is a CP437 text.
struct Field {
  const char* name;
  std::string value;
  bool bare = false;
};
using Record = std::vector<Field>;

// The header line of the fields' names, with its line end; "" for JSON Lines.
std::string HeaderLine(OutputFormat format, const Record& record);
// The record as one line with its line end (CRLF for CSV, as RFC 4180 has it).
std::string RecordLine(OutputFormat format, const Record& record);

}  // namespace dm
