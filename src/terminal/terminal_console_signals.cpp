// Signal handlers and the self-pipe of the terminal console.
#include "terminal/terminal_console_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace dm {
namespace {

// Every signal whose default action ends the process gives the terminal back
// first. Those that may come from the program's own fault (or dump core)
// restore in the handler and re-raise; the others, and the ones the console
// answers (resize, stop, continue), go through the self-pipe. The real-time
// signals, SIGRTMIN to SIGRTMAX, are notified too.
constexpr std::array<int, 15> kNotified = {SIGINT,  SIGTERM, SIGHUP,    SIGWINCH, SIGTSTP,
                                           SIGCONT, SIGUSR1, SIGUSR2,   SIGALRM,  SIGPIPE,
                                           SIGIO,   SIGPWR,  SIGVTALRM, SIGPROF,  SIGSTKFLT};
constexpr std::array<int, 10> kFatal = {SIGSEGV, SIGBUS,  SIGFPE, SIGILL,  SIGABRT,
                                        SIGQUIT, SIGTRAP, SIGSYS, SIGXCPU, SIGXFSZ};

// What the handlers may touch: plain data set up before they are installed.
int gPipe[2] = {-1, -1};
int gTtyFd = -1;
termios gSaved{};
char gLeave[256];
volatile size_t gLeaveLength = 0;
volatile sig_atomic_t gInstalled = 0;

struct sigaction gOld[NSIG];
bool gHaveOld[NSIG];
sigset_t gOldMask;
bool gHaveOldMask = false;
// An alternate stack, so that a stack overflow still reaches the fatal handler.
alignas(16) char gAltStack[64 * 1024];

void Notify(int sig) {
  const int saved = errno;
  const auto byte = static_cast<unsigned char>(sig);
  if (gPipe[1] >= 0) (void)!write(gPipe[1], &byte, 1);  // a full pipe already wakes the poll
  errno = saved;
}

// Writes the leave sequence with async-signal-safe calls only; a terminal
// that cannot take it yet is given a few moments, never more.
void WriteLeave() {
  size_t done = 0;
  for (int waits = 0; done < gLeaveLength && waits < 10;) {
    const ssize_t n = write(gTtyFd, gLeave + done, gLeaveLength - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{gTtyFd, POLLOUT, 0};
      poll(&p, 1, 50);
      waits++;
    } else {
      return;
    }
  }
}

void Fatal(int sig) {
  if (gInstalled) {
    WriteLeave();
    tcsetattr(gTtyFd, TCSANOW, &gSaved);
  }
  // SA_RESETHAND put the default action back; SA_NODEFER lets it act now.
  raise(sig);
}

// One call sets the handler and returns the old action; only a signal that
// was ignored and is to stay so takes a second call, to put that back.
bool Install(int sig, void (*handler)(int), int flags, bool keepIgnored) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  struct sigaction old;
  if (sigaction(sig, &sa, &old) != 0) return false;
  gOld[sig] = old;
  gHaveOld[sig] = true;
  if (keepIgnored && old.sa_handler == SIG_IGN) return sigaction(sig, &old, nullptr) == 0;
  return true;
}

}  // namespace

bool InstallTerminalSignals(const termios& saved, int ttyFd, std::string& error) {
  if (pipe2(gPipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  gSaved = saved;
  gTtyFd = ttyFd;
  stack_t ss;
  ss.ss_sp = gAltStack;
  ss.ss_size = sizeof gAltStack;
  ss.ss_flags = 0;
  sigaltstack(&ss, nullptr);
  bool ok = true;
  for (int sig : kNotified) {
    // SIGWINCH and SIGCONT are the console's business even if ignored before.
    const bool keepIgnored = sig != SIGWINCH && sig != SIGCONT;
    ok = Install(sig, Notify, SA_RESTART, keepIgnored) && ok;
  }
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; sig++)
    ok = Install(sig, Notify, SA_RESTART, true) && ok;
  for (int sig : kFatal)
    ok = Install(sig, Fatal, SA_RESETHAND | SA_NODEFER | SA_ONSTACK, false) && ok;
  // A blocked signal stays blocked across exec, as an ignored one stays
  // ignored: SIGWINCH and SIGCONT are taken back from both. One that came
  // while blocked is answered now.
  sigset_t taken;
  sigemptyset(&taken);
  sigaddset(&taken, SIGWINCH);
  sigaddset(&taken, SIGCONT);
  gHaveOldMask = pthread_sigmask(SIG_UNBLOCK, &taken, &gOldMask) == 0;
  ok = gHaveOldMask && ok;
  gInstalled = 1;
  if (!ok) {
    RemoveTerminalSignals();
    error = std::string("cannot set up signal handling: ") + std::strerror(errno);
  }
  return ok;
}

void SetFatalLeaveSequence(const std::string& leave) {
  const size_t n = leave.size() < sizeof gLeave ? leave.size() : sizeof gLeave;
  std::memcpy(gLeave, leave.data(), n);
  gLeaveLength = n;
}

int TerminalSignalFd() { return gPipe[0]; }

std::vector<int> TakeTerminalSignals() {
  std::vector<int> signals;
  if (gPipe[0] < 0) return signals;
  unsigned char buf[64];
  ssize_t n;
  while ((n = read(gPipe[0], buf, sizeof buf)) > 0) {
    for (ssize_t i = 0; i < n; i++) signals.push_back(buf[i]);
  }
  return signals;
}

void StopForTstp() {
  struct sigaction dfl;
  std::memset(&dfl, 0, sizeof dfl);
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  struct sigaction mine;
  sigaction(SIGTSTP, &dfl, &mine);
  raise(SIGTSTP);  // stops here until SIGCONT
  sigaction(SIGTSTP, &mine, nullptr);
}

void RemoveTerminalSignals() {
  gInstalled = 0;
  if (gHaveOldMask) pthread_sigmask(SIG_SETMASK, &gOldMask, nullptr);
  gHaveOldMask = false;
  for (int sig = 1; sig < NSIG; sig++) {
    if (gHaveOld[sig]) sigaction(sig, &gOld[sig], nullptr);
    gHaveOld[sig] = false;
  }
  for (int& fd : gPipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
}

}  // namespace dm
