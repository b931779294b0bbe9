// The colour screen: swatches, three categories, arrows to change, Enter to save.
#pragma once

#include <cstdint>

#include "data/settings.h"

namespace dm {

// What a click at the 1-based cell (row, col) of the colour screen points
// at: a swatch (the colour 0..15), a category's label or value (1
// foreground, 2 background, 3 highlight), or nothing (both left at -1 / 0).
struct ColorTarget {
  int swatch = -1;
  int category = 0;
};
ColorTarget ColorTargetAt(int row, int col);

// Arrows (or clicks) change, Enter saves the three colour bytes, Esc leaves as it was.
void ChooseColors(Settings& settings);

}  // namespace dm
