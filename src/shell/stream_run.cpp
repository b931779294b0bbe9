// The stream run: inputs opened first, then the snapshot, then line after
// line through the line reader into the answers' records.
#include "shell/stream_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "data/data_snapshot.h"
#include "data/prefix_file.h"
#include "lookup/dialed_number.h"
#include "lookup/home_area.h"
#include "lookup/report_errors.h"
#include "screen/cell_writer.h"
#include "screen/program_state.h"
#include "shell/command_tail.h"
#include "shell/number_records.h"
#include "shell/record_output.h"
#include "shell/session_rows.h"
#include "shell/start_directory.h"
#include "shell/startup.h"
#include "terminal/plain_console.h"
#include "text/cp437.h"
#include "text/strip.h"
#include "text/tokenizer.h"
#include "text/upper_case.h"

namespace dm {
namespace {

// The console of a text stream: the screen's reports print into video memory
// as in a batch run, and each full page goes into the run's output, as the
// plain console writes it, without waiting. TakeText gives the text of the
// page so far and starts the next one, so that each line's answers go out
// before the run waits for more input.
class StreamConsole : public PageConsole {
 public:
  void SetOutput(RecordOutput* out) { out_ = out; }
  // The page's text so far into the output; the screen starts afresh.
  void TakeText() {
    TakePage(PageText());
    ClearScreen();
    program().cursorRow = 1;
    program().cursorCol = 1;
  }

 private:
  void TakePage(const std::string& text) override { out_->Add(text); }

