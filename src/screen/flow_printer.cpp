// The flow printer and the pager prompt. FlowPrint keeps the flow cursor
// (program().cursorRow/cursorCol), writes each text at it, ends the line,
// stays, or moves to the column stops 27 and 55, and stops a full page at row
// screenLines - 1 with "Press any key to continue".
#include "screen/flow_printer.h"

#include <algorithm>

#include "screen/cell_writer.h"
#include "screen/keyboard.h"
#include "screen/program_state.h"

namespace dm {
namespace {

constexpr int kPromptCol = 28;

// Scrolls the whole screen up by n rows, leaving the console cursor where it was:
// the scrolls only FlowPrint's own bounds make must not move it.
void ScrollKeepingCursor(int lines, int n) {
  int row = 1, col = 1;
  console().CursorPosition(row, col);
  ScrollUp(1, 1, lines, kColumns, n);
  console().PlaceCursor(row, col);
}

// The prompt on the last row in the normal attribute, then one key. What a
// report holds is let go for the wait, where the wait is someone's.
void PromptAndWait() {
  PutText(kPressAnyKey, settings().screenLines, kPromptCol, NormalAttr());
  PageStopListener* listener = console().AnswersAtOnce() ? nullptr : program().pageStopListener;
  if (listener != nullptr) listener->BeforePageStop();
  program().promptShown = true;
  WaitForKey();
  program().promptShown = false;
  if (listener != nullptr) listener->AfterPageStop();
}

}  // namespace

void FlowPrint(std::string_view text, int fg, int bg, int mode) {
  Program& p = program();
  const int lines = std::clamp<int>(settings().screenLines, 1, kMaxRows);
  // A flow cursor left off the screen (e.g. by a change of rows) starts on its edge.
  long row = std::clamp<long>(p.cursorRow, 1, lines);
  long col = std::clamp<long>(p.cursorCol, 1, kColumns);
  const long startRow = row;
  const long len = static_cast<long>(text.size());
  const int16_t attr = MakeAttr(fg, bg);

  // A text that would end below the last row first scrolls the screen up
  // so that its end is on the last row: nothing is written below the screen.
  if (len > 0) {
    const long lastRow = row + (col - 1 + len - 1) / kColumns;
    if (lastRow > lines) {
      ScrollKeepingCursor(lines, static_cast<int>(std::min<long>(lastRow - lines, lines)));
      row -= lastRow - lines;  // may go above row 1: those cells are dropped
    }
  }
  PutText(text, static_cast<int>(row), static_cast<int>(col), attr);

  // The column arithmetic; a text may pass column 80 more than once.
  const long end = col - 1 + len;
  row += end / kColumns;
  col = end % kColumns + 1;
  if (row > lines) {
    // The text ended exactly at column 80 of the last row: the next text gets a fresh row.
    ScrollKeepingCursor(lines, 1);
    row = lines;
  }

  if (mode == kFlowNewLine) {
    row++;
    if (row == lines + 1) {
      row = lines;
      ScrollUp(1, 1, lines, kColumns, 1);
    }
    col = 1;
    PlaceCursor(static_cast<int>(row), static_cast<int>(col));
  } else if (mode == kFlowStay) {
    PlaceCursor(static_cast<int>(row), static_cast<int>(col));
  } else if (mode == kFlowColumnStop) {
    if (col < 27) col = 27;
    if (col > 27 && col < 55) col = 55;
    if (col > 55) {
      col = 1;
      row++;
      if (row > lines) {
        // Past the last row a new row of entries needs a fresh bottom row.
        ScrollKeepingCursor(lines, 1);
        row = lines;
      }
    }
  }
  p.cursorRow = static_cast<int16_t>(row);
  p.cursorCol = static_cast<int16_t>(col);

  // The page stops on row screenLines - 1, also when this call carried the
  // cursor from above that row to below it (a line of exactly 80 columns moves
  // it two rows): otherwise the pager would never stop again and the rest of
  // the output would run past unseen.
  const long stopRow = lines - 1;
  if (row == stopRow || (startRow < stopRow && row > stopRow)) {
    PromptAndWait();
    ClearScreen();
  }
}

void PressAnyKey() { PromptAndWait(); }

}  // namespace dm
