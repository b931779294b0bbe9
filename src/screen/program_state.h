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
  // The status of the queries answered so far: a run whose output pipe is
  // closed ends quietly with it.
  ExitStatus statusSoFar = ExitStatus::kOk;
};

// The one instance. Tests reset it, and the data layer's state with it, through
// testing::ResetProgram, which also sets their console.
Program& program();

// Shorthands for the state every screen reads.
inline Settings& settings() { return program().settings; }
inline Console& console() { return *program().console; }

}  // namespace dm
