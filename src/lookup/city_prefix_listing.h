// The city-prefix listing: a city's title with area code and call class, and
// every prefix of its area code assigned to it, twenty to a row.
#pragma once

#include <string>

namespace dm {

// Strips cityText of outer spaces in place.
void ListCityPrefixes(std::string& cityText);

}  // namespace dm
