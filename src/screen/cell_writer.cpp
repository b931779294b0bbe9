// The cell writers and the console operations of the screen layer. Every
// write goes through Store(), which drops a cell that lies outside video
// memory, so no caller can write out of bounds whatever row and column it
// passes.
#include "screen/cell_writer.h"

#include <algorithm>
#include <cstddef>

#include "screen/program_state.h"

namespace dm {
namespace {

// The number of the cell (row, col) in reading order; may lie outside 0..kCellCount-1.
long CellNumber(int row, int col) {
  return (static_cast<long>(row) - 1) * kColumns + (static_cast<long>(col) - 1);
}

// Writes the text from cell `first`, each byte with attr; a space is skipped when `over`.
void Store(std::string_view text, long first, int attr, bool over) {
  auto& cells = program().video.cells;
  const auto a = static_cast<uint8_t>(attr);
  // Only the part of the text that lands in video memory: from cell 0 at
  // the earliest, up to the last cell at the latest.
  const long size = static_cast<long>(text.size());
  const long begin = std::max(0L, -first);
  const long end = std::min(size, kCellCount - first);
  for (long i = begin; i < end; i++) {
    const auto ch = static_cast<uint8_t>(text[static_cast<size_t>(i)]);
    if (over && ch == ' ') continue;
    cells[static_cast<size_t>(first + i)] = MakeCell(ch, a);
  }
}

}  // namespace

int16_t NormalAttr() { return MakeAttr(settings().foregroundColor, settings().backgroundColor); }

int16_t HighlightAttr() { return MakeAttr(settings().highlightColor, settings().backgroundColor); }

void PutText(std::string_view text, int row, int col, int attr) {
  Store(text, CellNumber(row, col), attr, false);
}

void PutTextOver(std::string_view text, int row, int col, int attr) {
  Store(text, CellNumber(row, col), attr, true);
}

void ScrollUp(int top, int left, int bottom, int right, int lines) {
  PlaceCursor(top, left);
  // Only the part of the window that lies in video memory takes part.
  top = std::max(top, 1);
  left = std::max(left, 1);
  bottom = std::min(bottom, kMaxRows);
  right = std::min(right, kColumns);
  if (top > bottom || left > right) return;

  VideoMemory& v = program().video;
  const uint16_t blank = MakeCell(' ', CellAttr(v.at(top, left)));
  const int height = bottom - top + 1;
  const int shift = (lines <= 0 || lines >= height) ? height : lines;
  for (int r = top; r <= bottom; r++) {
    for (int c = left; c <= right; c++) {
      v.at(r, c) = (r + shift <= bottom) ? v.at(r + shift, c) : blank;
    }
  }
}

void ClearScreen() {
  // Each row in use written with spaces in the normal attribute, as PutText
  // of 80 spaces on each would, in one fill.
  const int lines = std::clamp<int>(settings().screenLines, 0, kMaxRows);
  auto& cells = program().video.cells;
  std::fill(cells.begin(), cells.begin() + static_cast<long>(lines) * kColumns,
            MakeCell(' ', static_cast<uint8_t>(NormalAttr())));
  program().cursorRow = 1;
  program().cursorCol = 1;
}

void SetBlink(int /*flag*/) {}

int16_t HasEGA() {
  return (program().console != nullptr && console().RowsAvailable() >= 43) ? -1 : 0;
}

int16_t HasVGA() {
  return (program().console != nullptr && console().RowsAvailable() >= 50) ? -1 : 0;
}

void SetTextMode(int rows) {
  if (program().video.rows == rows) return;
  console().SetRows(rows);
  program().video.rows = rows;
}

void SetConsoleColors(int fg, int bg) { console().SetColors(fg, bg); }

void PlaceCursor(int row, int col) {
  // The console can only show its cursor on the screen: keep it there.
  const int rows = std::clamp(program().video.rows, 1, kMaxRows);
  console().PlaceCursor(std::clamp(row, 1, rows), std::clamp(col, 1, kColumns));
}

void ShowCursor(bool visible) { console().ShowCursor(visible); }

}  // namespace dm
