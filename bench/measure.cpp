// Helpers of the whole-process measurements: timed runs, /proc readers,
// strace log lines, the result rows.
#include "measure.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

// Starts programs, reads what the kernel and strace say about them, and formats the figures.
// RunTimed spawns a child and drains its output through a pipe; CpuSeconds and StatusField read a
// process's /proc text afresh on each call. For a traced run, StraceArgs builds the options, the
// log is then read back through StraceLog, and SyscallName picks the call out of each line.
// Failures come back as -1, an empty string or a default Run instead of an exception in the
// spawning code.
extern char** environ;

namespace dm::bench {

void Emit(const Row& row) {
  std::printf("%s\t%s\t%s\t%s\n", row.what.c_str(), row.figure.c_str(), row.target.c_str(),
              row.ok.c_str());
  // Into a pipe or file stdout is fully buffered; the flush lets each row appear as soon as it is
  // measured.
  std::fflush(stdout);
}

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string YesNo(bool ok) { return ok ? "yes" : "NO"; }

// Takes its own copy, so sorting leaves the caller's order alone. For 4, 1, 3, 2 it averages the
// middle pair 2 and 3 to 2.5; an empty list gives 0.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

Run RunTimed(const std::string& program, const std::vector<std::string>& args,
             const std::string& dir) {
  Run run;
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return run;
  // These pointers borrow from program and args, which must stay unchanged until the spawn
  // returns.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write end before reading, or the read loop would never see end of
  // file. Draining comes before wait4 because a child blocked on a full pipe could not exit.
  close(out[1]);
  if (failed == 0) {
    char buf[65536];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) run.outBytes += static_cast<size_t>(n);
    int wstatus = 0;
    struct rusage usage = {};
    if (wait4(pid, &wstatus, 0, &usage) == pid) {
      run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
      // A death by signal is reported as a shell does: signal 9 gives 137. If the spawn or the
      // wait fails, status keeps its -1.
      run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    }
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  close(out[0]);
  return run;
}

double CpuSeconds(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The command name may hold spaces: the fields start after its ')'.
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double ticks = 0;
  // Counting starts at 3 because pid and command name, fields 1 and 2, were cut off above.
  for (int i = 3; fields >> field; i++) {
    if (i == 14 || i == 15) ticks += std::stod(field);  // utime, stime
    if (i == 15) return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
  }
  return -1;
}

long StatusField(int pid, const std::string& name) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    // Including the colon makes the whole name match, not just a prefix. stol then skips the
    // blanks and stops before a unit such as kB.
    if (line.compare(0, name.size() + 1, name + ":") == 0) {
      return std::stol(line.substr(name.size() + 1));
    }
  }
  return -1;
}

std::vector<std::string> StraceLog::Lines() const {
  std::ifstream in(path_);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> lines;
  size_t start = 0;
  // Only text ended by a newline is taken, so a line strace is still writing waits for the next
  // call.
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(text.substr(start, end - start));
  }
  return lines;
}

std::string SyscallName(const std::string& line) {
  // "12345 name(" or "12345 <... name resumed>"
  size_t at = line.find(' ');
  if (at == std::string::npos) return "";
  at = line.find_first_not_of(' ', at);
  // A call split in two is counted once, by its first half, which holds the name and parenthesis;
  // the resumed half is dropped here.
  if (at == std::string::npos || line.compare(at, 4, "<...") == 0) return "";
  const size_t paren = line.find('(', at);
  if (paren == std::string::npos) return "";
  const std::string name = line.substr(at, paren - at);
  return name.find_first_of(" -+") == std::string::npos ? name : "";
}

bool IsTerminalWrite(const std::string& line) {
  const std::string name = SyscallName(line);
  if (name != "write" && name != "writev" && name != "pwrite64") return false;
  const size_t paren = line.find('(');
  const size_t fdEnd = line.find_first_of(",)", paren);
  // Only the first argument is searched, so a terminal path inside the written data does not
  // count.
  return line.substr(paren, fdEnd - paren).find("</dev/pts/") != std::string::npos;
}

bool TouchesDataFile(const std::string& line) {
  return line.find("dialmap.dat") != std::string::npos ||
         line.find("dmcity.dat") != std::string::npos;
}

std::vector<std::string> StraceArgs(const std::string& log, const std::string& filter) {
  std::vector<std::string> args = {"-f", "-qq", "-y", "-o", log};
  // With an empty filter strace logs every system call.
  if (!filter.empty()) {
    args.push_back("-e");
    args.push_back(filter);
  }
  return args;
}

}  // namespace dm::bench
