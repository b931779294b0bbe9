// The text-mode selection: 25, 43 or 50 rows.
#pragma once

#include <cstdint>

namespace dm {

void ChooseTextMode(int16_t& screenLines);

}  // namespace dm
