// Signal handlers and the signalfd of the terminal console.
#include "terminal/terminal_console_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>

namespace dm {
namespace {

// Every signal whose default action ends the process gives the terminal back
// first. Those that may come from the program's own fault (or dump core)
// restore in the handler and re-raise. The others, and the ones the console
// answers (resize, stop, continue), are blocked and read from a signalfd
// that the console polls: one mask and one descriptor for all of them, the
// real-time signals SIGRTMIN to SIGRTMAX too, where a handler each would
// cost a call each at every start.
constexpr std::array<int, 15> kNotified = {SIGINT,  SIGTERM, SIGHUP,    SIGWINCH, SIGTSTP,
                                           SIGCONT, SIGUSR1, SIGUSR2,   SIGALRM,  SIGPIPE,
                                           SIGIO,   SIGPWR,  SIGVTALRM, SIGPROF,  SIGSTKFLT};
constexpr std::array<int, 10> kFatal = {SIGSEGV, SIGBUS,  SIGFPE, SIGILL,  SIGABRT,
                                        SIGQUIT, SIGTRAP, SIGSYS, SIGXCPU, SIGXFSZ};

// What the handlers may touch: plain data set up before they are installed.
int gSignalFd = -1;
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

// The signals the parent left ignored, from /proc/self/status ("SigIgn:",
// a hexadecimal mask, bit N-1 for signal N), read in one go; asked of each
// signal in turn where /proc cannot tell.
sigset_t IgnoredSignals() {
  sigset_t ignored;
  sigemptyset(&ignored);
  const int fd = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  char text[4096];
  ssize_t n = fd >= 0 ? read(fd, text, sizeof text - 1) : -1;
  if (fd >= 0) close(fd);
  const char* field = nullptr;
  if (n > 0) {
    text[n] = '\0';
    field = std::strstr(text, "\nSigIgn:\t");
  }
  if (field == nullptr) {
    for (int sig = 1; sig < NSIG; sig++) {
      struct sigaction old;
      if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) sigaddset(&ignored, sig);
    }
    return ignored;
  }
  uint64_t mask = 0;
  for (const char* c = field + 9; *c != '\0' && *c != '\n'; c++) {
    const int digit = *c >= '0' && *c <= '9'   ? *c - '0'
                      : *c >= 'a' && *c <= 'f' ? *c - 'a' + 10
                                               : -1;
    if (digit < 0) break;
    mask = mask << 4 | static_cast<uint64_t>(digit);
  }
  for (int sig = 1; sig < NSIG && sig <= 64; sig++) {
    if (mask >> (sig - 1) & 1) sigaddset(&ignored, sig);
  }
  return ignored;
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

// One call sets the handler and returns the old action, kept to be put back.
bool Install(int sig, void (*handler)(int), int flags) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = flags;
  struct sigaction old;
  if (sigaction(sig, &sa, &old) != 0) return false;
  gOld[sig] = old;
  gHaveOld[sig] = true;
  return true;
}

}  // namespace

bool InstallTerminalSignals(const termios& saved, int ttyFd, std::string& error) {
  gSaved = saved;
  gTtyFd = ttyFd;
  // The notified signals the parent did not set to be ignored (those stay
  // so), and SIGWINCH and SIGCONT always: they are the console's business.
  // Blocked, a signal is kept for the signalfd even where it was ignored,
  // and a parent's block of SIGWINCH or SIGCONT no longer hides them.
  const sigset_t ignored = IgnoredSignals();
  sigset_t taken;
  sigemptyset(&taken);
  for (int sig : kNotified) {
    if (sig == SIGWINCH || sig == SIGCONT || !sigismember(&ignored, sig)) sigaddset(&taken, sig);
  }
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; sig++) {
    if (!sigismember(&ignored, sig)) sigaddset(&taken, sig);
  }
  int failure = 0;  // the errno of the first step that failed
  const int masked = pthread_sigmask(SIG_BLOCK, &taken, &gOldMask);
  gHaveOldMask = masked == 0;
  if (!gHaveOldMask) failure = masked;
  if (gHaveOldMask) {
    gSignalFd = signalfd(-1, &taken, SFD_NONBLOCK | SFD_CLOEXEC);
    if (gSignalFd < 0) failure = errno;
  }
  stack_t ss;
  ss.ss_sp = gAltStack;
  ss.ss_size = sizeof gAltStack;
  ss.ss_flags = 0;
  sigaltstack(&ss, nullptr);
  for (int sig : kFatal) {
    if (!Install(sig, Fatal, SA_RESETHAND | SA_NODEFER | SA_ONSTACK) && failure == 0)
      failure = errno;
  }
  gInstalled = 1;
  if (failure != 0) {
    error = std::string("cannot set up signal handling: ") + std::strerror(failure);
    RemoveTerminalSignals();
  }
  return failure == 0;
}

void SetFatalLeaveSequence(const std::string& leave) {
  const size_t n = leave.size() < sizeof gLeave ? leave.size() : sizeof gLeave;
  std::memcpy(gLeave, leave.data(), n);
  gLeaveLength = n;
}

int TerminalSignalFd() { return gSignalFd; }

std::vector<int> TakeTerminalSignals() {
  std::vector<int> signals;
  if (gSignalFd < 0) return signals;
  signalfd_siginfo info[8];
  ssize_t n;
  while ((n = read(gSignalFd, info, sizeof info)) > 0) {
    for (ssize_t i = 0; i < n / static_cast<ssize_t>(sizeof info[0]); i++) {
      signals.push_back(static_cast<int>(info[i].ssi_signo));
    }
  }
  return signals;
}

void StopForTstp() {
  // SIGTSTP has its default action and was taken from the signalfd: let one
  // through, and it stops the process here until SIGCONT.
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  pthread_sigmask(SIG_UNBLOCK, &tstp, nullptr);
  raise(SIGTSTP);
  pthread_sigmask(SIG_BLOCK, &tstp, nullptr);
}

void RemoveTerminalSignals() {
  gInstalled = 0;
  // What came after the last look is let go, as a handler's note would have
  // been: the run is ending its own way.
  TakeTerminalSignals();
  if (gSignalFd >= 0) close(gSignalFd);
  gSignalFd = -1;
  if (gHaveOldMask) pthread_sigmask(SIG_SETMASK, &gOldMask, nullptr);
  gHaveOldMask = false;
  for (int sig = 1; sig < NSIG; sig++) {
    if (gHaveOld[sig]) sigaction(sig, &gOld[sig], nullptr);
    gHaveOld[sig] = false;
  }
}

}  // namespace dm
