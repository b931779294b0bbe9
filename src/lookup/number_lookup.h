// The phone-number report: for each word of the text, the city of the prefix
// in one area code or all seven, with the call class from the home exchange.
#pragma once

#include <string>

#include "screen/exit_status.h"

namespace dm {

// Returns the worst status of the words (QueryStatus); the menu leaves it.
ExitStatus LookupNumber(const std::string& text);

}  // namespace dm
