// The plain console's page format, for its tests, and its writers, for other
// plain output. The console itself is made by OpenPlainConsole (consoles.h).
#pragma once

#include <string>
#include <string_view>

#include "screen/video_memory.h"

namespace dm {

// The text one page adds to the plain output: rows 1 .. rows - 1 of `video`
// (the last row holds the key prompt) as UTF-8 lines without trailing spaces,
// up to the last row with text. The blank rows before that text include the
// `heldBlankRows` carried over from earlier pages; the blank rows after it and
// above the flow cursor's `cursorRow` are added to `heldBlankRows` and go out
// only when text follows (so only the end of the whole output loses them).
std::string PlainPage(const VideoMemory& video, int cursorRow, int& heldBlankRows);
enum class WriteOutcome { kWritten, kClosed, kFailed };
// Writes all of `text` on fd. kClosed when the reader has gone (| head: the
// caller ignores SIGPIPE, so that it shows as EPIPE); kFailed for any other
// failure, told on standard error.
WriteOutcome WriteFully(int fd, std::string_view text);
// WriteFully, then a closed pipe ends the program quietly with the status
// so far (program().statusSoFar); any other failure would lose output, so it
// ends as trouble.
void WriteAll(int fd, const std::string& text);

}  // namespace dm
