// The command tail formed from the program's query words.
#pragma once

#include <string>
#include <vector>

namespace dm {

// What stands in the tail for a character without a CP437 form and for each
// byte of malformed UTF-8: neither a letter nor a digit, so the word is still
// answered as the text it was (usually with an error line).
inline constexpr char kNoCp437Form = '?';

// The words joined with single spaces, converted from UTF-8 to CP437 (see
// kNoCp437Form) and a-z upper-cased.
std::string CommandTail(const std::vector<std::string>& words);

}  // namespace dm
