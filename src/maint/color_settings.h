// The colour screen: swatches, three categories, arrows to change, Enter to save.
#pragma once

#include <cstdint>

namespace dm {

void ChooseColors(int16_t& highlightColor, int16_t& foregroundColor, int16_t& backgroundColor);

}  // namespace dm
