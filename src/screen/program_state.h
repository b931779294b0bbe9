// Program-wide state of the screen layer: the display settings, the flow
// cursor, video memory, the screen saved at start and the console. Kept in
// one struct so that a test can start from a fresh state with its own console.
#pragma once

#include <array>
#include <cstdint>

#include "data/settings.h"
#include "screen/console.h"
#include "screen/exit_status.h"
#include "screen/page_stop.h"
#include "screen/video_memory.h"

namespace dm {

class FixedScreen;

struct Program {
  Settings settings;
  int16_t cursorRow = 1;  // the flow cursor, 1-based
  int16_t cursorCol = 1;
  VideoMemory video;
  // The first 2000 cells found at start (80 x 25). Numbered 0 to 2000 as the
  // program has always declared it; element 2000 is never used.
  std::array<int16_t, 2001> savedScreen{};
  int16_t savedCursorRow = 1;
  int16_t savedCursorCol = 1;
  Console* console = nullptr;
  // Told of every page stop while a report holds the data files (ReadFiles).
  PageStopListener* pageStopListener = nullptr;
  // The row setting as stored (byte 5604 of the prefix file, or the text
  // mode chosen since): settings.screenLines is the rows in use, chosen from
  // it and the terminal's rows by rowsRule at start and at every wait.
  int16_t storedLines = 25;
  // The rows to run at for storedLines and the rows the terminal shows (0
  // when it is narrower than 80 columns); null: the rows stay as they are.
  int (*rowsRule)(int stored, int available) = nullptr;
  // The screen standing now when it is drawn at fixed places (the menu, the
  // colour screen); null while the flow printer's output stands.
  const FixedScreen* fixedScreen = nullptr;
  // "Press any key to continue" stands on the last row, waiting for its key.
  bool promptShown = false;
  // Rows the flow output moved up in all for changes to fewer rows: a field
  // being typed follows its text with it.
  int rowsMovedUp = 0;
  // The status of the queries answered so far: a run whose output pipe is
  // closed ends quietly with it.
  ExitStatus statusSoFar = ExitStatus::kOk;
};

// The one instance. Tests reset it, and the data layer's state with it, through
// testing::ResetProgram, which also sets their console. Inline: every cell
// write and cursor move asks for it.
inline Program& program() {
  static Program instance;
  return instance;
}

// Shorthands for the state every screen reads.
inline Settings& settings() { return program().settings; }
inline Console& console() { return *program().console; }

}  // namespace dm
