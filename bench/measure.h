// Whole-process measurements of dialmap: timed runs through pipes, the
// kernel's view of a process (/proc), strace logs, and the rows of the one
// result table (what, figure, target, ok).
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace dm::bench {

// One row of the result table. ok is "yes", "NO" or "-" (no target).
struct Row {
  std::string what, figure, target, ok;
};

// Prints rows as tab-separated lines on stdout, as they come.
void Emit(const Row& row);
std::string Fixed(double value, int decimals);
std::string YesNo(bool ok);

double Median(std::vector<double> values);

// A finished run: wall time from spawn to reaped, and its status.
struct Run {
  double seconds = 0;
  double cpuSeconds = 0;  // user + system time of the child
  int status = -1;
  size_t outBytes = 0;
};

// Runs program with args in dir: stdin /dev/null, stdout and stderr into one
// pipe that is read to its end and thrown away.
Run RunTimed(const std::string& program, const std::vector<std::string>& args,
             const std::string& dir);

// utime + stime of a process in seconds, from /proc/PID/stat; -1 when gone.
double CpuSeconds(int pid);
// A numeric field of /proc/PID/status ("VmHWM", "voluntary_ctxt_switches");
// -1 when missing.
long StatusField(int pid, const std::string& name);

// An strace log written while the traced program runs (strace writes each
// line as it ends, so it can be read in the middle of a run).
class StraceLog {
 public:
  explicit StraceLog(std::string path) : path_(std::move(path)) {}
  const std::string& path() const { return path_; }
  // The complete lines now in the log.
  std::vector<std::string> Lines() const;
  size_t Count() const { return Lines().size(); }

 private:
  std::string path_;
};

// The system call a log line (strace -f: "PID name(...") records, or "".
std::string SyscallName(const std::string& line);
// A write, writev or pwrite64 whose descriptor is a terminal (strace -y
// shows it as fd</dev/pts/N>).
bool IsTerminalWrite(const std::string& line);
// Lines that touch one of the two data files (by name or by -y descriptor).
bool TouchesDataFile(const std::string& line);

// Arguments for strace that put its log at `log`, follow children, annotate
// descriptors and say nothing of its own, before the traced program.
std::vector<std::string> StraceArgs(const std::string& log, const std::string& filter);
inline constexpr const char* kStrace = "/usr/bin/strace";

}  // namespace dm::bench
