// Screen rows as text with their colours marked, for the report tests: cells
// in the highlight attribute are wrapped in braces, cells in any attribute but
// normal and highlight are shown as '?', trailing normal spaces are dropped.
#pragma once

#include <string>

#include "screen/video_memory.h"

namespace dm::testing {

// Row `row` of `video` (or of program().video), e.g. "The prefix {555} is ...".
std::string Marked(const VideoMemory& video, int row);
std::string Marked(int row);

}  // namespace dm::testing
