// Reading the sample data's CSV files line by line.
#include "csv_file.h"

#include "data_files.h"

namespace dm::tool {
namespace {

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma - start));
    if (comma == std::string::npos) return fields;
    start = comma + 1;
  }
}

}  // namespace

void ReadCsv(const std::string& path, const std::string& header, std::vector<CsvRow>& rows,
             std::vector<std::string>& errors) {
  std::string text;
  std::string error;
  if (!ReadWholeFile(path, kMaxCsvBytes, text, error)) {
    errors.push_back(error);
    return;
  }
  const size_t columns = Split(header).size();
  int lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    lineNumber++;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::string where = path + ":" + std::to_string(lineNumber) + ": ";
    if (lineNumber == 1) {
      // The byte-order mark some editors put before UTF-8 text is no part of the header.
      if (line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
      if (line != header) errors.push_back(where + "the first line must be \"" + header + "\"");
      continue;
    }
    if (line.empty()) continue;
    std::vector<std::string> fields = Split(line);
    if (fields.size() != columns) {
      errors.push_back(where + std::to_string(fields.size()) + " fields, expected " +
                       std::to_string(columns) + " (" + header + ")");
      continue;
    }
    rows.push_back(CsvRow{lineNumber, std::move(fields)});
  }
  if (lineNumber == 0) errors.push_back(path + ":1: empty file, expected \"" + header + "\"");
}

int ParseNumber(const std::string& field) {
  if (field.empty() || field.size() > 5) return -1;
  int value = 0;
  for (char c : field) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace dm::tool
