// The command tail formed from the program's query words.
#pragma once

#include <string>
#include <vector>

namespace dm {

// The words joined with single spaces, converted from UTF-8 to CP437 (a
// character with no CP437 form is dropped) and a-z upper-cased.
std::string CommandTail(const std::vector<std::string>& words);

}  // namespace dm
