// Key reading and the line-input field.
#pragma once

#include <optional>
#include <string>

namespace dm {

// Where a left-button click landed, 1-based.
struct Click {
  int row = 0, col = 0;
};

// Never waits: "" no key, one character, or "\0" followed by the scan code.
// A mouse wheel turn reads as Page Up / Page Down; a click is not a key here.
std::string ReadKey();
// Waits for a key without spinning: asks ReadKey; while it is empty, presents
// the screen and blocks in the console until input may be there.
std::string WaitForKey();
// As WaitForKey, for the screens that take clicks: a click is an answer too,
// given as "" with `click` set (otherwise `click` is left empty).
std::string WaitForKeyOrClick(std::optional<Click>& click);
// Prompt through FlowPrint (kFlowStay), then an echoed field in the highlight
// attribute. Enter returns the typed text, Esc the empty text. The field ends
// at the last cell of the screen; Enter on the last row scrolls the screen up.
std::string LineInput(const std::string& prompt);

}  // namespace dm
