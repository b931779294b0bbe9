// Pictures written as lines of text in colour, for terminals that take ANSI
// SGR colours 0-15 directly (the --map picture on a colour terminal).
#pragma once

#include <string>

#include "screen/colour_cell.h"

namespace dm {

// One line as UTF-8 text with SGR colour sequences: a sequence only where the
// colours change, and the default colours again before the line ends.
std::string EncodeColourLine(const ColourLine& line);

// True when the terminal type `term` (looked up in terminfo)
// takes ANSI SGR colours, 16 of them, the bright half as 90-97/100-107.
bool TakesAnsiColourLines(const char* term);

}  // namespace dm
