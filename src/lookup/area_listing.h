// The area-code listing: every prefix 201..999 of one area code with its city.
#pragma once

#include <string>

#include "screen/exit_status.h"

namespace dm {

// Returns the listing's status (QueryStatus); the menu leaves it.
ExitStatus ListAreaCode(const std::string& areaText);

}  // namespace dm
