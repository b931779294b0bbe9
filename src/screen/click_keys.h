// A mouse click carried through the key queue as a key result, so that the
// screens read clicks where they read keys without knowing the mouse decoder.
#pragma once

#include <string>
#include <string_view>

namespace dm {

// A click at 1-based (row, col) as a key result: "\0\xFF", row, col (each
// clamped to 1..255). No PC key has scan code FFh.
std::string ClickKey(int row, int col);
// True when `key` is a click key; its position then goes to row, col.
bool IsClickKey(std::string_view key, int& row, int& col);
bool IsClickKey(std::string_view key);

}  // namespace dm
