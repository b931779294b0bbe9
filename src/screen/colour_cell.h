// A character cell of a picture written as lines (not into video memory): a
// code-page glyph and its two PC colours, -1 for the terminal's own colour.
#pragma once

#include <cstdint>
#include <vector>

namespace dm {

struct ColourCell {
  uint8_t glyph = ' ';
  int8_t fg = -1;  // PC colour 0..15, or -1: the terminal's default
  int8_t bg = -1;
};
using ColourLine = std::vector<ColourCell>;

}  // namespace dm
