// The plain console's page format, for its tests. The console itself is made
// by OpenPlainConsole (consoles.h).
#pragma once

#include <string>

#include "screen/video_memory.h"

namespace dm {

// Rows 1 .. rows - 1 of `video` (the last row holds the key prompt) as UTF-8
// lines, trailing spaces removed and the blank lines at the end of the page
// dropped.
std::string PlainPage(const VideoMemory& video);

}  // namespace dm
