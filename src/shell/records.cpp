// Quoting rules of the three formats. Values come through the CP437 glyph
// table, which has no control characters, so TSV needs no escapes and CSV
// quotes only for a comma or a double quote.
#include "shell/records.h"

#include <cstdio>

#include "text/cp437.h"

namespace dm {
namespace {

// Doubles each inner quote and wraps the whole, so A,"B" becomes "A,""B"""; a value with none of
// the four characters is returned as it is.
std::string CsvValue(const std::string& utf8) {
  if (utf8.find_first_of(",\"\r\n") == std::string::npos) return utf8;
  std::string quoted = "\"";
  for (char c : utf8) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string JsonString(const std::string& utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      // Six characters and the closing NUL fit in 8. Bytes from 0x80 up, parts of UTF-8 sequences,
      // fail the unsigned test above and are copied unchanged.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace

std::string HeaderLine(OutputFormat format, const Record& record) {
  if (format == OutputFormat::kJson || format == OutputFormat::kText) return "";
  const char* separator = format == OutputFormat::kTsv ? "\t" : ",";
  std::string line;
  // An empty line marks the first field, so the first name must not be empty; names go out
  // unquoted in CSV too.
  for (const Field& f : record) line += (line.empty() ? "" : separator) + std::string(f.name);
  return line + (format == OutputFormat::kCsv ? "\r\n" : "\n");
}

std::string RecordLine(OutputFormat format, const Record& record) {
  std::string line;
  switch (format) {
    case OutputFormat::kJson:
      line = "{";
      for (const Field& f : record) {
        if (line.size() > 1) line += ",";
        // The name skips the CP437 conversion, and a bare value is copied verbatim, so it must
        // already be valid JSON.
        line += JsonString(f.name) + ":" + (f.bare ? f.value : JsonString(Cp437ToUtf8(f.value)));
      }
      return line + "}\n";
    case OutputFormat::kCsv:
      // The index, not an empty line, decides the separator: values "" and "7" give ",7", keeping
      // the columns aligned.
      for (size_t i = 0; i < record.size(); i++) {
        line += (i == 0 ? "" : ",") + CsvValue(Cp437ToUtf8(record[i].value));
      }
      return line + "\r\n";
    default:
      for (size_t i = 0; i < record.size(); i++) {
        line += (i == 0 ? "" : "\t") + Cp437ToUtf8(record[i].value);
      }
      return line + "\n";
  }
}

}  // namespace dm
