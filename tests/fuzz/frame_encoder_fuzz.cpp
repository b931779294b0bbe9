// Fuzz target for the frame encoder against a terminal emulator: a run of
// frames, each changing any cells (any byte, any attribute) and the cursor,
// is encoded for an xterm-like terminal of 80 columns and fed to libvterm.
// After every frame the emulator's screen must show video memory: each
// cell's glyph and colours, a blank's background, and the cursor shown where
// it was asked for, or hidden. The encoder's savings (cells it skips, erases,
// the pen it carries over, the corner cell) must never leave a cell wrong.
//
// Input: byte 0 the terminal (bits 0-1: 16 colours, 256 with bright as
// 90-97, 256 with bright as 38;5;n, 8 colours; bit 2 cuf; bit 3 ech; bit 4
// el and ed; bits 5-6 the rows: 25, 43, 50, 25); then frames, each a count
// byte n, n changes of four bytes (cell index low and high, character,
// attribute), and three bytes of cursor (row, column, visible in bit 0 of
// the third); a count of 255 is the too-small notice in place of a frame.
#include <vterm.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "screen/video_memory.h"
#include "support/xterm_facts.h"
#include "terminal/frame_encoder.h"
#include "text/cp437.h"

namespace {

using dm::fuzz::Check;

// The xterm-like terminal with the colours and rows of the input, and
// without the moves and erases its bits leave out.
dm::TerminalFacts Facts(uint8_t bits, int rows) {
  dm::TerminalFacts f = dm::testing::Xterm();
  static constexpr int kColors[4] = {16, 256, 256, 8};
  f.colors = kColors[bits & 3u];
  if ((bits & 3u) == 2) f.bright = dm::TerminalFacts::Bright::kIndexed;
  f.termRows = rows;
  if ((bits & 4u) == 0) f.moveRight = nullptr;
  if ((bits & 8u) == 0) f.eraseChars = nullptr;
  if ((bits & 16u) == 0) f.clearToEnd = f.clearToBottom = "";
  f.insertChar = "\x1b[@";
  return f;
}

// The colour index the emulator holds, -1 for its default.
int IndexOf(const VTermColor& c) {
  if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return -1;
  return VTERM_COLOR_IS_INDEXED(&c) ? c.indexed.idx : -2;
}

// The emulator's cell at (row, col) shows video memory's cell.
void CheckCell(VTermScreen* screen, const dm::VideoMemory& video, int colors, int row, int col) {
  VTermScreenCell got;
  Check(vterm_screen_get_cell(screen, VTermPos{row, col}, &got) == 1);
  const uint16_t cell = video.at(row + 1, col + 1);
  const int fg = dm::CellAttr(cell) & 15, bg = dm::CellAttr(cell) >> 4;
  // Eight colours show a bright foreground as bold, a bright background dark.
  const int wantBg = dm::AnsiOfPcColor(colors >= 16 ? bg : bg & 7);
  Check(IndexOf(got.bg) == wantBg && !got.attrs.reverse);
  const char32_t glyph = dm::Cp437ToUnicode(dm::CellChar(cell));
  if (glyph == U' ') {  // a blank shows only its background
    Check(got.chars[0] == 0 || got.chars[0] == U' ');
    return;
  }
  Check(got.chars[0] == glyph && got.width == 1);
  Check(IndexOf(got.fg) == dm::AnsiOfPcColor(colors >= 16 ? fg : fg & 7));
  if (colors < 16) Check(static_cast<bool>(got.attrs.bold) == ((fg & 8) != 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static constexpr int kRows[4] = {25, 43, 50, 25};
  const int rows = kRows[(data[0] >> 5) & 3u];
  const dm::TerminalFacts facts = Facts(data[0], rows);
  dm::FrameEncoder encoder(facts);
  VTerm* vt = vterm_new(rows, dm::kColumns);
  vterm_set_utf8(vt, 1);
  VTermScreen* screen = vterm_obtain_screen(vt);
  // The cursor's visibility as the emulator keeps it.
  static bool cursorShown = true;
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks c{};
    c.settermprop = [](VTermProp prop, VTermValue* value, void*) -> int {
      if (prop == VTERM_PROP_CURSORVISIBLE) cursorShown = value->boolean != 0;
      return 1;
    };
    return c;
  }();
  vterm_screen_set_callbacks(screen, &callbacks, nullptr);
  vterm_screen_reset(screen, 1);
  cursorShown = true;

  static dm::VideoMemory video;
  video = dm::VideoMemory{};
  video.rows = rows;
  size_t i = 1;
  while (i < size) {
    const size_t changes = data[i++];
    if (changes == 255) {
      // The too-small notice: its line on a cleared screen; the next frame
      // must repaint all.
      const std::string notice = "Terminal too small";
      const std::string bytes = encoder.TextFrame({{1, 2, notice}});
      vterm_input_write(vt, bytes.data(), bytes.size());
      for (int c = 0; c < dm::kColumns; c++) {
        VTermScreenCell got;
        Check(vterm_screen_get_cell(screen, VTermPos{1, c}, &got) == 1);
        const bool inLine = c >= 2 && c < 2 + static_cast<int>(notice.size());
        Check(got.chars[0] ==
                  (inLine ? static_cast<uint32_t>(notice[static_cast<size_t>(c - 2)]) : 0u) ||
              (!inLine && got.chars[0] == U' '));
      }
      Check(!cursorShown);
      continue;
    }
    for (size_t k = 0; k < changes && i + 3 < size; k++, i += 4) {
      const size_t index =
          static_cast<size_t>(data[i] | (data[i + 1] << 8)) % (rows * dm::kColumns);
      video.cells[index] = dm::MakeCell(data[i + 2], data[i + 3]);
    }
    if (i + 2 >= size) break;
    const int row = data[i] % rows, col = data[i + 1] % dm::kColumns;
    const bool visible = (data[i + 2] & 1u) != 0;
    i += 3;
    const std::string bytes = encoder.Frame(video, rows, row, col, visible);
    vterm_input_write(vt, bytes.data(), bytes.size());
    for (int r = 0; r < rows; r++) {
      for (int c = 0; c < dm::kColumns; c++) CheckCell(screen, video, facts.colors, r, c);
    }
    Check(cursorShown == visible);
    if (visible) {
      VTermPos pos;
      vterm_state_get_cursorpos(vterm_obtain_state(vt), &pos);
      Check(pos.row == row && pos.col == col);
    }
  }
  vterm_free(vt);
  return 0;
}
