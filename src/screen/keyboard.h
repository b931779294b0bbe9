// Key reading and the line-input field.
#pragma once

#include <string>

namespace dm {

// Never waits: "" no key, one character, or "\0" followed by the scan code.
std::string ReadKey();
// Waits for a key without spinning: asks ReadKey; while it is empty, presents
// the screen and blocks in the console until input may be there.
std::string WaitForKey();
// Prompt through FlowPrint (mode 2), then an echoed field in the highlight
// attribute. Enter returns the typed text, Esc the empty text. The field ends
// at the last cell of the screen; Enter on the last row scrolls the screen up.
std::string LineInput(const std::string& prompt);

}  // namespace dm
