// The text-mode selection: 25, 43 or 50 rows.
#pragma once

#include "data/settings.h"

namespace dm {

// Asks for 25, 43 or 50 rows; a valid choice is saved and put in settings.screenLines.
void ChooseTextMode(Settings& settings);

}  // namespace dm
