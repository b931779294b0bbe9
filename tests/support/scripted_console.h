// A console for the tests: keys come from a script, every presented frame is
// kept, and the cursor and row count can be inspected.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "screen/console.h"

namespace dm::testing {

class ScriptedConsole : public Console {
 public:
  // Keys in the form ReadKey returns them: "a", "\r", std::string("\0H", 2).
  void AddKeys(const std::vector<std::string>& keys);
  // Each byte of text as one key.
  void Type(const std::string& text);

  void SetRows(int rows) override;
  int RowsAvailable() override { return rowsAvailable; }
  void SetColors(int fg, int bg) override;
  void PlaceCursor(int row, int col) override;
  void ShowCursor(bool visible) override { cursorVisible = visible; }
  void CursorPosition(int& row, int& col) override;
  void Present(const VideoMemory& video) override;
  std::string PollKey() override;
  void WaitForInput() override;
  void Shutdown() override { shutdownCount++; }

  std::deque<std::string> keys;
  int rowsAvailable = 50;
  int rows = 25;
  int cursorRow = 1, cursorCol = 1;
  bool cursorVisible = true;
  int fg = 7, bg = 0;
  int shutdownCount = 0;
  int polls = 0;
  int waits = 0;  // WaitForInput calls: each is a wait with no key there
  int keysTaken = 0;
  std::vector<VideoMemory> frames;  // every presented frame
  // When set, each key taken also records the screen as it was at that moment.
  bool recordOnKey = false;
  // A wait with the script empty would block for ever: it fails the test instead.
  bool exhausted = false;
};

// Resets program() to a fresh state that uses `console`, with the settings
// given, and the data layer's state with it (every handle left open is closed).
void ResetProgram(Console& console, int highlight = 14, int foreground = 7, int background = 1,
                  int lines = 25);

// Row `row` of video memory as text (CP437 bytes, 80 characters).
std::string RowText(int row);
// The attribute of cell (row, col).
int AttrAt(int row, int col);
// The character of cell (row, col).
int CharAt(int row, int col);

}  // namespace dm::testing
