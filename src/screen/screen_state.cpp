// Save and restore of the user's screen and cursor at start and exit.
#include "screen/screen_state.h"

#include <cstring>

#include "screen/cell_writer.h"
#include "screen/program_state.h"

namespace dm {
namespace {

constexpr size_t kSavedCells = 2000;  // 80 x 25, whatever the rows in use
static_assert(kSavedCells <= kCellCount);

}  // namespace

void SCRSAVE(int16_t* array) {
  std::memcpy(array, program().video.cells.data(), kSavedCells * sizeof(uint16_t));
}

void SCRREST(const int16_t* array) {
  std::memcpy(program().video.cells.data(), array, kSavedCells * sizeof(uint16_t));
}

void ScreenState(int mode, int16_t& col, int16_t& row) {
  Program& p = program();
  if (mode != 0) {
    // The start-up saves before any console exists: the cursor is then at the top left.
    int r = 1, c = 1;
    if (p.console != nullptr) p.console->CursorPosition(r, c);
    col = static_cast<int16_t>(c);
    row = static_cast<int16_t>(r);
    SCRSAVE(p.savedScreen.data());
    return;
  }
  SCRREST(p.savedScreen.data());
  // A row past the screen now set (the user's screen had more rows) goes on the last row.
  if (p.console != nullptr) PlaceCursor(row, col);
}

}  // namespace dm
