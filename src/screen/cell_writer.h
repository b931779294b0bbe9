// Attribute arithmetic, the two cell writers, scrolling, clearing, the blink
// switch, the adapter queries and the console operations the other parts use.
// All of them act on program().video; a cell past the last one is dropped.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dm {

// ((fg AND 16) * 8) OR ((bg AND 15) * 16) OR (fg AND 15).
inline int16_t MakeAttr(int fg, int bg) {
  return static_cast<int16_t>(((fg & 16) * 8) | ((bg & 15) * 16) | (fg & 15));
}
// MakeAttr(foregroundColor, backgroundColor) of the current settings.
int16_t NormalAttr();
// MakeAttr(highlightColor, backgroundColor) of the current settings.
int16_t HighlightAttr();

// Writes each byte of text into consecutive cells from (row, col) with attr,
// running on into the next row past column 80.
void PutText(std::string_view text, int row, int col, int attr);
// As PutText, but a space in text leaves its cell as it was.
void PutTextOver(std::string_view text, int row, int col, int attr);
// Scrolls the window up by lines (0 or >= height blanks it), filling with the
// attribute of cell (top, left); the console cursor is left at (top, left).
void ScrollUp(int top, int left, int bottom, int right, int lines);
// Rows 1..screenLines become spaces in the normal attribute; flow cursor to 1, 1.
void ClearScreen();
// Bit 7 always means bright background here; the call is kept for its place.
void SetBlink(int flag);
// -1 when the display can show 43 (EGA) / 50 (VGA) rows now, else 0.
int16_t HasEGA();
int16_t HasVGA();

// Console operations.
void SetTextMode(int rows);  // 80 x rows; nothing happens when already set
void SetConsoleColors(int fg, int bg);
void PlaceCursor(int row, int col);
void ShowCursor(bool visible);

}  // namespace dm
