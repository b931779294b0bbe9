// The facts of an xterm-like terminal of 80 x 25 with 256 colours, for the
// frame encoder's tests and its fuzz target, which take some away.
#pragma once

#include <string>

#include "terminal/frame_encoder.h"

namespace dm::testing {

// Cursor addressing (cup) as xterm writes it, 0-based.
inline std::string Cup(int row, int col) {
  return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

inline TerminalFacts Xterm() {
  TerminalFacts f;
  f.colors = 256;
  f.ansiSgr = true;
  f.bright = TerminalFacts::Bright::kAixterm;
  f.autoMargins = f.wrapPending = true;
  f.moveTo = Cup;
  f.moveRight = [](int n) { return "\x1b[" + std::to_string(n) + "C"; };
  f.eraseInPen = true;
  f.clearToEnd = "\x1b[K";
  f.clearToBottom = "\x1b[J";
  f.eraseChars = [](int n) { return "\x1b[" + std::to_string(n) + "X"; };
  f.clearScreen = "\x1b[H\x1b[2J";
  f.sgr0 = "\x1b[m";
  f.bold = "\x1b[1m";
  f.reverse = "\x1b[7m";
  f.smacs = "\x1b(0";
  f.rmacs = "\x1b(B";
  f.acsc = "qqxxaa";
  f.civis = "\x1b[?25l";
  f.cnorm = "\x1b[?25h";
  return f;
}

}  // namespace dm::testing
