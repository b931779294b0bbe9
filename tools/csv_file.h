// The comma-separated text of the sample data: a fixed header line, then
// rows of a fixed number of fields. A field that holds a comma, or begins
// with a quote, is quoted ("VAN NUYS,CA"), a quote within doubled; any
// other field stands as it is, quotes within it included.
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

// The same for text already read, told as path.
void ReadCsvText(const std::string& path, const std::string& text, const std::string& header,
                 std::vector<CsvRow>& rows, std::vector<std::string>& errors);

// text as a field that reads back as text: quoted when it must be.
std::string CsvField(const std::string& text);

// A field that is a decimal number of at most five digits, or -1.
int ParseNumber(const std::string& field);

}  // namespace dm::tool
