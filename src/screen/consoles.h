// Makers of the two real consoles.
#pragma once

#include <memory>
#include <string>

#include "screen/console.h"

namespace dm {

// The full-screen terminal console on the controlling terminal (stdin/stdout).
// Nothing is sent to the terminal until this is called. On failure returns
// nullptr with a one-line reason in `error`.
std::unique_ptr<Console> OpenTerminalConsole(std::string& error);
// Batch output as plain text on file descriptor fd: each page the program
// would wait on is written as UTF-8 lines, trailing spaces removed, and the
// wait is answered at once.
std::unique_ptr<Console> OpenPlainConsole(int fd);

}  // namespace dm
