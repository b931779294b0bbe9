// Opening what the run reads, choosing the summary's colours and the
// progress line from the facts of the run, and telling its troubles.
#include "shell/call_log_run.h"

#include <fcntl.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "data/data_snapshot.h"
#include "data/prefix_file.h"
#include "lookup/call_rates.h"
#include "lookup/home_area.h"
#include "screen/exit_status.h"
#include "shell/column_run.h"
#include "shell/map_run.h"
#include "shell/start_directory.h"
#include "shell/startup.h"
#include "terminal/progress_line.h"

namespace dm {
namespace {

// An input larger than this, read from a regular file, shows progress.
constexpr off_t kProgressBytes = 1 << 20;
// The longest rates file read (a few rows are all it needs).
constexpr size_t kMaxRatesBytes = 64 * 1024;

// One input after opening. owned is true for a descriptor this run opened itself and so has to
// close; standard input keeps it false and stays open. A pipe or a device keeps size 0 and
// progress false.
struct OpenInput {
  std::string name;  // as messages give it
  int fd = -1;
  bool owned = false;
  uint64_t size = 0;  // of a regular file, else 0
  bool progress = false;
};

void Tell(const std::string& text) { std::fprintf(stderr, "dialmap: %s\n", text.c_str()); }

// Tells its own failures on standard error, so a caller that gets false has just to close its
// inputs and return.
bool ReadRatesFile(const std::string& path, RateTable& table) {
  const int fd = OpenFromStartDirectory(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Tell("cannot open " + path + ": " + std::strerror(errno));
    return false;
  }
  std::string text;
  char buffer[8192];
  ssize_t n;
  // The size is tested after the read, so a file of exactly 65536 bytes is still accepted: the
  // next read gives 0 and ends the loop. One byte more makes text longer than the limit, which is
  // refused below, and a huge file is left after at most one buffer past the limit.
  while ((n = read(fd, buffer, sizeof buffer)) > 0 && text.size() <= kMaxRatesBytes) {
    text.append(buffer, static_cast<size_t>(n));
  }
  // Saved before close, which may set errno itself.
  const int readError = n < 0 ? errno : 0;
  close(fd);
  if (readError != 0) {
    Tell("cannot read " + path + ": " + std::strerror(readError));
    return false;
  }
  if (text.size() > kMaxRatesBytes) {
    Tell(path + ": longer than 64 KiB, no rates file");
    return false;
  }
  std::string error;
  if (!ParseRates(text, table, error)) {
    Tell(path + ": " + error);
    return false;
  }
  return true;
}

// The steady clock does not jump when the system time is set. Its start is arbitrary, so the value
// is good for differences alone.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The summary in the map's colours: text on a terminal that takes them,
// NO_COLOR not set, as --map decides.
bool SummaryInColour(const CallLogRequest& request) {
  if (!request.summary || request.format != OutputFormat::kText || isatty(STDOUT_FILENO) == 0) {
    return false;
  }
  // A C program starts in the "C" locale, where nl_langinfo would not report the user's character
  // set. Setting LC_CTYPE alone leaves number formatting as it was.
  std::setlocale(LC_CTYPE, "");
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  return ChooseMapForm(false, true, std::getenv("NO_COLOR"), std::getenv("TERM"), utf8) ==
         MapForm::kColour;
}

}  // namespace

CallLogRequest CallLogRequestOf(const Options& options) {
  CallLogRequest r;
  r.inputs = options.inputs;
  // A missing --column becomes "", which CallLogUsageError then reports.
  r.column = options.column.value_or("");
  r.duration = options.duration;
  r.rates = options.rates;
  r.format = options.format;
  r.header = !options.noHeader;
  r.summary = options.summary;
  r.quiet = options.quiet;
  return r;
}

std::string CallLogUsageError(const CallLogRequest& request) {
  if (request.column.empty()) return "--column needs a column name or number";
  if (request.rates && !request.duration)
    return "--rates needs --duration, the column of the calls' lengths";
  if (request.duration && request.duration->empty())
    return "--duration needs a column name or number";
  // Without this test a bare run would sit waiting for typed input. An explicit "-" makes inputs
  // non-empty, so a log can still be typed in on purpose.
  if (request.inputs.empty() && isatty(STDIN_FILENO) != 0) {
    return "--column reads a call log: give it with --input FILE or on standard input";
  }
  return "";
}

// Opens the inputs and reads the rates file before RunColumns starts, so a missing second log or a
// bad rates file ends the run with no record written.
int CallLogRun(const CallLogRequest& request) {
  const std::string usage = CallLogUsageError(request);
  if (!usage.empty()) return UsageError(usage);

  std::vector<OpenInput> opened;
  // Works on whatever opened holds when it is called, so an early return in the middle of the
  // opening loop closes the inputs before it. Returns from there on have to call it, as OpenInput
  // closes nothing itself.
  const auto closeAll = [&] {
    for (const OpenInput& in : opened) {
      if (in.owned) close(in.fd);
    }
  };
  const bool stderrIsTerminal = isatty(STDERR_FILENO) != 0;
  std::vector<std::string> names = request.inputs;
  if (names.empty()) names.push_back("-");
  for (const std::string& name : names) {
    OpenInput in;
    if (name == "-") {
      in.name = "standard input";
      in.fd = STDIN_FILENO;
    } else {
      in.name = name;
      in.fd = OpenFromStartDirectory(name, O_RDONLY | O_CLOEXEC);
      in.owned = true;
      if (in.fd < 0) {
        Tell("cannot open " + name + ": " + std::strerror(errno));
        closeAll();
        return ExitCode(ExitStatus::kTrouble);
      }
    }
    struct stat st {};
    // Standard input redirected from a regular file passes this test too and can show progress. If
    // fstat fails, the input is still read, without a progress line.
    if (fstat(in.fd, &st) == 0 && S_ISREG(st.st_mode)) {
      in.size = static_cast<uint64_t>(st.st_size);
      in.progress = stderrIsTerminal && !request.quiet && st.st_size > kProgressBytes;
    }
    opened.push_back(in);
  }

  ColumnSetup setup;
  setup.column = request.column;
  setup.duration = request.duration;
  setup.format = request.format;
  setup.header = request.header;
  setup.summary = request.summary;
  if (request.rates) {
    RateTable table;
    if (!ReadRatesFile(*request.rates, table)) {
      closeAll();
      return ExitCode(ExitStatus::kTrouble);
    }
    // A filled setup.rates is also what makes RunColumns write the cost field.
    setup.rates = table;
    setup.ratesName = *request.rates;
  }
  // The data as it is at the start, answered from memory for the whole run.
  const DataSnapshot snapshot = TakeSnapshot();
  // Declared after snapshot and therefore destroyed before it. The start-up check, the home area
  // code and the rows all come while it is in place.
  const SnapshotScope scope(snapshot);
  if (!DataFilesPassStartUpCheck()) {
    closeAll();
    return ExitCode(ExitStatus::kTrouble);
  }
  setup.homeAreaCode = HomeAreaCode();
  setup.colour = SummaryInColour(request);

  // A read error ends that input as its end would, and is told after the run.
  std::string readFailure;
  std::vector<CsvInput> inputs;
  // Sources are added in the order of opened, one for one, because the progress callback uses
  // RunColumns' input index to look into opened. They share readFailure, so with several failing
  // inputs the first one is told.
  for (const OpenInput& in : opened) {
    inputs.push_back(
        {in.name, [&readFailure, fd = in.fd, name = in.name](char* into, size_t room) -> long {
           for (;;) {
             const ssize_t n = read(fd, into, room);
             if (n >= 0) return static_cast<long>(n);
             // A signal interrupted the read before any data came; that is no error of the input.
             if (errno == EINTR) continue;
             if (readFailure.empty())
               readFailure = "cannot read " + name + ": " + std::strerror(errno);
             return -1;
           }
         }});
  }
  ProgressLine line(STDERR_FILENO);
  const ColumnProgress progress = [&](size_t n, uint64_t bytes, int64_t rows) {
    if (opened[n].progress) line.Update(opened[n].name, bytes, opened[n].size, rows, NowMs());
  };
  // Both message callbacks clear the progress line first, or their text would run into it on the
  // terminal.
  const auto usageError = [&](const std::string& reason) {
    line.Clear();
    UsageError(reason);
  };
  const auto note = [&](const std::string& text) {
    if (request.quiet) return;
    line.Clear();
    Tell(text);
  };
  ExitStatus status =
      RunColumns(inputs, setup, AnswerOfNumber, STDOUT_FILENO, usageError, note, progress);
  line.Clear();
  closeAll();
  // The status from RunColumns does not take readFailure into account, so trouble replaces it
  // here, even when the rows that were read all went well.
  if (!readFailure.empty()) {
    Tell(readFailure);
    status = ExitStatus::kTrouble;
  }
  return ExitCode(status);
}

}  // namespace dm
