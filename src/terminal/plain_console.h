// The plain console's page format, for its tests, its writers, for other
// plain output, and the console of pages it is made of. The console itself is
// made by OpenPlainConsole (consoles.h).
#pragma once

#include <string>
#include <string_view>

#include "screen/console.h"
#include "screen/video_memory.h"

namespace dm {

// A console without a screen of its own: the page the program would wait on
// becomes plain text (PlainPage) that TakePage gets, and every wait is
// answered at once with Enter. The plain console writes its pages on a
// descriptor; a stream run adds them to its output.
class PageConsole : public Console {
 public:
  // The page length comes from the video memory's own row count.
  void SetRows(int) override {}
  int RowsAvailable() override { return kMaxRows; }
  void SetColors(int, int) override {}
  void PlaceCursor(int row, int col) override {
    row_ = row;
    col_ = col;
  }
  void ShowCursor(bool) override {}
  void CursorPosition(int& row, int& col) override {
    row = row_;
    col = col_;
  }
  void Present(const VideoMemory&) override {}
  // Every key request is a wait on a full page: the page goes out and the
  // wait is answered with Enter.
  std::string PollKey() override;
  void WaitForInput() override {}
  // Pages taken into memory wait for nobody; PlainConsole's into a pipe or
  // onto a terminal may (a reader that stops reading, Ctrl+S).
  bool AnswersAtOnce() const override { return true; }
  void Shutdown() override {}

 protected:
  // The text of the page so far, its blank rows carried as PlainPage says.
  std::string PageText();
  virtual void TakePage(const std::string& text) = 0;

 private:
  int row_ = 1, col_ = 1;
  int heldBlankRows_ = 0;
};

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
