// The error line shared by every report: the subject followed by " - ERROR: "
// in the highlight colour, the message in the normal colour, then an empty line.
#pragma once

#include <cstdint>
#include <string>

namespace dm {

void PrintErrorLine(const std::string& subject, const std::string& message);
// The message for a data file that could not be opened with errorCode.
std::string OpenFailureText(const std::string& fileName, int16_t errorCode);

}  // namespace dm
