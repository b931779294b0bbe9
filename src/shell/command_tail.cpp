// The command tail: the query words joined, in the code page, a-z upper-cased.
#include "shell/command_tail.h"

#include "text/cp437.h"
#include "text/upper_case.h"

namespace dm {

std::string CommandTail(const std::vector<std::string>& words) {
  std::string joined;
  for (size_t i = 0; i < words.size(); i++) {
    if (i > 0) joined += ' ';
    joined += words[i];
  }
  return UpperAZ(Utf8ToCp437(joined, kNoCp437Form));
}

}  // namespace dm
