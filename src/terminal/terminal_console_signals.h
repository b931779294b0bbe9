// Signals of the terminal console: every signal whose default action ends
// the process, and the ones the console answers. Handlers only do what is
// async-signal-safe. Those that ask for an orderly reaction (resize, stop,
// continue, and the ending signals that come from outside: SIGINT, SIGTERM,
// SIGHUP, SIGUSR1, SIGALRM, SIGPIPE, the real-time ones, ...) write their
// number into a self-pipe that the console polls; those that may come from
// the program's own fault or dump core (SIGSEGV, SIGABRT, SIGQUIT, SIGXFSZ,
// ...) give the terminal back in the handler and re-raise.
#pragma once

#include <termios.h>

#include <string>
#include <vector>

namespace dm {

// Installs the handlers. `saved` is restored on `ttyFd` and `leave` is written to it on a fatal
// signal. A signal the caller's parent set to be ignored stays ignored.
// Returns false with a reason in `error`.
bool InstallTerminalSignals(const termios& saved, int ttyFd, std::string& error);
// The text a fatal signal writes (leave the alternate screen, show the cursor).
void SetFatalLeaveSequence(const std::string& leave);
// The self-pipe's read end, to poll.
int TerminalSignalFd();
// The signals that came since the last call, in order, without blocking.
std::vector<int> TakeTerminalSignals();
// Stops the process as SIGTSTP would, then returns once it is continued.
void StopForTstp();
// Puts back the dispositions found at install time and closes the pipe.
void RemoveTerminalSignals();

}  // namespace dm
