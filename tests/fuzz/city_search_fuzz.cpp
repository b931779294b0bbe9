// Fuzz target for the city search of --find and --cities on a city file of
// any length and content (control bytes, commas, quotes, bytes of 80h and
// up), missing or a directory or a FIFO in its place, with a search text of
// any bytes. Every line written must parse strictly in its format and be
// UTF-8 without a control byte; the records must be exactly the named
// records whose name holds the text, in file order, each with its number,
// name, area code and class; the status must say whether any was found; and
// the file must stay as it was, with nothing left open. A city file that
// cannot be read writes nothing and is trouble.
//
// Input: byte 0 the city file's kind (bits 0-1, as fuzz_support's KindOf)
// and the format (bits 2-3: text, tsv, csv, json); bytes 1-2 the city file's
// length; byte 3 the length of the search text; then the text (the --find
// argument, empty for --cities); the rest is cycled to fill the file.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "data/city_file.h"
#include "data/file_names.h"
#include "data/reference_tables.h"
#include "fuzz_support.h"
#include "record_lines.h"
#include "shell/command_tail.h"
#include "shell/machine_run.h"
#include "text/cp437.h"
#include "text/upper_case.h"

namespace {

using dm::fuzz::Check;
using dm::fuzz::ExpectedCityField;
using dm::fuzz::Kind;

const std::vector<std::string> kFields = {"number", "city", "area_code", "class"};

// The class as the records name it: LOCAL, ZONE 2, ... or "".
std::string ClassName(const std::string& field) {
  const std::string suffix = dm::CallClassText(dm::CallClassOf(field));
  return suffix.empty() ? "" : suffix.substr(2, suffix.size() - 3);
}

// The records the search must give, as the four values of each: every record
// with a name that holds `wanted` (upper-cased, "_" a space), in file order.
std::vector<std::vector<std::string>> ExpectedRecords(const std::string& city,
                                                      const std::string& text) {
  std::string wanted = dm::UpperAZ(text);
  for (char& c : wanted) c = c == '_' ? ' ' : c;
  std::vector<std::vector<std::string>> records;
  for (int n = 1; n <= dm::kMaxCities; n++) {
    const std::string field = ExpectedCityField(city, n);
    std::string name = dm::UpperAZ(field);
    name.erase(name.find_last_not_of(' ') + 1);
    if (name.empty() || name.find(wanted) == std::string::npos) continue;
    const int16_t code = dm::CityAreaCode(static_cast<int16_t>(n));
    records.push_back(
        {std::to_string(n), dm::Cp437ToUtf8(name), std::to_string(code), ClassName(field)});
  }
  return records;
}

// A line of the text form: the number right-aligned in three columns, the
// name, then the area code and the class, separated by two spaces.
bool TextLineShows(const std::string& line, const std::vector<std::string>& r) {
  char number[8];
  std::snprintf(number, sizeof number, "%3s  ", r[0].c_str());
  const std::string tail = "  " + r[2] + "  " + r[3];
  return line.starts_with(number + r[1]) && line.ends_with(tail) &&
         line.size() >= 5 + r[1].size() + tail.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  dm::fuzz::EnterScratchDir();
  static const dm::OutputFormat kFormats[4] = {dm::OutputFormat::kText, dm::OutputFormat::kTsv,
                                               dm::OutputFormat::kCsv, dm::OutputFormat::kJson};
  const Kind kind = dm::fuzz::KindOf(data[0] & 3u);
  const dm::OutputFormat format = kFormats[(data[0] >> 2) & 3u];
  const size_t cityLength = static_cast<size_t>(data[1] | (data[2] << 8)) % 3400;
  const size_t textLength = data[3] < size - 4 ? data[3] : size - 4;
  const std::string argument(reinterpret_cast<const char*>(data + 4), textLength);
  const std::string rest(reinterpret_cast<const char*>(data + 4 + textLength),
                         size - 4 - textLength);
  const std::string city = dm::fuzz::Cycle(rest, cityLength, 0);
  dm::fuzz::Place(dm::kCityFileName, kind, city);

  static const int outFd = memfd_create("city-search-out", MFD_CLOEXEC);
  Check(outFd >= 0);
  dm::fuzz::Rewind(outFd);
  // As the command line gives it: the --find argument through the command tail.
  const std::string text = dm::CommandTail({argument});
  // Standard error goes to a memory file for the run.
  static const int errFd = memfd_create("city-search-err", MFD_CLOEXEC);
  Check(errFd >= 0);
  dm::fuzz::Rewind(errFd);
  const int savedErr = dup(STDERR_FILENO);
  Check(savedErr >= 0 && dup2(errFd, STDERR_FILENO) == STDERR_FILENO);
  const dm::ExitStatus status = dm::RunCitySearch(text, format, outFd);
  Check(dup2(savedErr, STDERR_FILENO) == STDERR_FILENO && close(savedErr) == 0);
  const std::string out = dm::fuzz::Written(outFd);
  const std::string err = dm::fuzz::Written(errFd);
  if (kind != Kind::kRegular) {
    // Trouble, told in one line on standard error, and no output.
    Check(status == dm::ExitStatus::kTrouble && out.empty());
    Check(err.starts_with("dialmap: ") && err.find('\n') == err.size() - 1);
    return 0;
  }
  Check(err.empty());

  const auto expected = ExpectedRecords(city, text);
  Check(status == (expected.empty() ? dm::ExitStatus::kNotFound : dm::ExitStatus::kOk));
  const std::string end = format == dm::OutputFormat::kCsv ? "\r\n" : "\n";
  const bool header = format == dm::OutputFormat::kTsv || format == dm::OutputFormat::kCsv;
  size_t start = 0, k = 0;
  for (size_t lineNo = 0; start < out.size(); lineNo++) {
    const size_t stop = out.find(end, start);
    Check(stop != std::string::npos);  // every line ends
    const std::string line = out.substr(start, stop - start);
    start = stop + end.size();
    // Nothing a terminal or a reader of the lines takes for a control (the
    // TSV separator aside), and every text of glyphs of the code page.
    std::vector<std::string> pieces;
    dm::fuzz::ParseTsv(line, pieces);
    for (const std::string& piece : pieces) Check(dm::Cp437ToUtf8(dm::Utf8ToCp437(piece)) == piece);
    for (char c : line) {
      Check(static_cast<unsigned char>(c) >= 0x20 ||
            (c == '\t' && format == dm::OutputFormat::kTsv));
    }
    if (header && lineNo == 0) {
      Check(line == (format == dm::OutputFormat::kCsv ? "number,city,area_code,class"
                                                      : "number\tcity\tarea_code\tclass"));
      continue;
    }
    Check(k < expected.size());
    const std::vector<std::string>& want = expected[k++];
    if (format == dm::OutputFormat::kText) {
      Check(TextLineShows(line, want));
      continue;
    }
    std::vector<std::string> values;
    const bool parsed = format == dm::OutputFormat::kJson
                            ? dm::fuzz::ParseJson(line, kFields, {"number"}, values)
                        : format == dm::OutputFormat::kCsv ? dm::fuzz::ParseCsv(line, values)
                                                           : dm::fuzz::ParseTsv(line, values);
    Check(parsed && values == want);
  }
  Check(k == expected.size());  // no named record that holds the text is left out

  Check(dm::fuzz::ReadFile(dm::kCityFileName) == city);
  dm::fuzz::CheckNothingHeld(dm::kCityFileName);
  return 0;
}
