// The flow printer: every report, message and prompt goes through FlowPrint,
// which writes at the flow cursor, ends lines, moves to the column stops 27
// and 55, and stops each full page with "Press any key to continue".
#pragma once

#include <string>
#include <string_view>

namespace dm {

inline constexpr const char* kPressAnyKey = "Press any key to continue";

// What FlowPrint does after the text; any other mode does nothing more.
inline constexpr int kFlowNewLine = 1;     // the cursor goes to column 1 of the next row
inline constexpr int kFlowStay = 2;        // the cursor stays after the text
inline constexpr int kFlowColumnStop = 3;  // on to column 27 or 55, else the next row

// Writes text at the flow cursor, then moves it as `mode` says. See the page
// stop rule at row screenLines - 1. Nothing is written below the last row: a text that
// would end there scrolls the screen up first.
void FlowPrint(std::string_view text, int fg, int bg, int mode);
// Shows the prompt on the last row and waits for one key. Nothing else changes.
void PressAnyKey();

}  // namespace dm
