// The program's exit statuses, one meaning each in every run mode, and its
// one way out from anywhere below main.
#pragma once

namespace dm {

enum class ExitStatus : int {
  // Every query found (an assigned city in at least one of its answers); the
  // menu left normally; help or version shown.
  kOk = 0,
  // Some query was an error line, not assigned, an unknown city, or a city
  // search that matched nothing.
  kNotFound = 1,
  // A usage error, a data file missing or unreadable (at start or during a
  // report), a terminal that cannot be used or went away, output that could
  // not be written.
  kTrouble = 2,
};

// The number main returns for status.
constexpr int ExitCode(ExitStatus status) { return static_cast<int>(status); }
// The status of a program ended by signal `signal`, as a shell reports it.
constexpr int SignalExitCode(int signal) { return 128 + signal; }
// The status of a run of two parts: the worse of the two.
constexpr ExitStatus Worse(ExitStatus a, ExitStatus b) { return a > b ? a : b; }

// Ends the process with `code` (an ExitCode or a SignalExitCode). The caller
// has already given the terminal back.
[[noreturn]] void EndProgram(int code);
[[noreturn]] inline void EndProgram(ExitStatus status) { EndProgram(ExitCode(status)); }

}  // namespace dm
