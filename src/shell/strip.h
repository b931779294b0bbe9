// STRIP: trimming helpers that keep a text's length, as StripSpaces does.
#pragma once

#include <cstdint>
#include <string>

namespace dm {

// As StripSpaces, with every code 0..32 counting as blank.
void StripBlanks(std::string& text, int16_t& mode, int32_t& newLength);
// StripBlanks mode 3, then the text is cut to newLength.
void TrimBlanks(std::string& text);
// A copy trimmed as by TrimBlanks.
std::string TrimmedCopy(const std::string& text);

}  // namespace dm
