// The line-input field every typed answer goes through: the prompt through
// the flow printer, then the echoed text read with WaitForKey.
#include "screen/line_input.h"

#include <algorithm>

#include "screen/cell_writer.h"
#include "screen/flow_printer.h"
#include "screen/keyboard.h"
#include "screen/keys.h"
#include "screen/program_state.h"

namespace dm {

std::string LineInput(const std::string& prompt) {
  Settings& s = settings();
  FlowPrint(prompt, s.foregroundColor, s.backgroundColor, kFlowStay);

  Program& p = program();
  int startRow = p.cursorRow;
  const int startCol = p.cursorCol;
  int row = startRow, col = startCol;
  // The field ends at the last cell of the screen: once a character stands
  // there (`full`), further characters are refused until a Backspace. This
  // keeps every echo and the console cursor on the screen, and bounds the
  // typed text by the cells from the start to the end of the screen.
  bool full = false;
  std::string text;
  ShowCursor(true);
  PlaceCursor(row, col);

  while (true) {
    const int movedBefore = p.rowsMovedUp;
    const std::string key = WaitForKey();
    // The rows may have changed during the wait: the field moved up with the
    // screen, and a field that was full may have room again.
    const int lines = std::clamp<int>(s.screenLines, 1, kMaxRows);
    const int up = p.rowsMovedUp - movedBefore;
    startRow -= up;
    row -= up;
    if (full && row < lines) {
      full = false;
      col = 1;
      row++;
    }
    if (key.size() != 1) continue;  // extended keys are ignored
    const auto code = static_cast<unsigned char>(key[0]);
    if (code == kEscCode) return "";
    if (code == kEnterCode) {
      p.cursorCol = 1;
      if (row < lines) {
        p.cursorRow = static_cast<int16_t>(row + 1);
      } else {
        // The input ends on the last row: the screen moves up one row, as a
        // line end there does, so the answer stays visible and the next
        // output has a fresh last row instead of overwriting the answer.
        ScrollUp(1, 1, lines, kColumns, 1);
        p.cursorRow = static_cast<int16_t>(lines);
        PlaceCursor(lines - 1, col);  // the end of the input, moved up with it
      }
      return text;
    }
    if (code == kBackspaceCode) {
      if (full) {
        full = false;  // the last cell is erased; the position stays on it
      } else if ((row == startRow && col == startCol) || (row <= 1 && col <= 1)) {
        continue;
      } else if (--col < 1) {
        col = kColumns;
        row--;
      }
      PutText(" ", row, col, HighlightAttr());
      PlaceCursor(row, col);
      if (!text.empty()) text.pop_back();
      continue;
    }
    if (full) continue;
    PutText(std::string(1, key[0]), row, col, HighlightAttr());
    text += key[0];
    if (row >= lines && col == kColumns) {
      full = true;
    } else if (++col > kColumns) {
      col = 1;
      row++;
    }
    PlaceCursor(row, col);
  }
}

}  // namespace dm
