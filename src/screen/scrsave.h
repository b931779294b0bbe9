// SCRSAVE: the first 2000 cells of video memory into an array, in one block.
#pragma once

#include <cstdint>

namespace dm {

// Copies 2000 cells of page `page` into array[0..1999]. noSnow is ignored.
void SCRSAVE(int16_t* array, int page, int noSnow);

}  // namespace dm