  RecordOutput* out_ = nullptr;
};

// The screen of a text stream, set up at its first line (under the snapshot):
// the settings loaded, 80 x rows, a clear screen.
void StartTextScreen(StreamConsole& console) {
  Program& p = program();
  std::string failure;
  LoadSettings(p.settings, failure);  // checked at the start already
  p.console = &console;
  Settings& s = p.settings;
  s.screenLines = static_cast<int16_t>(SessionRows(s.screenLines, console.RowsAvailable()));
  SetTextMode(s.screenLines);
  SetConsoleColors(s.foregroundColor, s.backgroundColor);
  SetBlink(0);
  p.cursorCol = 1;
  p.cursorRow = 1;
  ClearScreen();
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The status of a refused dialed number.
constexpr ExitStatus kRefused = ExitStatus::kNotFound;

}  // namespace

bool IsStreamRun(const Options& options, bool stdinIsTerminal) {
  if (!options.inputs.empty()) return true;
  if (options.dialed && !options.queries.empty()) return true;
  return options.queries.empty() && options.maps.empty() && !options.find && !options.cities &&
         !options.dialPlan && !stdinIsTerminal;
}

StreamInputs::~StreamInputs() {
  for (const Input& in : inputs_) {
    if (in.owned) close(in.fd);
  }
}

bool StreamInputs::Open(const std::vector<std::string>& names) {
  const std::vector<std::string> all = names.empty() ? std::vector<std::string>{"-"} : names;
  for (const std::string& name : all) {
    if (name == "-") {
      inputs_.push_back({"standard input", STDIN_FILENO, false});
      continue;
    }
    const int fd = OpenFromStartDirectory(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      std::fprintf(stderr, "dialmap: %s: %s\n", name.c_str(), std::strerror(errno));
      return false;
    }
    inputs_.push_back({name, fd, true});
    // A directory opens, but its first read fails: told now, before any answer.
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      std::fprintf(stderr, "dialmap: %s: %s\n", name.c_str(), std::strerror(EISDIR));
      return false;
    }
  }
  return true;
}

void StreamInputs::OpenWords(const std::vector<std::string>& words) {
  words_ = words;
  fromWords_ = true;
}

bool StreamInputs::ForEachLine(
    const std::function<bool()>& beforeWait,
    const std::function<bool(const std::string& inputName, const StreamLine& line)>& line) {
  if (fromWords_) {
    // A word is a whole line already; it is told by the faults a line has.
    for (size_t i = 0; i < words_.size(); i++) {
      const std::string& w = words_[i];
      StreamLine l;
      l.number = static_cast<int64_t>(i + 1);
      l.fault = w.size() > kMaxLineBytes            ? LineFault::kTooLong
                : w.find('\0') != std::string::npos ? LineFault::kNul
                : !IsUtf8(w)                        ? LineFault::kNotUtf8
                                                    : LineFault::kNone;
      if (l.fault == LineFault::kNone) l.text = w;
      if (!line(kCommandLine, l)) break;
    }
    return true;
  }
  for (const Input& in : inputs_) {
    int readError = 0;
    bool stopped = false;
    LineReader reader([&](char* buffer, size_t size) -> ptrdiff_t {
      if (!beforeWait()) {
        stopped = true;
        return 0;
      }
      while (true) {
        const ssize_t n = read(in.fd, buffer, size);
        if (n >= 0) return n;
        if (errno != EINTR) {
          readError = errno;
          return -1;
        }
      }
    });
    StreamLine l;
    while (reader.Next(l)) {
      // A byte-order mark before the first line, as some editors write one.
      if (l.number == 1 && l.text.starts_with(kByteOrderMark))
        l.text.remove_prefix(kByteOrderMark.size());
      if (!line(in.name, l)) return true;
    }
    if (stopped) return true;
    if (reader.failed()) {
      std::fprintf(stderr, "dialmap: %s: %s\n", in.name.c_str(), std::strerror(readError));
      return false;
    }
  }
  return true;
}

std::string LineFaultMessage(const std::string& inputName, const StreamLine& line) {
  return std::string(inputName == kCommandLine ? "word " : "line ") + std::to_string(line.number) +
         " of " + inputName + ": " + LineFaultText(line.fault);
}

ExitStatus WriteLineFault(const std::string& inputName, const StreamLine& line, OutputFormat format,
                          RecordOutput& out) {
  Answer a;
  a.error = LineFaultMessage(inputName, line);
  out.Add(RecordLine(format, AnswerRecord(a)));
  return ExitStatus::kNotFound;
}

ExitStatus RunStreamRecords(const Options& options, const std::string& header,
                            const StreamLineHandler& handler, int fd) {
  StreamInputs inputs;
  if (!options.queries.empty()) {
    inputs.OpenWords(options.queries);
  } else if (!inputs.Open(options.inputs)) {
    return ExitStatus::kTrouble;
  }
  const DataSnapshot snapshot = TakeSnapshot();
  const SnapshotScope scope(snapshot);
  if (!DataFilesPassStartUpCheck()) return ExitStatus::kTrouble;
  RecordOutput out(fd);
  if (!header.empty()) out.Add(header);
  ExitStatus status = ExitStatus::kOk;
  const bool read = inputs.ForEachLine([&] { return out.Flush(); },
                                       [&](const std::string& name, const StreamLine& line) {
                                         status = Worse(status, handler(name, line, out));
                                         // A closed output ends the run: nothing more is read.
                                         return !out.failed();
                                       });
  out.Flush();
  if (!read || out.broken()) return ExitStatus::kTrouble;
  return status;
}

int StreamRun(const Options& options) {
  const OutputFormat format = options.format;
  const bool text = format == OutputFormat::kText;
  std::optional<std::string> home;  // read from the snapshot at the first dialed number
  StreamConsole console;
  bool screenStarted = false;
  NumberRecords numbers(format);
  // One query word: its records, or in text its report on the screen.
  const auto answerWord = [&](const std::string& word, RecordOutput& out) {
    if (text) return AnswerWordOnScreen(word);
    ExitStatus status = ExitStatus::kOk;
    if (numbers.Write(word, out, status)) return status;
    return WriteAnswerRecords(word, format, out);
  };
  const StreamLineHandler answer = [&](const std::string& name, const StreamLine& line,
                                       RecordOutput& out) {
    if (line.fault != LineFault::kNone) {
      if (!text) return WriteLineFault(name, line, format, out);
      out.Flush();
      std::fprintf(stderr, "dialmap: %s\n", LineFaultMessage(name, line).c_str());
      return ExitStatus::kNotFound;
    }
    if (line.text.find_first_not_of(' ') == std::string_view::npos) return ExitStatus::kOk;
    // A line of one ten-digit number, as most of a long stream is, goes
    // straight to its kept records.
    if (!text && !options.dialed) {
      std::string_view bare = line.text;
      while (bare.front() == ' ') bare.remove_prefix(1);
      while (bare.back() == ' ') bare.remove_suffix(1);
      ExitStatus status = ExitStatus::kOk;
      if (numbers.Write(bare, out, status)) return status;
    }
    if (text && !screenStarted) {
      StartTextScreen(console);
      screenStarted = true;
    }
    console.SetOutput(&out);
    // The line in the code page, a-z upper-cased, as a command tail is.
    const auto cp437 = [&] { return UpperAZ(Utf8ToCp437(line.text, kNoCp437Form)); };
    ExitStatus status = ExitStatus::kOk;
    if (!options.dialed) {
      ForEachWord(cp437(),
                  [&](const std::string& word) { status = Worse(status, answerWord(word, out)); });
    } else {
      if (!home) home = HomeAreaCode();
      const DialedNumber number = ReadDialedNumber(line.text, *home);
      if (number.read()) {
        status = answerWord(number.word, out);
      } else if (text) {
        PrintErrorLine(WithoutOuterSpaces(cp437()), number.error);
        status = kRefused;
      } else {
        Answer a;
        a.query = WithoutOuterSpaces(cp437());
        a.error = number.error;
        out.Add(RecordLine(format, AnswerRecord(a)));
        status = kRefused;
      }
    }
    if (text) console.TakeText();
    return status;
  };
  const std::string header = options.noHeader ? "" : AnswerHeader(format);
  const ExitStatus status = RunStreamRecords(options, header, answer, STDOUT_FILENO);
  if (screenStarted) program().console = nullptr;
  return ExitCode(status);
}

}  // namespace dm
