// The plain console's page format, for its tests, and its writer, for other
// plain output. The console itself is made by OpenPlainConsole (consoles.h).
#pragma once

#include <string>

#include "screen/video_memory.h"

namespace dm {

// Rows 1 .. rows - 1 of `video` (the last row holds the key prompt) as UTF-8
// lines, trailing spaces removed and the blank lines at the end of the page
// dropped.
std::string PlainPage(const VideoMemory& video);
// Writes all of `text` on fd. A closed pipe (| head) ends the program quietly
// as a success; any other failure would lose output, so it ends as a failure.
void WriteAll(int fd, const std::string& text);

}  // namespace dm
