// STRIP: StripSpaces, StripBlanks and the trimming shorthands built on them.
#include "text/strip.h"

namespace dm {
namespace {

// Two tests for a blank feed one template, Strip, which finds the range to keep, moves it to the
// front and pads with spaces. The trimming shorthands run it in mode 3 and then cut the padding
// off at the reported length. The last two functions search the text directly instead.
bool IsBlankCode(char c) { return static_cast<unsigned char>(c) <= 32; }
bool IsSpace(char c) { return c == ' '; }

// The steps StripSpaces and StripBlanks share, with their own idea of a blank.
template <typename Blank>
void Strip(std::string& text, int16_t mode, int32_t& newLength, Blank isBlank) {
  const size_t length = text.size();
  size_t begin = 0;
  size_t end = length;
  if (mode & 1) {
    while (begin < end && isBlank(text[begin])) begin++;
  }
  if (mode & 2) {
    while (end > begin && isBlank(text[end - 1])) end--;
  }
  // For "  AB  " in mode 3, begin is 2 and end is 4: "AB" moves to the front, newLength becomes 2
  // and the resize pads back to 6.
  text = text.substr(begin, end - begin);
  newLength = static_cast<int32_t>(text.size());
  text.resize(length, ' ');
}

}  // namespace

void StripSpaces(std::string& text, int16_t& mode, int32_t& newLength) {
  Strip(text, mode, newLength, IsSpace);
}

void StripBlanks(std::string& text, int16_t& mode, int32_t& newLength) {
  // IsBlankCode compares unsigned, so codes 128..255 stay even where char is signed.
  Strip(text, mode, newLength, IsBlankCode);
}

void TrimBlanks(std::string& text) {
  int16_t mode = 3;
  int32_t n = 0;
  StripBlanks(text, mode, n);
  text.resize(static_cast<size_t>(n));
}

std::string TrimmedCopy(const std::string& text) {
  std::string copy = text;
  TrimBlanks(copy);
  return copy;
}

std::string WithoutOuterSpaces(const std::string& text) {
  std::string copy = text;
  int16_t mode = 3;
  int32_t n = 0;
  StripSpaces(copy, mode, n);
  copy.resize(static_cast<size_t>(n));
  return copy;
}

std::string WithoutTrailingSpaces(const std::string& text) {
  const size_t end = text.find_last_not_of(' ');
  return end == std::string::npos ? "" : text.substr(0, end + 1);
}

bool IsAllSpaces(const std::string& text) {
  return text.find_first_not_of(' ') == std::string::npos;
}

}  // namespace dm
