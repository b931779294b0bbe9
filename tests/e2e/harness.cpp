// The pty + libvterm harness and the pipe runner of the end-to-end tests.
#include "e2e/harness.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "text/cp437.h"

namespace dm::e2e {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Gives an exit code as it is and a death by signal N as 128 + N, so SIGKILL (9) reads as 137. A
// status that is neither, such as a stop, gives -1.
int StatusOf(int wstatus) {
  if (WIFEXITED(wstatus)) return WEXITSTATUS(wstatus);
  if (WIFSIGNALED(wstatus)) return 128 + WTERMSIG(wstatus);
  return -1;
}

// Never negative, because poll takes a negative timeout as "wait for ever". The cast drops
// fractions, so less than 1 ms left already counts as 0 and ends the loops that test it.
int MsLeft(Clock::time_point end) {
  auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

// A descriptor that becomes readable when the child ends, or -1.
int PidFd(pid_t pid) { return static_cast<int>(syscall(SYS_pidfd_open, pid, 0)); }

// The pointers borrow from program and args, so both must stay alive and unchanged until execv has
// run. The closing nullptr is how execv finds the end of the list.
std::vector<char*> Argv(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

// Runs in the child between fork and exec, so the test process keeps its own environment.
void ChildEnvironment(const std::vector<std::string>& env) {
  setenv("TERM", "xterm-256color", 1);
  setenv("LANG", "C.UTF-8", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  unsetenv("ESCDELAY");
  unsetenv("COLUMNS");
  unsetenv("LINES");
  // The data search looks only in the test's own directory, never in a
  // copy the machine's user keeps.
  unsetenv("DIALMAP_DATA");
  setenv("XDG_DATA_HOME", "/nonexistent/dialmap-test", 1);
  setenv("XDG_DATA_DIRS", "/nonexistent/dialmap-test", 1);
  // These come last so that an entry can override any setting above. putenv keeps the pointer
  // instead of a copy, so the strings in env must live until the exec.
  for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
}

// PC colour of an ANSI colour index (the two orders differ in 1/4 and 3/6).
int PcColor(const VTermColor& c) {
  if (!VTERM_COLOR_IS_INDEXED(&c)) return -1;
  constexpr int kPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  const int idx = c.indexed.idx;
  // Bit 3 is the bright flag and stays as it is; the low three bits go through the table. Index 9
  // gives 8 + kPc[1] = 12. A direct RGB colour or an index from 16 up gives -1.
  return idx < 16 ? (idx & 8) + kPc[idx & 7] : -1;
}

}  // namespace

std::string DialmapPath() { return DIALMAP_BINARY_DIR "/dialmap"; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the function returns.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// "a\n\nb\n" gives "a", "" and "b": an empty line in the middle is kept, but the final line break
// adds no empty element. A '\r' stays in its line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

DataDir::DataDir() {
  std::string tmpl = (fs::temp_directory_path() / "dialmap-e2e-XXXXXX").string();
  // mkdtemp replaces the X's inside tmpl itself, so path_ can be taken only after this call.
  if (mkdtemp(tmpl.data()) == nullptr) std::abort();
  path_ = tmpl;
  for (const char* name : {"dialmap.dat", "dmcity.dat"}) {
    fs::copy_file(fs::path(DIALMAP_BINARY_DIR) / "sample" / name, fs::path(path_) / name);
  }
}

DataDir::~DataDir() {
  // With an error_code remove_all reports failure without throwing; an exception leaving a
  // destructor would end the test process.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::string DataDir::Read(const std::string& name) const {
  return ReadFile(fs::path(path_) / name);
}

void DataDir::Write(const std::string& name, const std::string& bytes) const {
  WriteFile(fs::path(path_) / name, bytes);
}

// The child gets the pipes as its stdout and stderr; the parent drains both until they end or
// kDeadline passes, then reaps the child with whatever time is left of that same deadline.
RunResult RunPlain(const std::vector<std::string>& args, const std::string& dir,
                   std::optional<size_t> maxOut, const std::string& program,
                   const std::vector<std::string>& env) {
  RunResult result;
  int out[2], err[2];
  // O_CLOEXEC closes the original descriptors at the exec, while the copies dup2 makes on 0, 1 and
  // 2 do not carry the flag and stay open.
  if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) return result;
  auto argv = Argv(program, args);
  const pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    // An ignored signal stays ignored across exec. With the default action, writing to a closed
    // stdout ends a program that does not handle SIGPIPE, seen as 128 + 13 = 141.
    signal(SIGPIPE, SIG_DFL);
    ChildEnvironment(env);
    // As in a shell, 126 and 127 mark a program that never ran: here a directory that cannot be
    // entered, and below a failed exec. _exit skips the exit handlers and stdio buffers inherited
    // from the test process.
    if (chdir(dir.c_str()) != 0) _exit(126);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  // While the parent holds a write end, read never reports the end of the pipe, and the loop below
  // would run until the deadline.
  close(out[1]);
  close(err[1]);
  const auto end = Clock::now() + kDeadline;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  while ((fds[0].fd >= 0 || fds[1].fd >= 0) && MsLeft(end) > 0) {
    // Both pipes are watched at once: reading one to its end first could leave the program blocked
    // on the other, full one. A timeout or an interrupted poll goes back to the loop condition.
    if (poll(fds, 2, MsLeft(end)) <= 0) continue;
    for (int i = 0; i < 2; i++) {
      // revents is tested for any bit, not just POLLIN: a pipe whose writer has gone may report
      // only POLLHUP, and the read then returns 0 and closes it.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buf[65536];
      ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n > 0) sinks[i]->append(buf, static_cast<size_t>(n));
      // One read may overshoot the limit: with maxOut 10 and 4096 bytes read, out is cut to 10 and
      // the pipe closed. The check follows a read, so even maxOut 0 takes one piece before
      // closing.
      const bool enough = i == 0 && maxOut && result.out.size() >= *maxOut;
      if (n <= 0 || enough) {
        if (enough) result.out.resize(*maxOut);
        close(fds[i].fd);
        fds[i].fd = -1;
      }
    }
  }
  for (auto& p : fds) {
    if (p.fd >= 0) close(p.fd);
  }
  result.status = ReapWithin(pid, milliseconds(MsLeft(end)));
  return result;
}

int ReapWithin(pid_t pid, milliseconds deadline) {
  if (pid <= 0) return -1;  // no child: waitpid must not take any other
  const int pidfd = PidFd(pid);
  if (pidfd >= 0) {
    pollfd p{pidfd, POLLIN, 0};
    // The pidfd becomes readable when the child ends but does not reap it, so the status is still
    // there for waitpid below.
    poll(&p, 1, static_cast<int>(deadline.count()));
    close(pidfd);
  }
  int wstatus = 0;
  if (waitpid(pid, &wstatus, WNOHANG) == pid) return StatusOf(wstatus);
  kill(pid, SIGKILL);
  // SIGKILL cannot be caught, so this blocking wait ends soon; without it the child would remain
  // as a zombie.
  waitpid(pid, nullptr, 0);
  return -1;
}

ChildGuard::ChildGuard(const std::string& script, const std::string& dir) {
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    if (chdir(dir.c_str()) != 0) _exit(126);
    execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  if (pid > 0) setpgid(pid, pid);  // both sides: no kill may come before the group exists
  pid_ = pid;
}

// The check matters because kill with -1 signals every process the user may signal. The group goes
// first, to reach the script's background processes, then the shell itself in case it has no group
// of its own.
ChildGuard::~ChildGuard() {
  if (pid_ <= 0) return;
  kill(-pid_, SIGKILL);
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

int ChildGuard::Finish(milliseconds deadline) {
  if (pid_ <= 0) return -1;
  const int status = ReapWithin(pid_, deadline);
  kill(-pid_, SIGKILL);  // whatever the script left running in the background
  // The shell is already reaped and its pid may be reused, so the destructor must find nothing
  // left to kill.
  pid_ = -1;
  return status;
}

Terminal::Terminal(int rows, int cols) : rows_(rows), cols_(cols) {
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  // On failure both descriptors stay -1, which Start reports as "no pseudo-terminal"; the emulator
  // is set up either way.
  if (openpty(&master_, &slave_, nullptr, nullptr, &ws) == 0) {
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
  }
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  // Static because libvterm keeps the pointer to this table, not a copy. The lambdas capture
  // nothing; the Terminal reaches them through the user pointer.
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c{};
    c.settermprop = [](VTermProp prop, VTermValue* value, void* user) -> int {
      if (vterm_get_prop_type(prop) == VTERM_VALUETYPE_BOOL) {
        static_cast<Terminal*>(user)->SetProp(prop, value->boolean != 0);
      } else if (vterm_get_prop_type(prop) == VTERM_VALUETYPE_INT) {
        static_cast<Terminal*>(user)->SetProp(prop, value->number);
      }
      return 1;
    };
    return c;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  // Without an alternate buffer libvterm refuses the switch to it, and altScreen_ would never
  // become true.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
  // Answers to the program's queries go back to it, as a real terminal's do.
  vterm_output_set_callback(
      vt_,
      [](const char* s, size_t len, void* user) {
        auto* t = static_cast<Terminal*>(user);
        if (t->master_ >= 0) (void)!write(t->master_, s, len);
      },
      this);
}

// The job is a grandchild, so it can be killed here but not waited for; only the session leader is
// reaped. vterm_free also releases screen_.
Terminal::~Terminal() {
  if (pid_ > 0) {
    if (job_ > 0) kill(job_, SIGKILL);
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
  if (pidfd_ >= 0) close(pidfd_);
  vterm_free(vt_);
}

// The settermprop callback picks between the two overloads by argument type: bool for flags, int
// for numbers. Properties not named here are ignored.
void Terminal::SetProp(int prop, bool value) {
  if (prop == VTERM_PROP_CURSORVISIBLE) cursorVisible_ = value;
  if (prop == VTERM_PROP_ALTSCREEN) altScreen_ = value;
}

void Terminal::SetProp(int prop, int value) {
  if (prop == VTERM_PROP_MOUSE) mouseMode_ = value;
}

// Goes past bytes_ and output_, so the counters and Output() hold only what the program itself
// wrote.
void Terminal::Prefill(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
}

// Forks twice: the test's child becomes the session leader, and its child becomes the program. The
// leader sends the program's pid back through jobPipe, since the test cannot learn it from its own
// fork. A failed exec still returns true and shows later as status 127.
bool Terminal::Start(const std::vector<std::string>& args, const std::string& dir,
                     const std::vector<std::string>& env, const std::string& program,
                     std::string* error) {
  if (master_ < 0 || pid_ > 0) {
    if (error) *error = master_ < 0 ? "no pseudo-terminal" : "already started";
    return false;
  }
  auto argv = Argv(program, args);
  int jobPipe[2];
  if (pipe2(jobPipe, O_CLOEXEC) != 0) {
    if (error) *error = std::string("pipe: ") + std::strerror(errno);
    return false;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    if (error) *error = std::string("fork: ") + std::strerror(errno);
    return false;
  }
  if (pid == 0) {
    // A job-control shell in miniature: a session on the pty whose leader
    // runs the program as the foreground job in a process group of its own
    // (so that stop signals act as they do for a program started from a
    // shell) and ends with the job's status.
    if (login_tty(dup(slave_)) != 0) _exit(125);
    close(master_);  // no exec here: the terminal's side must not stay open in this process
    close(slave_);
    close(jobPipe[0]);
    ChildEnvironment(env);
    if (chdir(dir.c_str()) != 0) _exit(126);
    const pid_t job = fork();
    if (job == 0) {
      setpgid(0, 0);
      // The job's new group is still in the background, where tcsetpgrp raises SIGTTOU and would
      // stop the process. The default is restored before the exec because an ignored signal would
      // stay ignored in the program.
      signal(SIGTTOU, SIG_IGN);
      tcsetpgrp(STDIN_FILENO, getpid());
      signal(SIGTTOU, SIG_DFL);
      execv(program.c_str(), argv.data());
      _exit(127);
    }
    // Leader and job make the same group and foreground calls, so whichever runs first, the
    // program starts in the foreground and the test hears its pid only after that.
    setpgid(job, job);
    signal(SIGTTOU, SIG_IGN);
    tcsetpgrp(STDIN_FILENO, job);
    signal(SIGHUP, SIG_IGN);  // a hang-up is the job's to answer
    (void)!write(jobPipe[1], &job, sizeof job);
    int wstatus = 0;
    // A stopped job does not end the leader: it waits again until the job exits or is killed.
    while (waitpid(job, &wstatus, WUNTRACED) == job && WIFSTOPPED(wstatus)) {
    }
    // Passes the job's result on as an exit code: a job killed by SIGTERM (15) gives 143 here, and
    // StatusOf in the test reads the same 143.
    _exit(StatusOf(wstatus) & 0xFF);
  }
  // With this copy closed, the read below returns 0 if the leader exits before it sends a pid,
  // instead of blocking.
  close(jobPipe[1]);
  pid_ = pid;
  pidfd_ = PidFd(pid);
  pid_t job = -1;
  if (read(jobPipe[0], &job, sizeof job) != sizeof job) job = -1;
  close(jobPipe[0]);
  job_ = job;
  return job_ > 0;
}

// A write may take only part of the bytes, so the rest is sent again. Any error but EINTR drops
// the remainder, as after Hangup, when master_ is -1.
void Terminal::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

bool Terminal::Pump(milliseconds wait) {
  pollfd fds[2] = {{master_, POLLIN, 0}, {pidfd_, POLLIN, 0}};
  // Once the leader is reaped its pidfd stays readable and nothing more is worth waiting for, so
  // only output already there is taken.
  const int timeout = Running() || pidfd_ < 0 ? static_cast<int>(wait.count()) : 0;
  if (poll(fds, 2, timeout) <= 0) return false;  // poll skips a closed (-1) entry
  if (fds[1].revents) Reap(false);
  // The test holds slave_ open, so the program's end need not show on master_. Reading without
  // POLLIN could block.
  if (!(fds[0].revents & POLLIN)) return false;
  char buf[65536];
  ssize_t n = read(master_, buf, sizeof buf);
  if (n <= 0) return false;
  bytes_ += static_cast<size_t>(n);
  output_.append(buf, static_cast<size_t>(n));
  vterm_input_write(vt_, buf, static_cast<size_t>(n));
  return true;
}

// cond is tested before any waiting, so a condition that already holds succeeds even with a
// deadline of 0.
bool Terminal::WaitFor(const std::function<bool()>& cond, milliseconds deadline) {
  const auto end = Clock::now() + deadline;
  while (!cond()) {
    if (MsLeft(end) == 0) return false;
    // Some conditions (the pty's modes) change without output: look again
    // at short intervals. A child that ended has nothing more to say once
    // its output is taken.
    if (!Pump(milliseconds(std::min(MsLeft(end), 20))) && !Running()) return cond();
  }
  return true;
}

bool Terminal::WaitForText(std::string_view text, milliseconds deadline) {
  return WaitFor([&] { return Contains(text); }, deadline);
}

// Each piece of output starts the quiet time anew: with 200 ms, a program that prints every 100 ms
// keeps this going until the deadline.
void Terminal::Settle(milliseconds quiet, milliseconds deadline) {
  const auto end = Clock::now() + deadline;
  while (MsLeft(end) > 0 && Pump(std::min(quiet, milliseconds(MsLeft(end))))) {
  }
}

Cell Terminal::CellAt(int row, int col) const {
  VTermScreenCell c;
  Cell out;
  // A position outside the screen gives the default Cell, a blank in default colours. libvterm
  // counts from 0, hence the - 1.
  if (!vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &c)) return out;
  const uint32_t cp = c.chars[0];
  // A cell nothing was written to holds 0 and counts as a blank.
  const int byte = cp == 0 ? ' ' : Cp437FromUnicode(cp);
  out.ch = byte < 0 ? '?' : static_cast<uint8_t>(byte);
  out.fg = PcColor(c.fg);
  out.bg = PcColor(c.bg);
  out.bold = c.attrs.bold;
  out.reverse = c.attrs.reverse;
  return out;
}

std::string Terminal::Row(int row) const {
  std::string s;
  for (int c = 1; c <= cols_; c++) s += static_cast<char>(CharAt(row, c));
  return s;
}

std::string Terminal::Screen() const {
  std::string s;
  for (int r = 1; r <= rows_; r++) {
    std::string line = Row(r);
    // For a row of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    s += line;
    if (r < rows_) s += '\n';
  }
  return s;
}

// Rows are searched one at a time, so text that wraps onto the next row is not found.
bool Terminal::Contains(std::string_view text) const {
  for (int r = 1; r <= rows_; r++) {
    if (Row(r).find(text) != std::string::npos) return true;
  }
  return false;
}

void Terminal::Cursor(int& row, int& col) const {
  VTermPos pos;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  row = pos.row + 1;
  col = pos.col + 1;
}

void Terminal::Resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  vterm_set_size(vt_, rows, cols);
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  // The kernel sends SIGWINCH only if the size differs from the one the pty already has.
  ioctl(master_, TIOCSWINSZ, &ws);
}

void Terminal::ReportSize(int rows, int cols) {
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  ioctl(master_, TIOCSWINSZ, &ws);
}

void Terminal::Signal(int sig) {
  // Once the leader is reaped the job's pid may belong to another process, so pid_ is checked too.
  // The signal goes to the program alone, not its group.
  if (pid_ > 0 && job_ > 0) kill(job_, sig);
}

void Terminal::Hangup() {
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
  // The -1 makes poll skip the terminal in Pump and keeps the destructor from closing the same
  // numbers again.
  slave_ = master_ = -1;
}

void Terminal::Reap(bool block) {
  if (pid_ <= 0) return;
  int wstatus = 0;
  if (waitpid(pid_, &wstatus, block ? 0 : WNOHANG) == pid_) {
    status_ = StatusOf(wstatus);
    pid_ = -1;
  }
}

// Output is taken while waiting because a program blocked on a full pty could never exit. The
// status is kept, so a later call returns it again.
std::optional<int> Terminal::WaitExit(milliseconds deadline) {
  const auto end = Clock::now() + deadline;
  while (Running() && MsLeft(end) > 0) {
    // Without a pidfd, look again at short intervals.
    Pump(milliseconds(pidfd_ >= 0 ? MsLeft(end) : std::min(MsLeft(end), 20)));
    Reap(false);
  }
  // Takes what the program wrote just before it ended and is still in the pty.
  while (Pump(milliseconds(0))) {
  }
  return status_;
}

std::string Terminal::DevicePath() const {
  const char* name = master_ >= 0 ? ptsname(master_) : nullptr;
  return name ? name : "";
}

std::string Terminal::SttyState() const {
  termios t{};
  // Reads through slave_, so it works before the program starts and after it ends; after Hangup it
  // gives "".
  if (tcgetattr(slave_, &t) != 0) return "";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%x:%x:%x:%x", t.c_iflag, t.c_oflag, t.c_cflag, t.c_lflag);
  std::string s = buf;
  for (cc_t c : t.c_cc) {
    std::snprintf(buf, sizeof buf, ":%x", c);
    s += buf;
  }
  return s;
}

void Terminal::SetNonBlocking() {
  const int flags = fcntl(slave_, F_GETFL);
  if (flags >= 0) fcntl(slave_, F_SETFL, flags | O_NONBLOCK);
}

void Terminal::HoldOutput(bool hold) { tcflow(slave_, hold ? TCOOFF : TCOON); }

char Terminal::JobState() const {
  if (job_ <= 0) return '?';
  std::ifstream stat("/proc/" + std::to_string(job_) + "/stat");
  std::string line;
  std::getline(stat, line);
  // "PID (comm) S ...": the state follows the name's closing parenthesis.
  const size_t close = line.rfind(')');
  // The last ')' is used because the name may contain one itself. In "42 (dialmap) S 1" it is at
  // 11 and the state at 13. A missing file leaves the line empty and gives '?'.
  return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

bool Terminal::AsleepInPoll() const {
  if (JobState() != 'S') return false;
  long call = -1;
  // A file that cannot be opened leaves call at -1. Text that is no number, such as "running",
  // sets it to 0, which matches neither poll call.
  std::ifstream("/proc/" + std::to_string(job_) + "/syscall") >> call;
  // Where the call cannot be read (a locked-down /proc), asleep must do.
  return call < 0 || call == SYS_poll || call == SYS_ppoll;
}

uint64_t Terminal::BytesRead() const {
  if (job_ <= 0) return 0;
  std::ifstream io("/proc/" + std::to_string(job_) + "/io");
  std::string name;
  uint64_t value = 0;
  // The file is a list of "name: value" pairs. The count covers all the program's reads since it
  // started, so compare two readings to see whether input was taken.
  while (io >> name >> value) {
    if (name == "rchar:") return value;
  }
  return 0;
}

// Pump grows bytes_ and output_ by the same amount, so the saved count is also the offset where
// OutputSinceMark begins.
void Terminal::Mark() { markBytes_ = bytes_; }

}  // namespace dm::e2e
