// The terminal's capabilities, looked up in the terminfo database (libtinfo
// alone: no curses screen is ever set up). Everything the console sends that
// depends on the terminal type comes from here: the encoder's facts and the
// sequences that enter and leave the console's modes.
#pragma once

#include <string>

#include "screen/frame_encoder.h"

namespace dm {

// Loads the description of terminal type `term` (setupterm) for the terminal
// on fd. False with a one-line reason in `error` when `term` is null, empty
// or unknown; nothing is written to the terminal either way.
bool LoadTerminalType(const char* term, int fd, std::string& error);
// Frees the loaded description. Safe to call when none is loaded.
void UnloadTerminalType();

// A string capability of the loaded type without its padding ("$<5>"); ""
// when the type lacks it.
std::string Capability(const char* name);
// `cap` with its parameters filled in (tiparm), without padding; "" for "".
std::string WithParams(const std::string& cap, int a, int b = 0);
// The size the loaded type's description gives, for a terminal that cannot
// tell its own; 24 x 80 when it gives none.
void SizeOfTerminalType(int& rows, int& cols);
// True when the loaded type can move the cursor to any cell (cup).
bool CanAddressCursor();

// What the frame encoder needs to know of the loaded type on a terminal of
// rows x cols, glyphs sent as UTF-8 or (utf8 false) the line-drawing set.
TerminalFacts FactsOfTerminal(bool utf8, int rows, int cols);

// The sequences that take the terminal into the console's modes and back.
struct TerminalModes {
  std::string enter;  // alternate screen, keypad keys, line-drawing set enabled
  std::string leave;  // pen, line-drawing set, cursor and keypad given back, alternate screen left
};
// The modes of the loaded type on a terminal of `rows` rows (without an
// alternate screen, leaving puts the cursor on the last row, as a shell expects).
TerminalModes ModesOfTerminal(bool utf8, int rows);

}  // namespace dm
