// The flow printer: every report, message and prompt goes through FlowPrint,
// which writes at the flow cursor, ends lines, moves to the column stops 27
// and 55, and stops each full page with "Press any key to continue".
#pragma once

#include <string>

namespace dm {

inline constexpr const char* kPressAnyKey = "Press any key to continue";

// mode 1 new line, 2 stay, 3 column stop, other: none. See the page stop rule
// at row screenLines - 1. Nothing is written below the last row: a text that
// would end there scrolls the screen up first.
void FlowPrint(const std::string& text, int fg, int bg, int mode);
// Shows the prompt on the last row and waits for one key. Nothing else changes.
void PressAnyKey();

}  // namespace dm
