// The command tail formed from the program's arguments.
#pragma once

#include <string>

namespace dm {

// The arguments joined with single spaces, converted from UTF-8 to CP437
// (a character with no CP437 form is dropped) and a-z upper-cased.
std::string CommandTail(int argc, const char* const* argv);

}  // namespace dm
