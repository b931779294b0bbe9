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
#include "record_lines.h"
#include "screen/program_state.h"
#include "shell/command_tail.h"
#include "shell/machine_run.h"
#include "shell/startup.h"
#include "terminal/consoles.h"
#include "text/cp437.h"

namespace {

using dm::fuzz::Check;
using dm::fuzz::Rewind;
using dm::fuzz::Written;

const std::vector<std::string> kFields = {"query", "kind",  "area_code", "prefix", "line",
                                          "city",  "class", "assigned",  "error"};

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
  Rewind(outFd);
  const dm::ExitStatus status = dm::RunRecords(tail, format, outFd);
  Check(status != dm::ExitStatus::kTrouble);  // the files are there and the output works
  const std::string records = Written(outFd);

  Rewind(outFd);
  const std::unique_ptr<dm::Console> plain = dm::OpenPlainConsole(outFd);
  dm::program() = dm::Program{};
  dm::program().console = plain.get();
  // One meaning of a status in every mode: the text run's is the records'.
  Check(dm::RunProgram(tail) == dm::ExitCode(status));
  const std::string text = Squeezed(dm::Utf8ToCp437(Written(outFd)));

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
    const bool parsed = format == dm::OutputFormat::kJson
                            ? dm::fuzz::ParseJson(line, kFields, {"assigned"}, values)
                        : format == dm::OutputFormat::kCsv ? dm::fuzz::ParseCsv(line, values)
                                                           : dm::fuzz::ParseTsv(line, values);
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
  if (sawError) Check(status == dm::ExitStatus::kNotFound);
  if (allAssigned) Check(status == dm::ExitStatus::kOk);

  dm::fuzz::CheckNothingHeld(dm::kPrefixFileName);
  dm::fuzz::CheckNothingHeld(dm::kCityFileName);
  return 0;
}
