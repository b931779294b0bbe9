// Makers of the two real consoles.
#pragma once

#include <termios.h>

#include <memory>
#include <optional>
#include <string>

#include "screen/console.h"

namespace dm {

// How the terminal console draws and what it asks of the terminal.
struct TerminalOptions {
  bool mouse = true;        // clicks and the wheel reported, where the terminal has a mouse
  bool monochrome = false;  // no colour sequences at all: bold and reverse video (NO_COLOR)
  bool batch = false;       // a batch run: the too-small notice also names --plain
  // The modes of standard input as the program read them at its start (its
  // test of a terminal there), to be given back at the end; read by the
  // console itself when absent.
  std::optional<termios> inputModes;
};

// The full-screen terminal console on the controlling terminal (stdin/stdout).
// Nothing is sent to the terminal until this is called. On failure returns
// nullptr with a one-line reason in `error`, the terminal untouched.
std::unique_ptr<Console> OpenTerminalConsole(std::string& error,
                                             const TerminalOptions& options = {});
// False when TERM names a type that cannot address the cursor or clear the
// screen (dumb): no full screen can be drawn there. True for any other type,
// also one unknown (OpenTerminalConsole then says so). Sends nothing.
bool TerminalDrawsScreens();
// Batch output as plain text on file descriptor fd: each page the program
// would wait on is written as UTF-8 lines, trailing spaces removed, and the
// wait is answered at once.
std::unique_ptr<Console> OpenPlainConsole(int fd);

}  // namespace dm
