// The error line shared by every report: the subject followed by " - ERROR: "
// in the highlight colour, the message in the normal colour, then an empty
// line; and the echo of a user's text of any length.
#pragma once

#include <cstdint>
#include <string>

namespace dm {

void PrintErrorLine(const std::string& subject, const std::string& message);
// The message for a data file that could not be opened with errorCode, e.g.
// "Can't read DIALMAP.DAT (in use by another program)".
std::string OpenFailureText(const std::string& fileName, int16_t errorCode);
// FlowPrint of a text that may be longer than a row: one call, unless it
// would run on past the page's last row of text (row screenLines - 1); then
// it is cut at the end of that row, the page stops full, and the rest goes on
// at the top of the next page.
void PrintEcho(const std::string& text, int fg, int mode);

}  // namespace dm
