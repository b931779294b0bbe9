// STRIP: StripBlanks and the two trimming shorthands built on it.
#include "shell/strip.h"

namespace dm {
namespace {

// The cast matters where char is signed: code 255 would otherwise be -1 and pass as blank.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

void StripBlanks(std::string& text, int16_t& mode, int32_t& newLength) {
  const size_t length = text.size();
  size_t begin = 0;
  size_t end = length;
  if (mode & 1) {
    while (begin < end && IsBlank(text[begin])) begin++;
  }
  // In mode 3 an all-blank text has begin equal to end here, so this loop does nothing and the
  // length becomes 0.
  if (mode & 2) {
    while (end > begin && IsBlank(text[end - 1])) end--;
  }
  text = text.substr(begin, end - begin);
  newLength = static_cast<int32_t>(text.size());
  // Must follow the taking of newLength, which would otherwise count the padding.
  text.resize(length, ' ');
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

}  // namespace dm
