// The home exchange's own area code, as the data has it: the area code of
// the city number under which the city file holds "VAN NUYS". A 7-digit
// dialed number is in it.
#pragma once

#include <string>

namespace dm {

// "818" for the sample data; "" when the city file cannot be read or does
// not hold the home exchange. Opens the city file for the search, as every
// reader does, and closes it.
std::string HomeAreaCode();

}  // namespace dm
