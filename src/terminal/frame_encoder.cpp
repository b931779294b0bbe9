// The frame encoder: what the terminal shows (cells, pen, cursor) and the
// shortest plain way to bring it to the next frame.
#include "terminal/frame_encoder.h"

#include <algorithm>
#include <utility>

#include "text/cp437.h"

namespace dm {
namespace {

// Rough brightness of the PC colours, for terminals without colour.
constexpr std::array<int, 16> kBrightness = {0, 1, 3, 4, 2, 3, 4, 6, 5, 6, 8, 9, 7, 8, 10, 11};
// Unchanged cells re-sent at most to bridge a gap: a move is never longer.
constexpr int kMaxGap = 8;
// What an erase (el, ech, ed) is taken to cost beyond its own bytes: it
// leaves the cursor where it began, so the next cell needs a move on.
constexpr int kMoveOn = 5;

// The place of the cell at 0-based (row, col) in video memory and in sent_.
constexpr size_t CellIndex(int row, int col) { return static_cast<size_t>(row * kColumns + col); }

}  // namespace

FrameEncoder::FrameEncoder(TerminalFacts facts) { SetFacts(std::move(facts)); }

void FrameEncoder::SetFacts(TerminalFacts facts) {
  facts_ = std::move(facts);
  for (int b = 0; b < 256; b++) {
    const auto byte = static_cast<uint8_t>(b);
    Glyph& g = glyphs_[static_cast<size_t>(b)];
    g = {};
    if (facts_.utf8) {
      const char32_t cp = Cp437ToUnicode(byte);
      if (!facts_.narrow || facts_.narrow(cp)) {
        AppendUtf8(g.bytes, cp);
        continue;
      }
    } else if (const char line = Cp437LineDrawing(byte); line != 0 && !facts_.smacs.empty()) {
      // The terminal's own character for the line-drawing one, from acsc.
      for (size_t i = 0; i + 1 < facts_.acsc.size(); i += 2) {
        if (facts_.acsc[i] != line) continue;
        g.bytes = std::string(1, facts_.acsc[i + 1]);
        g.acs = true;
        break;
      }
      if (g.acs) continue;
    }
    g.bytes = std::string(1, Cp437Ascii(byte));
  }
  Invalidate();
}

void FrameEncoder::Invalidate() {
  repaint_ = true;
  state_ = {};
  cursorShown_ = -1;
}

FrameEncoder::Pen FrameEncoder::PenFor(uint8_t attr) const {
  const int fg = attr & 15;
  const int bg = attr >> 4;  // bit 7 is a bright background, never blink
  Pen pen;
  if (facts_.colors == 0) {
    pen.bold = (fg & 8) != 0;
    pen.reverse = kBrightness[static_cast<size_t>(bg)] > kBrightness[static_cast<size_t>(fg)];
    return pen;
  }
  if (facts_.colors >= 16) {
    pen.fg = AnsiOfPcColor(fg);
    pen.bg = AnsiOfPcColor(bg);
  } else {
    // Eight colours: bright is bold, a bright background its dark twin.
    pen.fg = AnsiOfPcColor(fg & 7);
    pen.bg = AnsiOfPcColor(bg & 7);
    pen.bold = (fg & 8) != 0;
  }
  return pen;
}

namespace {

void AddParam(std::string& params, const std::string& p) {
  if (!params.empty()) params += ';';
  params += p;
}

}  // namespace

int AnsiOfPcColor(int pc) {
  static constexpr std::array<int, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsi[static_cast<size_t>(pc & 7)] + (pc & 8);
}

std::string SgrColor(int color, bool background, TerminalFacts::Bright bright) {
  if (color < 0) return background ? "49" : "39";
  if (color < 8) return std::to_string((background ? 40 : 30) + color);
  if (bright == TerminalFacts::Bright::kAixterm) {
    return std::to_string((background ? 100 : 90) + color - 8);
  }
  return std::string(background ? "48;5;" : "38;5;") + std::to_string(color);
}

// One SGR for exactly what differs; a reset only when an attribute goes off.
void FrameEncoder::SetPen(std::string& out, State& s, const Pen& to) const {
  if (s.penKnown && s.pen == to) return;
  const bool reset = !s.penKnown || (s.pen.bold && !to.bold) || (s.pen.reverse && !to.reverse);
  const Pen from = reset ? Pen{} : s.pen;
  if (facts_.ansiSgr) {
    std::string params = reset ? "0" : "";
    if (to.bold && !from.bold) AddParam(params, "1");
    if (to.reverse && !from.reverse) AddParam(params, "7");
    if (to.fg != from.fg) AddParam(params, SgrColor(to.fg, false, facts_.bright));
    if (to.bg != from.bg) AddParam(params, SgrColor(to.bg, true, facts_.bright));
    out += "\x1b[" + params + "m";
  } else {
    if (reset || (to.fg < 0 && from.fg >= 0) || (to.bg < 0 && from.bg >= 0)) {
      out += facts_.sgr0;
      s.acs = -1;  // sgr0 may leave the line-drawing set too
    }
    const Pen base =
        reset || (to.fg < 0 && from.fg >= 0) || (to.bg < 0 && from.bg >= 0) ? Pen{} : from;
    if (to.bold && !base.bold) out += facts_.bold;
    if (to.reverse && !base.reverse) out += facts_.reverse;
    if (to.fg >= 0 && to.fg != base.fg && facts_.setFg) out += facts_.setFg(to.fg);
    if (to.bg >= 0 && to.bg != base.bg && facts_.setBg) out += facts_.setBg(to.bg);
  }
  s.pen = to;
  s.penKnown = true;
}

void FrameEncoder::SetAcs(std::string& out, State& s, bool on) const {
  if (facts_.utf8 || s.acs == (on ? 1 : 0)) return;
  out += on ? facts_.smacs : facts_.rmacs;
  s.acs = on ? 1 : 0;
}

void FrameEncoder::Reset(std::string& out, State& s) const {
  out += facts_.sgr0;
  s.pen = {};
  s.penKnown = true;
  s.acs = -1;
}

// Where the cursor is after a character written at (row, col): after the
// last column it waits to wrap, or stays; either way it is not relied on.
void FrameEncoder::Advance(State& s, int row, int col) const {
  if (col + 1 < facts_.termCols) {
    s.row = row;
    s.col = col + 1;
  } else {
    s.row = s.col = -1;
  }
}

bool FrameEncoder::Blank(uint16_t cell) const {
  const Glyph& g = glyphs_[CellChar(cell)];
  return facts_.colors > 0 && !g.acs && g.bytes == " ";
}

bool FrameEncoder::LooksSame(uint16_t shown, uint16_t cell) const {
  return Blank(shown) && Blank(cell) && PenFor(CellAttr(shown)).bg == PenFor(CellAttr(cell)).bg;
}

bool FrameEncoder::Shows(size_t index, uint16_t cell) const {
  const int32_t shown = sent_[index];
  return shown == cell || (shown >= 0 && LooksSame(static_cast<uint16_t>(shown), cell));
}

// A blank shows only its background: it keeps the foreground (and bold) it finds.
FrameEncoder::Pen FrameEncoder::PenOfBlank(const State& s, uint16_t cell) const {
  Pen pen = PenFor(CellAttr(cell));
  if (Blank(cell) && s.penKnown) {
    pen.fg = s.pen.fg;
    pen.bold = s.pen.bold;
  }
  return pen;
}

void FrameEncoder::PutCell(std::string& out, State& s, uint16_t cell, int row, int col) const {
  const Glyph& g = glyphs_[CellChar(cell)];
  SetPen(out, s, PenOfBlank(s, cell));
  SetAcs(out, s, g.acs);
  out += g.bytes;
  Advance(s, row, col);
}

void FrameEncoder::MoveTo(std::string& out, State& s, int row, int col) const {
  if (s.row == row && s.col == col) return;
  std::string move = facts_.moveTo ? facts_.moveTo(row, col) : std::string();
  if (s.row == row && s.col >= 0 && s.col < col && facts_.moveRight) {
    std::string right = facts_.moveRight(col - s.col);
    if (!right.empty() && right.size() < move.size()) move = std::move(right);
  }
  out += move;
  s.row = row;
  s.col = col;
}

void FrameEncoder::HideCursor(std::string& out) {
  if (cursorShown_ == 0) return;
  out += facts_.civis;
  cursorShown_ = 0;
}

bool FrameEncoder::CanInsert() const {
  return !facts_.insertChar.empty() || (!facts_.enterInsert.empty() && !facts_.exitInsert.empty());
}

// The corner cell (row, col) written one cell early, then the cell before it
// inserted in front: that pushes it into the last column without a wrap.
void FrameEncoder::PutCornerByInsert(std::string& out, const VideoMemory& video, int row, int col) {
  const size_t corner = CellIndex(row, col);
  const uint16_t before = video.cells[corner - 1];
  MoveTo(out, state_, row, col - 1);
  PutCell(out, state_, video.cells[corner], row, col - 1);
  MoveTo(out, state_, row, col - 1);
  if (!facts_.insertChar.empty()) {
    out += facts_.insertChar;
    PutCell(out, state_, before, row, col - 1);
  } else {
    out += facts_.enterInsert;
    PutCell(out, state_, before, row, col - 1);
    out += facts_.exitInsert;
  }
  sent_[corner - 1] = before;
  sent_[corner] = video.cells[corner];
}

// Erases a run of blanks of one background from (row, col) with el or ech
// when that is shorter than sending them. Returns the cells it covered, 0
// when it did nothing.
int FrameEncoder::Erase(std::string& out, const VideoMemory& video, int row, int col, int width) {
  const uint16_t first = video.cells[CellIndex(row, col)];
  if (!facts_.eraseInPen || !Blank(first)) return 0;
  const int bg = PenFor(CellAttr(first)).bg;
  int run = 0, changed = 0;
  for (int c = col; c < width; c++) {
    const size_t index = CellIndex(row, c);
    const uint16_t cell = video.cells[index];
    if (!Blank(cell) || PenFor(CellAttr(cell)).bg != bg) break;
    run++;
    if (!Shows(index, cell)) changed++;
  }
  // el also clears what lies right of our columns: only where there is nothing.
  std::string erase;
  if (col + run == width && width == facts_.termCols && !facts_.clearToEnd.empty()) {
    erase = facts_.clearToEnd;
  } else if (facts_.eraseChars && run > 1) {
    erase = facts_.eraseChars(run);
  }
  if (erase.empty() || changed <= static_cast<int>(erase.size()) + kMoveOn) return 0;
  MoveTo(out, state_, row, col);
  SetPen(out, state_, PenOfBlank(state_, first));
  out += erase;
  for (int c = col; c < col + run; c++) sent_[CellIndex(row, c)] = video.cells[CellIndex(row, c)];
  return run;
}

// Where the blanks of one background begin that fill the screen to its
// bottom-right corner (an index), or -1 when ed cannot clear them: the
// screen ends where the terminal does, so ed paints nothing of the margins.
int FrameEncoder::BlankTail(const VideoMemory& video, int height, int width) const {
  if (!facts_.eraseInPen || facts_.clearToBottom.empty() || height != facts_.termRows ||
      width != facts_.termCols || height == 0 || width == 0) {
    return -1;
  }
  const uint16_t last = video.cells[CellIndex(height - 1, width - 1)];
  if (!Blank(last)) return -1;
  const int bg = PenFor(CellAttr(last)).bg;
  int from = height * kColumns;
  for (int row = height - 1; row >= 0; row--) {
    for (int col = width - 1; col >= 0; col--) {
      const uint16_t cell = video.cells[CellIndex(row, col)];
      if (!Blank(cell) || PenFor(CellAttr(cell)).bg != bg) return from;
      from = row * kColumns + col;
    }
  }
  return from;
}

// Clears from the index `from` to the end of the screen with ed when that is
// shorter than sending the blanks that changed there.
bool FrameEncoder::EraseTail(std::string& out, const VideoMemory& video, int from, int height,
                             int width) {
  int changed = 0;
  const size_t end = CellIndex(height, 0);
  for (size_t i = static_cast<size_t>(from); i < end; i++) {
    if (static_cast<int>(i % kColumns) < width && !Shows(i, video.cells[i])) changed++;
  }
  if (changed <= static_cast<int>(facts_.clearToBottom.size()) + kMoveOn) return false;
  MoveTo(out, state_, from / kColumns, from % kColumns);
  SetPen(out, state_, PenOfBlank(state_, video.cells[static_cast<size_t>(from)]));
  out += facts_.clearToBottom;
  for (size_t i = static_cast<size_t>(from); i < end; i++) sent_[i] = video.cells[i];
  return true;
}

// Sends the changed cell at (row, col) by the shorter of two ways: a move
// to it, or re-sending the unchanged cells of a short gap before it on the
// same row (counting the pen changes either way needs).
void FrameEncoder::SendCell(std::string& out, uint16_t cell, int row, int col) {
  std::string viaMove;
  State moved = state_;
  MoveTo(viaMove, moved, row, col);
  PutCell(viaMove, moved, cell, row, col);
  const bool gap =
      state_.row == row && state_.col >= 0 && state_.col < col && col - state_.col <= kMaxGap;
  if (gap) {
    std::string viaGap;
    State bridged = state_;
    for (int c = state_.col; c < col; c++) {
      PutCell(viaGap, bridged, static_cast<uint16_t>(sent_[CellIndex(row, c)]), row, c);
    }
    PutCell(viaGap, bridged, cell, row, col);
    if (viaGap.size() < viaMove.size()) {
      out += viaGap;
      state_ = bridged;
      return;
    }
  }
  out += viaMove;
  state_ = moved;
}

// Forgets the screen: the pen reset, the terminal cleared, nothing sent.
void FrameEncoder::Repaint(std::string& out) {
  Reset(out, state_);
  out += facts_.clearScreen;  // in the terminal's own colours: the margins keep them
  state_.row = state_.col = 0;
  sent_.fill(-1);
  repaint_ = false;
}

// Every cell the terminal does not show yet, row by row; the corner (and the
// cell before it when the corner goes in from there) left to the caller.
void FrameEncoder::SendChangedCells(std::string& out, const VideoMemory& video, int height,
                                    int width, bool skipCorner, bool cornerDue) {
  const int tail = BlankTail(video, height, width);
  bool tailTried = false;
  for (int row = 0; row < height; row++) {
    for (int col = 0; col < width; col++) {
      const size_t index = CellIndex(row, col);
      const uint16_t cell = video.cells[index];
      if (Shows(index, cell)) {
        sent_[index] = cell;  // a blank of the same background stands for it
        continue;
      }
      if (skipCorner && row == height - 1 && col >= width - (cornerDue ? 2 : 1)) continue;
      // The first changed cell inside the blank tail: perhaps one ed for all of it.
      if (tail >= 0 && static_cast<int>(index) >= tail && !tailTried) {
        tailTried = true;
        if (EraseTail(out, video, static_cast<int>(index), height, width)) return;
      }
      if (const int erased = Erase(out, video, row, col, width); erased > 0) {
        col += erased - 1;
        continue;
      }
      SendCell(out, cell, row, col);
      sent_[index] = cell;
    }
  }
}

std::string FrameEncoder::Frame(const VideoMemory& video, int rows, int cursorRow, int cursorCol,
                                bool cursorVisible) {
  std::string out;
  if (!cursorVisible) HideCursor(out);
  if (repaint_) Repaint(out);
  const int height = std::min({rows, kMaxRows, facts_.termRows});
  const int width = std::min(kColumns, facts_.termCols);
  // Writing the bottom-right cell would scroll a terminal that wraps at once:
  // it is put in from the cell before it, when the terminal can insert.
  const bool skipCorner = facts_.autoMargins && !facts_.wrapPending && height == facts_.termRows &&
                          width == facts_.termCols;
  bool cornerDue = false;
  if (skipCorner && width >= 2 && CanInsert()) {
    const size_t corner = CellIndex(height - 1, width - 1);
    cornerDue = !Shows(corner, video.cells[corner]);
  }
  SendChangedCells(out, video, height, width, skipCorner, cornerDue);
  if (cornerDue) PutCornerByInsert(out, video, height - 1, width - 1);
  if (cursorVisible) {
    const int row = std::clamp(cursorRow, 0, std::max(0, std::min(rows, facts_.termRows) - 1));
    const int col = std::clamp(cursorCol, 0, std::max(0, width - 1));
    MoveTo(out, state_, row, col);
    if (cursorShown_ != 1) out += facts_.cnorm;
    cursorShown_ = 1;
  }
  return out;
}

std::string FrameEncoder::TextFrame(const std::vector<TextLine>& lines) {
  std::string out;
  HideCursor(out);
  Reset(out, state_);
  out += facts_.clearScreen;
  state_.row = state_.col = 0;
  for (const TextLine& line : lines) {
    if (line.row < 0 || line.row >= facts_.termRows || line.col < 0) continue;
    // As in Frame: the bottom-right cell of a terminal that wraps at once stays blank.
    const bool last = line.row == facts_.termRows - 1 && facts_.autoMargins && !facts_.wrapPending;
    const int room = facts_.termCols - line.col - (last ? 1 : 0);
    if (room <= 0) continue;
    MoveTo(out, state_, line.row, line.col);
    SetAcs(out, state_, false);
    const std::string text = line.text.substr(0, static_cast<size_t>(room));
    out += text;
    Advance(state_, line.row, line.col + static_cast<int>(text.size()) - 1);
  }
  repaint_ = true;
  return out;
}

}  // namespace dm
