#include "shell/command_tail.h"

#include "screen/cp437.h"

namespace dm {

std::string CommandTail(int argc, const char* const* argv) {
  std::string joined;
  for (int i = 1; i < argc; i++) {
    if (i > 1) joined += ' ';
    joined += argv[i];
  }
  std::string tail = Utf8ToCp437(joined);
  for (char& c : tail) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return tail;
}

}  // namespace dm
