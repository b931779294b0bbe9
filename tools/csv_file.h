// The plain comma-separated text of the sample data: a fixed header line,
// then rows of a fixed number of fields. No quoting: a field never holds a comma.
#pragma once

#include <string>
#include <vector>

namespace dm::tool {

struct CsvRow {
  int line;  // 1-based line number in the file
  std::vector<std::string> fields;
};

// Reads path: the first line must be `header`, every other non-empty line
// must have as many fields as the header. Problems are appended to errors as
// "PATH:LINE: what is wrong"; rows holds the well-formed rows.
void ReadCsv(const std::string& path, const std::string& header, std::vector<CsvRow>& rows,
             std::vector<std::string>& errors);

// A field that is a decimal number of at most five digits, or -1.
int ParseNumber(const std::string& field);

}  // namespace dm::tool
