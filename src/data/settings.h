// The four display settings the prefix file keeps in its last bytes
// (positions 5601-5604): highlight, foreground and background colour, rows.
#pragma once

#include <cstdint>

namespace dm {

struct Settings {
  int16_t highlightColor = 14;
  int16_t foregroundColor = 7;
  int16_t backgroundColor = 1;
  int16_t screenLines = 25;
};

}  // namespace dm
