// Key reading: without waiting, or waiting for a key (or a click).
#pragma once

#include <optional>
#include <string>

namespace dm {

// Where a left-button click landed, 1-based.
struct Click {
  int row = 0, col = 0;
};

// Never waits: "" no key, one character, or "\0" followed by the scan code.
// A mouse wheel turn reads as Page Up / Page Down; a click is not a key here.
std::string ReadKey();
// Waits for a key without spinning: asks ReadKey; while it is empty, presents
// the screen and blocks in the console until input may be there.
std::string WaitForKey();
// As WaitForKey, for the screens that take clicks: a click is an answer too,
// given as "" with `click` set (otherwise `click` is left empty).
std::string WaitForKeyOrClick(std::optional<Click>& click);

}  // namespace dm
