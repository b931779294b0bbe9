// Fuzz target for the machine formats: program arguments of any bytes become
// the command tail, answered once as records and once as the plain text of
// a batch run on the same well-formed data files. Every record line must
// parse strictly in its format with exactly the nine fields in order, and
// the text must hold, in the same order, what each record says: the city or
// NOT ASSIGNED, the area code, the class, the error.
//
// Input: byte 0 the format (bits 0-1: tsv, csv, json, json); the rest the
// arguments, separated by NUL bytes.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/prefix_file.h"
#include "data/reference_tables.h"
#include "fuzz_support.h"
#include "screen/consoles.h"
#include "screen/cp437.h"
#include "screen/program_state.h"
#include "shell/command_tail.h"
#include "shell/machine_run.h"
#include "shell/startup.h"

namespace {

using dm::fuzz::Check;

const std::vector<std::string> kFields = {"query", "kind",  "area_code", "prefix", "line",
                                          "city",  "class", "assigned",  "error"};

// Reads one JSON string at text[pos] (a quote) strictly; false when malformed.
bool JsonString(const std::string& text, size_t& pos, std::string& value) {
  if (pos >= text.size() || text[pos] != '"') return false;
  value.clear();
  for (pos++; pos < text.size(); pos++) {
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    if (c == '"') {
      pos++;
      return true;
    }
    if (c < 0x20) return false;
    if (c != '\\') {
      value += static_cast<char>(c);
      continue;
    }
    if (++pos >= text.size()) return false;
    switch (text[pos]) {
      case '"':
      case '\\':
      case '/':
        value += text[pos];
        break;
      case 'u': {
        if (pos + 4 >= text.size()) return false;
        unsigned cp = 0;
        for (int i = 1; i <= 4; i++) {
          const char h = text[pos + i];
          const int digit = h >= '0' && h <= '9'   ? h - '0'
                            : h >= 'a' && h <= 'f' ? h - 'a' + 10
                            : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                   : -1;
          if (digit < 0) return false;
          cp = cp * 16 + static_cast<unsigned>(digit);
        }
        if (cp >= 0xD800 && cp <= 0xDFFF) return false;
        dm::AppendUtf8(value, cp);
        pos += 4;
        break;
      }
      default:
        return false;  // \b \f \n \r \t cannot come from a value here
    }
  }
  return false;
}

// One JSON object of string values and the bare "assigned" truth value.
bool ParseJson(const std::string& line, std::vector<std::string>& values) {
  size_t pos = 0;
  if (line.empty() || line[pos++] != '{') return false;
  for (size_t i = 0; i < kFields.size(); i++) {
    std::string key, value;
    if (i > 0 && (pos >= line.size() || line[pos++] != ',')) return false;
    if (!JsonString(line, pos, key) || key != kFields[i]) return false;
    if (pos >= line.size() || line[pos++] != ':') return false;
    if (key == "assigned") {
      for (const char* bare : {"true", "false"}) {
        if (line.compare(pos, std::string(bare).size(), bare) == 0) value = bare;
      }
      if (value.empty()) return false;
      pos += value.size();
    } else if (!JsonString(line, pos, value)) {
      return false;
    }
    values.push_back(value);
  }
  return pos + 1 == line.size() && line[pos] == '}';
}

// One RFC 4180 record without its CRLF.
bool ParseCsv(const std::string& line, std::vector<std::string>& values) {
  size_t pos = 0;
  while (true) {
    std::string value;
    if (pos < line.size() && line[pos] == '"') {
      for (pos++;; pos++) {
        if (pos >= line.size()) return false;
        if (line[pos] == '"') {
          if (pos + 1 < line.size() && line[pos + 1] == '"') {
            value += '"';
            pos++;
          } else {
            pos++;
            break;
          }
        } else {
          value += line[pos];
        }
      }
    } else {
      const size_t end = line.find(',', pos);
      value = line.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
      if (value.find_first_of("\"\r\n") != std::string::npos) return false;
      pos += value.size();
    }
    values.push_back(value);
    if (pos == line.size()) return true;
    if (line[pos++] != ',') return false;
  }
}

bool ParseTsv(const std::string& line, std::vector<std::string>& values) {
  size_t start = 0;
  while (true) {
    const size_t end = line.find('\t', start);
    values.push_back(
        line.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

// CP437 text without the bytes the plain text shows as blank: the text and
// the records are compared without their spacing, which wrapping and the
// trimming of rows change.
std::string Squeezed(const std::string& cp437) {
  std::string out;
  for (char c : cp437) {
    if (c != ' ' && c != '\0' && c != '\xff' && c != '\n') out += c;
  }
  return out;
}

// What the text shows for the record (CP437), in the order the text shows
// it; a city's title comes before the hyphens under it.
std::vector<std::string> ExpectedText(const std::vector<std::string>& r, bool firstOfCity) {
  const std::string query = dm::Utf8ToCp437(r[0]), kind = r[1], area = r[2], prefix = r[3];
  const std::string city = dm::Utf8ToCp437(r[5]), klass = r[6].empty() ? "" : "(" + r[6] + ")";
  const std::string place = city.empty() ? "NOT ASSIGNED" : city;
  if (kind == "error") return {query + " - ERROR: " + r[8]};
  if (kind == "area") return {prefix + " - " + place};
  if (kind == "city") {
    if (!firstOfCity) return {prefix};
    return {city + " (" + area + " area code)" + klass, prefix};
  }
  const bool bare = query.size() == (kind == "prefix" ? 3u : 8u);
  return {std::string(kind == "prefix" ? "The prefix " : "The number ") +
          (bare ? query : query.substr(4)) + " is " + (city.empty() ? "" : "assigned to ") + place +
          " in the " + area + " area code" + klass};
}

std::string Output(int fd) {
  std::string out(static_cast<size_t>(lseek(fd, 0, SEEK_CUR)), '\0');
  Check(pread(fd, out.data(), out.size(), 0) == static_cast<ssize_t>(out.size()));
  return out;
}

void Rewind(int fd) { Check(ftruncate(fd, 0) == 0 && lseek(fd, 0, SEEK_SET) == 0); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  dm::fuzz::EnterSampleDataDir();

  const std::vector<std::string> words = dm::fuzz::ArgumentsAfterFirstByte(data, size);
  const std::string tail = dm::CommandTail(words);
  if (tail.find_first_not_of(' ') == std::string::npos) return 0;  // the menu's, not a batch
  static const dm::OutputFormat kFormats[4] = {dm::OutputFormat::kTsv, dm::OutputFormat::kCsv,
                                               dm::OutputFormat::kJson, dm::OutputFormat::kJson};
  const dm::OutputFormat format = kFormats[data[0] & 3u];

  static const int outFd = memfd_create("records-out", MFD_CLOEXEC);
  Check(outFd >= 0);
  dm::homeExchange = "VAN NUYS";
  Rewind(outFd);
  const dm::RecordStatus status = dm::RunRecords(tail, format, outFd);
  Check(status != dm::RecordStatus::kTrouble);  // the files are there and the output works
  const std::string records = Output(outFd);

  Rewind(outFd);
  const std::unique_ptr<dm::Console> plain = dm::OpenPlainConsole(outFd);
  dm::program() = dm::Program{};
  dm::program().console = plain.get();
  Check(dm::RunProgram(tail) == 0);
  const std::string text = Squeezed(dm::Utf8ToCp437(Output(outFd)));

  // The header, then records; each parsed strictly, each found in the text.
  const std::string end = format == dm::OutputFormat::kCsv ? "\r\n" : "\n";
  size_t start = 0, found = 0;
  bool first = true, sawRecord = false, sawError = false, allAssigned = true;
  std::string lastKind;
  while (start < records.size()) {
    const size_t stop = records.find(end, start);
    Check(stop != std::string::npos);  // every line ends
    const std::string line = records.substr(start, stop - start);
    start = stop + end.size();
    std::vector<std::string> values;
    if (first && format != dm::OutputFormat::kJson) {
      first = false;
      const char* separator = format == dm::OutputFormat::kCsv ? "," : "\t";
      std::string header;
      for (const auto& f : kFields) header += (header.empty() ? "" : separator) + f;
      Check(line == header);
      continue;
    }
    first = false;
    const bool parsed = format == dm::OutputFormat::kJson  ? ParseJson(line, values)
                        : format == dm::OutputFormat::kCsv ? ParseCsv(line, values)
                                                           : ParseTsv(line, values);
    Check(parsed && values.size() == kFields.size());
    for (const std::string& v : values) Check(dm::Cp437ToUtf8(dm::Utf8ToCp437(v)) == v);
    Check(values[7] == "true" || values[7] == "false");
    Check((values[7] == "true") == (!values[5].empty() && !values[3].empty()));
    sawRecord = true;
    sawError = sawError || values[1] == "error";
    allAssigned = allAssigned && values[7] == "true";
    for (const std::string& piece :
         ExpectedText(values, values[1] == "city" && lastKind != "city")) {
      const std::string expected = Squeezed(piece);
      const size_t at = text.find(expected, found);
      Check(at != std::string::npos);
      found = at + expected.size();
    }
    lastKind = values[1];
  }
  Check(sawRecord);  // every word has at least one record
  if (sawError) Check(status == dm::RecordStatus::kSomeNotFound);
  if (allAssigned) Check(status == dm::RecordStatus::kAllFound);

  dm::fuzz::CheckNothingHeld(dm::kPrefixFileName);
  dm::fuzz::CheckNothingHeld(dm::kCityFileName);
  return 0;
}
