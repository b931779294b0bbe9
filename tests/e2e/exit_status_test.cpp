// The exit status of the real program, one table for every run mode: each
// case (found, an error line, not assigned, an unknown city, a usage error, a
// data file missing or in use, output that cannot be written, a closed pipe,
// a signal, a terminal type that cannot be used) run in every mode it means
// something in. One number means one thing whatever the mode.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "e2e/harness.h"

namespace dm::e2e {
namespace {

// The batch run on a terminal, the same through a pipe, the three machine
// formats, --map, --find, --cities, the menu on a terminal, the words read
// from a file (--input), one a line, a call log's rows answered (--column)
// or summed (--summary), and the dial plan of the --map words (--dialplan).
enum Mode {
  kTerminal,
  kPipe,
  kTsv,
  kCsv,
  kJson,
  kMap,
  kFind,
  kCities,
  kMenu,
  kStream,
  kColumn,
  kSummary,
  kDialPlan,
  kModes
};
constexpr const char* kModeNames[kModes] = {"terminal", "pipe",      "tsv",       "csv",  "json",
                                            "--map",    "--find",    "--cities",  "menu", "--input",
                                            "--column", "--summary", "--dialplan"};

// What is done to the run besides its command line.
enum class Around {
  kNothing,
  kCityFileMissing,  // at start
  kCityFileInUse,    // another program holds a write lock: every report fails to read it
  kFullDisk,         // standard output is /dev/full
  kClosedPipe,       // the reader goes after the first bytes, as | head -c 64 does
  kSigterm,          // SIGTERM while the program waits for a key
  kSigtermAtRead,    // SIGTERM while a run waits for the next line of its input (a FIFO)
  kUnknownTerm,      // TERM names a type terminfo does not know
};

constexpr int kNA = -1;  // the case means nothing in this mode

struct Case {
  const char* name;
  std::vector<std::string> words;  // the queries of the text, plain and machine runs
  std::vector<std::string> maps;   // the --map words
  std::string find;                // the --find text
  std::vector<std::string> calls;  // the dialed numbers of the call log
  std::vector<std::string> extra;  // added to every mode's command line
  Around around;
  int status[kModes];  // terminal pipe tsv csv json map find cities menu input column summary
                       // dialplan
};

std::vector<std::string> Many(std::vector<std::string> first, const std::string& word) {
  for (int i = 0; i < 30; i++) first.push_back(word);
  return first;
}

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"every query found",
       {"818-555-1234", "BURBANK", "555"},
       {"818", "BURBANK"},
       "BURB",
       {"18187500514", "(213) 831-4895"},
       {},
       Around::kNothing,
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"an error line",
       {"818-555-1234", "12"},
       {"818", "12"},
       "",
       {"818-555-1234", "12"},
       {},
       Around::kNothing,
       {1, 1, 1, 1, 1, 1, kNA, kNA, kNA, 1, 1, 1, 1}},
      {"not assigned",
       {"818-555-1234", "310-992"},
       {},
       "",
       {"818-555-1234", "310-992-0000"},
       {},
       Around::kNothing,
       {1, 1, 1, 1, 1, kNA, kNA, kNA, kNA, 1, 1, 1, kNA}},
      {"an unknown city, --find matching nothing",
       {"NOWHERE", "818"},
       {"NOWHERE", "818"},
       "ZZZ",
       {"NOWHERE", "818-555-1234"},
       {},
       Around::kNothing,
       {1, 1, 1, 1, 1, 1, 1, kNA, kNA, 1, 1, 1, 1}},
      // Without a terminal to read keys from, standard input (here empty) is read for queries.
      {"no query: the menu or the queries of standard input",
       {},
       {},
       "",
       {},
       {},
       Around::kNothing,
       {kNA, 0, 0, 0, 0, kNA, kNA, kNA, 0, kNA, 0, 0, 0}},
      {"an unknown option",
       {"818"},
       {"818"},
       "BURB",
       {"818-555-1234"},
       {"--foo"},
       Around::kNothing,
       {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
      {"the city file missing at start",
       {"818"},
       {"818"},
       "BURB",
       {"818-555-1234"},
       {},
       Around::kCityFileMissing,
       {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2}},
      {"the city file unreadable during the report",
       {"818-555-1234"},
       {"818"},
       "BURB",
       {"818-555-1234"},
       {},
       Around::kCityFileInUse,
       {2, 2, 2, 2, 2, 2, 2, 2, kNA, 2, 2, 2, 2}},
      {"output that cannot be written",
       {"818-555-1234"},
       {"818"},
       "BURB",
       {"818-555-1234"},
       {},
       Around::kFullDisk,
       {kNA, 2, 2, 2, 2, 2, 2, 2, kNA, 2, 2, 2, 2}},
      {"a closed pipe after queries found",
       Many({}, "818"),
       Many({}, "818"),
       "",
       Many({}, "818-555-1234"),
       {},
       Around::kClosedPipe,
       {kNA, 0, 0, 0, 0, 0, kNA, 0, kNA, 0, 0, 0, 0}},
      {"a closed pipe after a query not found",
       Many({"NOWHERE"}, "818"),
       Many({"NOWHERE"}, "818"),
       "",
       Many({"NOWHERE"}, "818-555-1234"),
       {},
       Around::kClosedPipe,
       {kNA, 1, 1, 1, 1, 1, kNA, kNA, kNA, 1, 1, 1, 1}},
      {"SIGTERM at a key wait",
       {"818"},
       {},
       "",
       {},
       {},
       Around::kSigterm,
       {143, kNA, kNA, kNA, kNA, kNA, kNA, kNA, 143, kNA, kNA, kNA, kNA}},
      {"SIGTERM while waiting for the next input line",
       {"818-555-1234"},
       {},
       "",
       {"818-555-1234"},
       {},
       Around::kSigtermAtRead,
       {kNA, kNA, kNA, kNA, kNA, kNA, kNA, kNA, kNA, 143, 143, 143, kNA}},
      {"a terminal type that cannot be used",
       {"818"},
       {},
       "",
       {},
       {},
       Around::kUnknownTerm,
       {2, kNA, kNA, kNA, kNA, kNA, kNA, kNA, 2, kNA, kNA, kNA, kNA}},
  };
  return cases;
}

std::vector<std::string> Arguments(const Case& c, Mode mode) {
  std::vector<std::string> args;
  switch (mode) {
    case kTsv:
    case kCsv:
    case kJson:
      args.push_back(mode == kTsv   ? "--format=tsv"
                     : mode == kCsv ? "--format=csv"
                                    : "--format=json");
      [[fallthrough]];
    case kTerminal:
    case kPipe:
      args.insert(args.end(), c.words.begin(), c.words.end());
      break;
    case kMap:
      for (const std::string& word : c.maps) {
        args.push_back("--map");
        args.push_back(word);
      }
      break;
    case kFind:
      args = {"--find", c.find};
      break;
    case kCities:
      args = {"--cities"};
      break;
    case kStream:
      args = {"--input", "queries.txt"};
      break;
    case kSummary:
      args.push_back("--summary");
      [[fallthrough]];
    case kColumn:
      args.insert(args.end(), {"--column", "dialed", "--input", "calls.csv"});
      break;
    case kDialPlan:
      args = {"--dialplan", "list"};
      args.insert(args.end(), c.maps.begin(), c.maps.end());
      break;
    case kMenu:
    case kModes:
      break;
  }
  args.insert(args.end(), c.extra.begin(), c.extra.end());
  return args;
}

// The status of a run on the terminal: every key wait is answered (Space, or
// 9 at the menu) until the program ends, or SIGTERM sent at the first one.
int RunOnTerminal(const std::vector<std::string>& args, const std::string& dir, Mode mode,
                  Around around) {
  Terminal t;
  std::vector<std::string> env;
  if (around == Around::kUnknownTerm) env.push_back("TERM=no-such-terminal-type");
  if (!t.Start(args, dir, env)) return -1;
  const std::string waitText = mode == kMenu ? "9) Exit to DOS" : "Press any key to continue";
  if (around == Around::kSigterm) {
    if (!t.WaitForText(waitText)) return -1;
    t.Signal(SIGTERM);
    return t.WaitExit().value_or(-1);
  }
  for (int i = 0; i < 100 && t.Running(); i++) {
    t.WaitFor([&] { return !t.Running() || t.Contains(waitText); }, milliseconds(2000));
    if (!t.Running()) break;
    t.Send(mode == kMenu ? "9" : " ");
    if (const auto status = t.WaitExit(milliseconds(100))) return *status;
  }
  return t.WaitExit().value_or(-1);
}

// The status of a run through pipes. A closed pipe must also leave nothing
// on standard error but the error lines of words (the dial plan's): the
// reader went, nothing went wrong.
int RunThroughPipe(const std::vector<std::string>& args, const std::string& dir, Around around) {
  if (around == Around::kFullDisk) {
    std::vector<std::string> shell = {"-c", "exec \"$0\" \"$@\" >/dev/full", DialmapPath()};
    shell.insert(shell.end(), args.begin(), args.end());
    return RunPlain(shell, dir, std::nullopt, "/bin/sh").status;
  }
  const std::optional<size_t> cut =
      around == Around::kClosedPipe ? std::optional<size_t>(64) : std::nullopt;
  const RunResult r = RunPlain(args, dir, cut);
  if (around == Around::kClosedPipe) {
    std::string told;
    for (size_t at = 0, end; at < r.err.size(); at = end + 1) {
      end = std::min(r.err.find('\n', at), r.err.size());
      const std::string line = r.err.substr(at, end - at);
      if (line.find(" - ERROR: ") == std::string::npos) told += line + "\n";
    }
    EXPECT_EQ(told, "");
  }
  return r.status;
}

// The status of a run whose inputs are FIFOs the test holds open: SIGTERM
// once it sleeps in a read, the lines written so far answered.
int RunSignalledAtRead(const std::vector<std::string>& args, const std::string& dir) {
  std::vector<std::string> argv = {DialmapPath()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> pointers;
  for (std::string& a : argv) pointers.push_back(a.data());
  pointers.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    unsetenv("DIALMAP_DATA");
    setenv("XDG_DATA_HOME", "/nonexistent/dialmap-test", 1);
    setenv("XDG_DATA_DIRS", "/nonexistent/dialmap-test", 1);
    if (chdir(dir.c_str()) != 0) _exit(126);
    execv(pointers[0], pointers.data());
    _exit(127);
  }
  if (pid < 0) return -1;  // no child: a signal must reach no other
  const std::string proc = "/proc/" + std::to_string(pid);
  const auto asleepInRead = [&] {
    std::string stat = ReadFile(proc + "/stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] != 'S') {
      return false;
    }
    long call = -1;
    std::ifstream(proc + "/syscall") >> call;
    return call < 0 || call == SYS_read;  // where the call cannot be read, asleep must do
  };
  bool asleep = false;
  for (int i = 0; i < 2000 && !(asleep = asleepInRead()); i++) {
    std::this_thread::sleep_for(milliseconds(5));
  }
  EXPECT_TRUE(asleep) << "never waited for the next line";
  kill(pid, SIGTERM);
  return ReapWithin(pid, milliseconds(10000));
}

TEST(ExitStatusTest, OneMeaningPerStatusInEveryMode) {
  for (const Case& c : Cases()) {
    for (int m = 0; m < kModes; m++) {
      const Mode mode = static_cast<Mode>(m);
      if (c.status[m] == kNA) continue;
      SCOPED_TRACE(std::string(c.name) + ", " + kModeNames[m]);
      DataDir data;
      int lock = -1;
      if (c.around == Around::kCityFileMissing) {
        std::remove((data.path() + "/dmcity.dat").c_str());
      } else if (c.around == Around::kCityFileInUse) {
        // The start-up check only asks whether the city file is there.
        lock = open((data.path() + "/dmcity.dat").c_str(), O_RDWR | O_CLOEXEC);
        struct flock whole = {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        ASSERT_EQ(fcntl(lock, F_OFD_SETLK, &whole), 0);
      }
      std::string lines;
      for (const std::string& word : c.words) lines += word + "\n";
      data.Write("queries.txt", lines);
      std::string calls = "dialed\n";
      for (const std::string& number : c.calls) calls += "\"" + number + "\"\n";
      data.Write("calls.csv", calls);
      // The inputs as FIFOs, their lines written and their writing ends kept.
      std::vector<int> feeds;
      if (c.around == Around::kSigtermAtRead) {
        for (const auto& [name, text] : {std::pair{"queries.txt", lines}, {"calls.csv", calls}}) {
          const std::string path = data.path() + "/" + name;
          std::remove(path.c_str());
          ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
          feeds.push_back(open(path.c_str(), O_RDWR | O_CLOEXEC));
          ASSERT_EQ(write(feeds.back(), text.data(), text.size()),
                    static_cast<ssize_t>(text.size()));
        }
      }
      const std::vector<std::string> args = Arguments(c, mode);
      const int status =
          mode == kTerminal || mode == kMenu   ? RunOnTerminal(args, data.path(), mode, c.around)
          : c.around == Around::kSigtermAtRead ? RunSignalledAtRead(args, data.path())
                                               : RunThroughPipe(args, data.path(), c.around);
      if (lock >= 0) close(lock);
      for (const int feed : feeds) close(feed);
      EXPECT_EQ(status, c.status[m]);
    }
  }
}

// The status of dialmap run with standard output and error into a pipe whose
// reader has gone before it starts (as `| true` may): every write fails.
int RunIntoClosedPipe(const std::vector<std::string>& args, const std::string& dir) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return -1;
  close(fds[0]);
  const std::string program = DialmapPath();
  std::vector<char*> argv = {const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, STDIN_FILENO);
    dup2(fds[1], STDOUT_FILENO);
    dup2(fds[1], STDERR_FILENO);
    signal(SIGPIPE, SIG_DFL);  // as a shell starts it
    unsetenv("DIALMAP_DATA");
    setenv("XDG_DATA_HOME", "/nonexistent/dialmap-test", 1);
    setenv("XDG_DATA_DIRS", "/nonexistent/dialmap-test", 1);
    if (chdir(dir.c_str()) != 0) _exit(126);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(fds[1]);
  return ReapWithin(pid, std::chrono::milliseconds(60000));
}

TEST(ExitStatusTest, AClosedPipeEndsHelpVersionAndErrorsQuietlyWithTheirStatus) {
  DataDir data;
  const struct {
    std::vector<std::string> args;
    int status;
  } kCases[] = {
      {{"--help"}, 0},
      {{"-h"}, 0},
      {{"--version"}, 0},
      {{"--foo"}, 2},
      {{"--format=xml", "818"}, 2},
      {{"--data", "/nonexistent", "555"}, 2},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(RunIntoClosedPipe(c.args, data.path()), c.status) << c.args[0];
  }
}

}  // namespace
}  // namespace dm::e2e
