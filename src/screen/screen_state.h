// Save and restore of the user's screen: the first 2000 cells and the cursor,
// and SCRSAVE and SCRREST, the block copies they use.
#pragma once

#include <cstdint>

namespace dm {

// mode != 0: col, row := console cursor, then the first 2000 cells go to
// program().savedScreen. mode 0: the cells go back, then the cursor is placed
// at (row, col) (a row past the current screen is placed on its last row).
void ScreenState(int mode, int16_t& col, int16_t& row);

// Copies the first 2000 cells of video memory into array[0..1999] in one block.
void SCRSAVE(int16_t* array);
// Copies array[0..1999] over the first 2000 cells of video memory in one block.
void SCRREST(const int16_t* array);

}  // namespace dm
