// Click keys: extended code 0, scan code FFh, then the row and the column.
#include "screen/click_keys.h"

#include <algorithm>

namespace dm {
namespace {

constexpr char kClickScan = '\xFF';

}  // namespace

std::string ClickKey(int row, int col) {
  return std::string{'\0', kClickScan, static_cast<char>(std::clamp(row, 1, 255)),
                     static_cast<char>(std::clamp(col, 1, 255))};
}

bool IsClickKey(std::string_view key, int& row, int& col) {
  if (key.size() != 4 || key[0] != '\0' || key[1] != kClickScan) return false;
  row = static_cast<unsigned char>(key[2]);
  col = static_cast<unsigned char>(key[3]);
  return true;
}

bool IsClickKey(std::string_view key) {
  int row = 0, col = 0;
  return IsClickKey(key, row, col);
}

}  // namespace dm
