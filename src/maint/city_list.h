// The list of all 199 city slots, three to a row, paged.
#pragma once

namespace dm {

void ListCities();

}  // namespace dm
