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
// FlowPrint of a text that may be longer than a row: printed in pieces of at
// most 80 characters, so that each call moves the flow cursor at most one row
// and the page stop at row screenLines - 1 is never jumped over.
void PrintEcho(const std::string& text, int fg, int mode);

}  // namespace dm
