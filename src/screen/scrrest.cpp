// SCRREST: copies an array back over the first 2000 cells of video memory.
#include "screen/scrrest.h"

#include <cstring>

#include "screen/program_state.h"

namespace dm {

namespace {
constexpr size_t kSavedCells = 2000;  // 80 x 25, whatever the rows in use
static_assert(kSavedCells <= kCellCount);
}  // namespace

void SCRREST(const int16_t* array, int /*page*/, int /*noSnow*/) {
  std::memcpy(program().video.cells.data(), array, kSavedCells * sizeof(uint16_t));
}

}  // namespace dm
