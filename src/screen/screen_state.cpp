// Save and restore of the user's screen and cursor at start and exit.
#include "screen/screen_state.h"

#include "screen/cell_writer.h"
#include "screen/program_state.h"
#include "screen/scrrest.h"
#include "screen/scrsave.h"

namespace dm {

void ScreenState(int mode, int16_t& col, int16_t& row) {
  Program& p = program();
  if (mode != 0) {
    // The start-up saves before any console exists: the cursor is then at the top left.
    int r = 1, c = 1;
    if (p.console != nullptr) p.console->CursorPosition(r, c);
    col = static_cast<int16_t>(c);
    row = static_cast<int16_t>(r);
    SCRSAVE(p.savedScreen.data(), 0, 1);
    return;
  }
  SCRREST(p.savedScreen.data(), 0, 1);
  // A row past the screen now set (the user's screen had more rows) goes on the last row.
  if (p.console != nullptr) PlaceCursor(row, col);
}

}  // namespace dm
