// The city-prefix listing: a city's title with area code and call class, and
// every prefix of its area code assigned to it, twenty to a row.
#pragma once

#include <string>

#include "screen/exit_status.h"

namespace dm {

// Strips cityText of outer spaces in place. Returns the listing's status
// (QueryStatus: a city that holds no prefix is not found); the menu leaves it.
ExitStatus ListCityPrefixes(std::string& cityText);

}  // namespace dm
