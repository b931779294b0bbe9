// SCRSAVE: copies the first 2000 cells of video memory into an array.
#include "screen/scrsave.h"

#include <cstring>

#include "screen/program_state.h"

namespace dm {

namespace {
constexpr size_t kSavedCells = 2000;  // 80 x 25, whatever the rows in use
static_assert(kSavedCells <= kCellCount);
}  // namespace

void SCRSAVE(int16_t* array, int /*page*/, int /*noSnow*/) {
  std::memcpy(array, program().video.cells.data(), kSavedCells * sizeof(uint16_t));
}

}  // namespace dm
