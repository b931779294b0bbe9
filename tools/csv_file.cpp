// Reading the sample data's CSV files line by line.
#include "csv_file.h"

#include "data_files.h"

namespace dm::tool {
namespace {

// The fields of a line. A field that begins with a quote runs to the quote
// before the next comma or the end of the line, a doubled quote within it
// standing for one; any other field is taken as it stands. False, with the
// fields so far, for a quoted field that does not end so.
bool Split(const std::string& line, std::vector<std::string>& fields) {
  size_t start = 0;
  while (true) {
    if (start < line.size() && line[start] == '"') {
      std::string field;
      size_t i = start + 1;
      while (true) {
        if (i >= line.size()) return false;
        if (line[i] == '"' && i + 1 < line.size() && line[i + 1] == '"') {
          field += '"';
          i += 2;
        } else if (line[i] == '"') {
          break;
        } else {
          field += line[i++];
        }
      }
      fields.push_back(field);
      if (i + 1 == line.size()) return true;
      if (line[i + 1] != ',') return false;
      start = i + 2;
      continue;
    }
    const size_t comma = line.find(',', start);
    fields.push_back(line.substr(start, comma - start));
    if (comma == std::string::npos) return true;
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
  ReadCsvText(path, text, header, rows, errors);
}

void ReadCsvText(const std::string& path, const std::string& text, const std::string& header,
                 std::vector<CsvRow>& rows, std::vector<std::string>& errors) {
  std::vector<std::string> headerFields;
  Split(header, headerFields);
  const size_t columns = headerFields.size();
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
    std::vector<std::string> fields;
    if (!Split(line, fields)) {
      errors.push_back(where +
                       "a quoted field does not end with a quote before a comma or the "
                       "end of the line");
      continue;
    }
    if (fields.size() != columns) {
      errors.push_back(where + std::to_string(fields.size()) +
                       (fields.size() == 1 ? " field" : " fields") + ", expected " +
                       std::to_string(columns) + " (" + header + ")");
      continue;
    }
    rows.push_back(CsvRow{lineNumber, std::move(fields)});
  }
  if (lineNumber == 0) errors.push_back(path + ":1: empty file, expected \"" + header + "\"");
}

std::string CsvField(const std::string& text) {
  if (text.find(',') == std::string::npos && (text.empty() || text[0] != '"')) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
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
