// The area-code listing: every prefix 201..999 of one area code with its city.
#pragma once

#include <string>

namespace dm {

void ListAreaCode(const std::string& areaText);

}  // namespace dm
