// The prefix editor: reassigns one prefix of one area code to a city.
#pragma once

namespace dm {

void EditPrefixes();

}  // namespace dm
