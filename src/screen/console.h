// The one seam between the program and the display it runs on. Everything
// that touches a real terminal sits behind this interface: the terminal
// console (terminfo), the plain console (batch output to a pipe or file) and
// the scripted console of the tests.
#pragma once

#include <string>

#include "screen/video_memory.h"

namespace dm {

class Console {
 public:
  virtual ~Console() = default;

  // Switches to 80 x rows (25, 43 or 50). Nothing happens when already set.
  virtual void SetRows(int rows) = 0;
  // The largest row count the display can show right now (for the 43/50-row tests).
  virtual int RowsAvailable() = 0;
  // Colours the console uses for anything it writes itself.
  virtual void SetColors(int fg, int bg) = 0;

  virtual void PlaceCursor(int row, int col) = 0;
  virtual void ShowCursor(bool visible) = 0;
  // The cursor as last placed (at start: where the user's cursor was).
  virtual void CursorPosition(int& row, int& col) = 0;

  // Makes the display show `video`. Called only before a wait and at exit.
  virtual void Present(const VideoMemory& video) = 0;
  // A waiting key without blocking: "" none, one byte, or "\0" + scan code.
  virtual std::string PollKey() = 0;
  // Blocks until input may be there (or something else needs attention).
  virtual void WaitForInput() = 0;
  // True when every wait is answered at once, nobody being asked, and no
  // page waits to be taken either (the pages of a plain run into a regular
  // file): nothing need be let go for the length of a wait.
  virtual bool AnswersAtOnce() const { return false; }

  // Gives the display back as it was found. Safe to call more than once.
  virtual void Shutdown() = 0;
};

}  // namespace dm
