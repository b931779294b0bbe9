// The terminal's capabilities, looked up in the terminfo database (libtinfo
// alone: no curses screen is ever set up). Everything the console sends that
// depends on the terminal type comes from here: the encoder's facts and the
// sequences that enter and leave the console's modes.
#pragma once

#include <string>

#include "terminal/frame_encoder.h"

namespace dm {

// Loads the description of terminal type `term` (setupterm). False with a
// one-line reason in `error` when `term` is null, empty or unknown; the
// terminal is neither written nor asked anything either way. The description
// already loaded for the same type is kept, not read again.
bool LoadTerminalType(const char* term, std::string& error);
// Frees the loaded description. Safe to call when none is loaded.
void UnloadTerminalType();

// A string capability of the loaded type without its padding ("$<5>"); ""
// when the type lacks it.
std::string Capability(const char* name);
// `cap` with its parameters filled in (tiparm), without padding; "" for "".
std::string WithParams(const std::string& cap, int a, int b = 0);
// The size of a terminal that does not tell both its rows and its columns
// (toldRows, toldCols: what it tells, 0 for what it does not): each from
// LINES or COLUMNS when set, else as the terminal tells it, else as the
// loaded type's description gives it, else 24 x 80.
void SizeOfTerminal(int toldRows, int toldCols, int& rows, int& cols);
// True when the loaded type can move the cursor to any cell (cup).
bool CanAddressCursor();
// True when the loaded type can also clear the screen: full screens can be drawn on it.
bool CanDrawScreens();
// True when the loaded type describes a mouse (kmous): the terminal reports clicks.
bool ReportsMouse();

// What the frame encoder needs to know of the loaded type on a terminal of
// rows x cols, glyphs sent as UTF-8 or (utf8 false) the line-drawing set.
// With `colors` false the frames use no colour at all, as on a monochrome
// terminal: bold and reverse video only.
TerminalFacts FactsOfTerminal(bool utf8, int rows, int cols, bool colors = true);

// The sequences that take the terminal into the console's modes and back.
struct TerminalModes {
  std::string enter;  // alternate screen, keypad keys, line-drawing set enabled
  std::string leave;  // pen, line-drawing set, cursor and keypad given back, alternate screen left
};
// The modes of the loaded type on a terminal of `rows` rows (without an
// alternate screen, leaving puts the cursor on the last row, as a shell expects).
// With `mouse`, entering also turns on click reports in the SGR form (modes
// 1000 and 1006) and leaving turns them off. Without `colors` leaving does
// not reset the colours (op).
TerminalModes ModesOfTerminal(bool utf8, int rows, bool mouse = false, bool colors = true);

}  // namespace dm
