// The records of the answers and of the city search, written through one
// buffer: a run of many answers costs few writes, and the first failed write
// ends the run.
#include "shell/machine_run.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "data/prefix_file.h"
#include "lookup/answers.h"
#include "lookup/city_search.h"
#include "lookup/query_status.h"
#include "screen/exit_status.h"
#include "shell/command_tail.h"
#include "shell/record_output.h"
#include "shell/records.h"
#include "shell/startup.h"
#include "terminal/plain_console.h"
#include "text/cp437.h"
#include "text/tokenizer.h"

namespace dm {
namespace {

// The class as its suffix names it: " (LOCAL)" -> "LOCAL"; kNone "".
std::string ClassName(CallClass callClass) {
  const std::string suffix = CallClassText(callClass);
  // " (LOCAL)" has 8 characters, so substr(2, 5) cuts the blank and both brackets. The size test
  // keeps the unsigned size() - 3 from wrapping round on an empty suffix.
  return suffix.size() > 3 ? suffix.substr(2, suffix.size() - 3) : "";
}

const char* KindName(AnswerKind kind) {
  switch (kind) {
    case AnswerKind::kPrefix:
      return "prefix";
    case AnswerKind::kNumber:
      return "number";
    case AnswerKind::kArea:
      return "area";
    case AnswerKind::kCity:
      return "city";
    // A kind not listed above is reported as "error", so the field is never empty.
    default:
      return "error";
  }
}

}  // namespace

Record AnswerRecord(const Answer& a) {
  // Leading blanks of the error text are cut. An empty or all-blank text gives npos, which must
  // not reach substr: it would throw.
  const size_t start = a.error.find_first_not_of(' ');
  // Prefix 0 means that the answer has none and leaves the field empty instead of printing "0".
  return {{"query", a.query},
          {"kind", KindName(a.kind)},
          {"area_code", a.areaCode},
          {"prefix", a.prefix == 0 ? "" : std::to_string(a.prefix)},
          {"line", a.line},
          {"city", a.city},
          {"class", ClassName(a.callClass)},
          {"assigned", a.assigned ? "true" : "false", true},
          {"error", start == std::string::npos ? "" : a.error.substr(start)}};
}

namespace {

// RunCitySearch also builds its header from this record, so a field added or moved here changes
// header and rows together.
Record CityRecord(const CityEntry& c) {
  return {{"number", std::to_string(c.number), true},
          {"city", c.name},
          {"area_code", c.areaCode},
          {"class", ClassName(c.callClass)}};
}

}  // namespace

ExitStatus WriteAnswerRecords(const std::string& word, OutputFormat format, RecordOutput& out) {
  QueryStatus query;
  // Noting and writing in one step keeps the status in line with the records that went out.
  const auto write = [&](const Answer& a) {
    query.Note(a);
    out.Add(RecordLine(format, AnswerRecord(a)));
  };
  // A city that holds no prefix is its one record, not assigned.
  Answer subject;
  int count = 0;
  AnswerSink sink;
  // The end callback gets no argument, so the subject is copied here in case it must be written
  // there. The count starts again for each subject.
  sink.begin = [&](const Answer& s) {
    subject = s;
    count = 0;
  };
  sink.answer = [&](const Answer& a) {
    count++;
    write(a);
  };
  // Three answers give three records and nothing here; no answer gives the subject itself as the
  // one record.
  sink.end = [&] {
    if (count == 0) write(subject);
  };
  AnswerQuery(word, sink);
  return query.Status();
}

// The names come from a default Answer passed through AnswerRecord, so the header keeps the order
// of the rows.
std::string AnswerHeader(OutputFormat format) { return HeaderLine(format, AnswerRecord(Answer{})); }

ExitStatus RunRecords(const std::string& commandTail, OutputFormat format, int fd, bool header) {
  RecordOutput out(fd);
  ExitStatus status = ExitStatus::kOk;
  if (header) out.Add(AnswerHeader(format));
  ForEachWord(commandTail, [&](const std::string& word) {
    // The callback cannot stop ForEachWord, so after a failed write the words left are skipped
    // without opening the data for them.
    if (out.failed()) return;
    status = Worse(status, WriteAnswerRecords(word, format, out));
  });
  // Records may still wait in the buffer, and their write can fail too, so broken() is asked after
  // the flush.
  out.Flush();
  return out.broken() ? ExitStatus::kTrouble : status;
}

ExitStatus RunCitySearch(const std::string& text, OutputFormat format, int fd, bool header) {
  std::vector<CityEntry> cities;
  std::string failure;
  // The search is complete before the header is added, so a failure leaves no half output, just
  // the message on stderr.
  if (!SearchCities(text, cities, failure)) {
    std::fprintf(stderr, "dialmap: %s\n", failure.c_str());
    return ExitStatus::kTrouble;
  }
  RecordOutput out(fd);
  if (header) out.Add(HeaderLine(format, CityRecord(CityEntry{})));
  for (const CityEntry& c : cities) {
    if (format != OutputFormat::kText) {
      out.Add(RecordLine(format, CityRecord(c)));
      continue;
    }
    char number[16];
    std::snprintf(number, sizeof number, "%3d  ", c.number);
    std::string name = c.name;
    // The padding is done in CP437, where one byte is one column. After the conversion a letter
    // may take several bytes and the columns would shift. A name longer than 16 is kept whole.
    name.resize(std::max<size_t>(name.size(), 16), ' ');
    out.Add(number + Cp437ToUtf8(name) + "  " + c.areaCode + "  " + ClassName(c.callClass) + "\n");
  }
  out.Flush();
  if (out.broken()) return ExitStatus::kTrouble;
  return cities.empty() ? ExitStatus::kNotFound : ExitStatus::kOk;
}

bool IsMachineRun(const Options& options) {
  return options.format != OutputFormat::kText || options.find || options.cities;
}

int MachineRun(const Options& options, const std::string& commandTail) {
  const bool search = options.find || options.cities;
  // --cities is the search for "", so together with --find it would leave two texts for one
  // search.
  if (search && (!commandTail.empty() || (options.find && options.cities))) {
    return UsageError("--find and --cities take no query and go alone");
  }
  if (search) {
    // The text goes through CommandTail like the query words, so that it has the form
    // RunCitySearch expects.
    const std::string text = options.find ? CommandTail({*options.find}) : "";
    return ExitCode(RunCitySearch(text, options.format, STDOUT_FILENO, !options.noHeader));
  }
  // Without a search a machine format must have been asked for, which is why the message names
  // --format. A tail of blanks counts as no query.
  if (commandTail.find_first_not_of(' ') == std::string::npos) {
    return UsageError("--format needs a query (or --find, --cities)");
  }
  // The search branch has returned before this check and reports its own read failure.
  if (!DataFilesPassStartUpCheck()) return ExitCode(ExitStatus::kTrouble);
  return ExitCode(RunRecords(commandTail, options.format, STDOUT_FILENO, !options.noHeader));
}

}  // namespace dm
