// STRIP: trimming helpers. StripSpaces and StripBlanks keep a text's length
// and report the length of the result; the others return or cut the text.
#pragma once

#include <cstdint>
#include <string>

namespace dm {

// Removes leading (mode bit 0) / trailing (bit 1) spaces, padding back to length.
void StripSpaces(std::string& text, int16_t& mode, int32_t& newLength);
// As StripSpaces, with every code 0..32 counting as blank.
void StripBlanks(std::string& text, int16_t& mode, int32_t& newLength);
// StripBlanks mode 3, then the text is cut to newLength.
void TrimBlanks(std::string& text);
// A copy trimmed as by TrimBlanks.
std::string TrimmedCopy(const std::string& text);

// text without its leading and trailing spaces (code 32 only): StripSpaces
// mode 3, cut to the new length.
std::string WithoutOuterSpaces(const std::string& text);
// text without its trailing spaces (code 32 only).
std::string WithoutTrailingSpaces(const std::string& text);
// True for an empty text and a text of spaces (code 32) only.
bool IsAllSpaces(const std::string& text);

}  // namespace dm
