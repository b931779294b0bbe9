// A console for the fuzz targets that drive the screen layer: keys come from
// a list (then a fixed key for ever), and it checks what the program asks of
// it: a known row count, the cursor on the screen, a frame of that size.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "screen/console.h"

namespace dm::fuzz {

class FuzzConsole : public Console {
 public:
  void SetRows(int r) override {
    Check(r == 25 || r == 43 || r == 50);
    rows = r;
  }
  int RowsAvailable() override { return 50; }
  void SetColors(int, int) override {}
  void PlaceCursor(int row, int col) override {
    // The console cursor can only stand on the screen.
    Check(row >= 1 && row <= rows && col >= 1 && col <= kColumns);
    cursorRow = row;
    cursorCol = col;
  }
  void ShowCursor(bool visible) override { cursorVisible = visible; }
  void CursorPosition(int& row, int& col) override {
    row = cursorRow;
    col = cursorCol;
  }
  void Present(const VideoMemory& video) override { Check(video.rows == rows); }
  std::string PollKey() override {
    polls++;
    // A caller that keeps asking after the script ran out is stuck.
    Check(polls < pollLimit);
    if (watched != nullptr) pages.push_back(*watched);
    if (keys.empty()) return whenEmpty;
    std::string key = keys.front();
    keys.pop_front();
    return key;
  }
  void WaitForInput() override {
    waits++;
    Check(waits < pollLimit);
  }
  void Shutdown() override {}

  std::deque<std::string> keys;
  std::string whenEmpty = "\r";  // once the script is used up, Enter for ever
  long polls = 0;
  long waits = 0;
  long pollLimit = 1000000;
  int rows = 25;
  int cursorRow = 1, cursorCol = 1;
  bool cursorVisible = false;
  // When set, the screen as it is at every key request is kept in `pages`.
  const VideoMemory* watched = nullptr;
  std::vector<VideoMemory> pages;
};

}  // namespace dm::fuzz
