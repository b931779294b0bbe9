// The program's exit statuses and its one way out from anywhere below main.
#pragma once

namespace dm {

enum class ExitStatus : int {
  kOk = 0,
  // A data file missing or unreadable at start, the terminal lost, output that failed.
  kFailure = 1,
  // A usage error, or the menu without a terminal.
  kUsage = 2,
};

// The number main returns for status.
constexpr int ExitCode(ExitStatus status) { return static_cast<int>(status); }
// The status of a program ended by signal `signal`, as a shell reports it.
constexpr int SignalExitCode(int signal) { return 128 + signal; }

// Ends the process with `code` (an ExitCode or a SignalExitCode). The caller
// has already given the terminal back.
[[noreturn]] void EndProgram(int code);
[[noreturn]] inline void EndProgram(ExitStatus status) { EndProgram(ExitCode(status)); }

}  // namespace dm
