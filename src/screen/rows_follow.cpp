// The change of rows at a wait: the rule asked again, the screen moved.
#include "screen/rows_follow.h"

#include <algorithm>
#include <string>

#include "screen/cell_writer.h"
#include "screen/flow_printer.h"
#include "screen/program_state.h"

namespace dm {
namespace {

constexpr int kPromptCol = 28;

bool RowBlank(const VideoMemory& v, int row) {
  for (int c = 1; c <= kColumns; c++) {
    if (CellChar(v.at(row, c)) != ' ') return false;
  }
  return true;
}

// Flow output from `from` rows to `to`. Its text stays at the top when it
// fits; otherwise it moves up until its last row with text (or the field
// being typed) stands where the page would stop: row to - 1 above the prompt,
// row to - 2 otherwise. The rows above go, as a scroll would take them.
void MoveFlowScreen(int from, int to) {
  Program& p = program();
  VideoMemory& v = p.video;
  const int16_t normal = NormalAttr();
  const uint16_t blank = MakeCell(' ', static_cast<uint8_t>(normal));
  const bool prompt = p.promptShown;
  int bottom = from;  // the last row of the output
  if (prompt) {
    for (int c = 1; c <= kColumns; c++) v.at(from, c) = blank;
    bottom = from - 1;
  }
  int used = 0;
  for (int r = bottom; r >= 1; r--) {
    if (!RowBlank(v, r)) {
      used = r;
      break;
    }
  }
  int cursorRow = 1, cursorCol = 1;
  console().CursorPosition(cursorRow, cursorCol);
  if (!prompt) used = std::max<int>({used, cursorRow, p.cursorRow});
  const int limit = std::max(1, prompt ? to - 1 : to - 2);
  const int up = std::clamp(used - limit, 0, bottom);
  for (int r = 1; r <= std::max(bottom, to); r++) {
    for (int c = 1; c <= kColumns; c++) {
      v.at(r, c) = (r + up <= bottom && r <= to) ? v.at(r + up, c) : blank;
    }
  }
  p.rowsMovedUp += up;
  p.cursorRow = static_cast<int16_t>(std::clamp<int>(p.cursorRow - up, 1, to));
  PlaceCursor(cursorRow - up, cursorCol);
  if (prompt) PutText(kPressAnyKey, to, kPromptCol, normal);
}

}  // namespace

FixedScreen::FixedScreen(void (*drawAnew)(int lines))
    : draw(drawAnew), outer_(program().fixedScreen) {
  program().fixedScreen = this;
}

FixedScreen::~FixedScreen() { program().fixedScreen = outer_; }

void FollowTerminalRows() {
  Program& p = program();
  if (p.rowsRule == nullptr || p.console == nullptr) return;
  const int from = std::clamp<int>(settings().screenLines, 1, kMaxRows);
  const int to = std::clamp(p.rowsRule(p.storedLines, console().RowsAvailable()), 1, kMaxRows);
  if (to == from) return;
  settings().screenLines = static_cast<int16_t>(to);
  SetTextMode(to);
  if (p.fixedScreen == nullptr) {
    MoveFlowScreen(from, to);
  } else if (p.fixedScreen->draw != nullptr) {
    p.fixedScreen->draw(to);
  } else {
    const std::string spaces(kColumns, ' ');
    for (int r = from + 1; r <= to; r++) PutText(spaces, r, 1, NormalAttr());
  }
}

}  // namespace dm
