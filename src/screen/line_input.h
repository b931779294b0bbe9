// The line-input field every typed answer goes through.
#pragma once

#include <string>

namespace dm {

// Prompt through FlowPrint (kFlowStay), then an echoed field in the highlight
// attribute. Enter returns the typed text, Esc the empty text. The field ends
// at the last cell of the screen; Enter on the last row scrolls the screen up.
std::string LineInput(const std::string& prompt);

}  // namespace dm
