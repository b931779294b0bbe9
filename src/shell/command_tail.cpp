#include "shell/command_tail.h"

#include "screen/cp437.h"

namespace dm {

std::string CommandTail(const std::vector<std::string>& words) {
  std::string joined;
  for (size_t i = 0; i < words.size(); i++) {
    if (i > 0) joined += ' ';
    joined += words[i];
  }
  std::string tail = Utf8ToCp437(joined, kNoCp437Form);
  for (char& c : tail) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return tail;
}

}  // namespace dm
