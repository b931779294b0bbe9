// The text screen as the program sees it: 80 x 50 cells of 16 bits each
// (low byte the CP437 character, high byte the attribute) and the number of
// rows currently in use. The cell writers are the only code that changes it.
#pragma once

#include <array>
#include <cstdint>

namespace dm {

constexpr int kColumns = 80;
constexpr int kMaxRows = 50;
constexpr int kCellCount = kColumns * kMaxRows;

struct VideoMemory {
  std::array<uint16_t, kCellCount> cells{};
  int rows = 25;  // 25, 43 or 50: the text mode now set

  // The cell at 1-based (row, col); callers keep row 1..50, col 1..80.
  uint16_t& at(int row, int col) { return cells[(row - 1) * kColumns + (col - 1)]; }
  uint16_t at(int row, int col) const { return cells[(row - 1) * kColumns + (col - 1)]; }
};

inline uint8_t CellChar(uint16_t cell) { return static_cast<uint8_t>(cell & 0xFF); }
inline uint8_t CellAttr(uint16_t cell) { return static_cast<uint8_t>(cell >> 8); }
inline uint16_t MakeCell(uint8_t ch, uint8_t attr) {
  return static_cast<uint16_t>(ch | (attr << 8));
}

}  // namespace dm
