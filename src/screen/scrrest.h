// SCRREST: an array back over the first 2000 cells of video memory, in one block.
#pragma once

#include <cstdint>

namespace dm {

// Copies array[0..1999] over the first 2000 cells of page `page`. noSnow is ignored.
void SCRREST(const int16_t* array, int page, int noSnow);

}  // namespace dm
