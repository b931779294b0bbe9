// Signals of the terminal console: every signal whose default action ends
// the process, and the ones the console answers. Those that ask for an
// orderly reaction (resize, stop, continue, and the ending signals that come
// from outside: SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGALRM, SIGPIPE, the
// real-time ones, ...) are blocked and read from a signalfd that the console
// polls; those that may come from the program's own fault or dump core
// (SIGSEGV, SIGABRT, SIGQUIT, SIGXFSZ, ...) have handlers that give the
// terminal back with async-signal-safe calls only, and re-raise.
#pragma once

#include <termios.h>

#include <string>
#include <vector>

namespace dm {

// Blocks the notified signals into the signalfd and installs the fatal
// handlers. `saved` is restored on `ttyFd` and `leave` is written to it on a
// fatal signal. A signal the caller's parent set to be ignored stays ignored
// (but SIGWINCH and SIGCONT, which the console answers).
// Returns false with a reason in `error`.
bool InstallTerminalSignals(const termios& saved, int ttyFd, std::string& error);
// The text a fatal signal writes (leave the alternate screen, show the cursor).
void SetFatalLeaveSequence(const std::string& leave);
// The signalfd, to poll.
int TerminalSignalFd();
// The signals that came since the last call, in order, without blocking.
std::vector<int> TakeTerminalSignals();
// Stops the process as SIGTSTP would, then returns once it is continued.
void StopForTstp();
// Lets go of signals not taken yet, closes the signalfd and puts back the
// signal mask and the dispositions found at install time.
void RemoveTerminalSignals();

}  // namespace dm
