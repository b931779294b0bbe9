// The bytes of one terminal frame: turns the cells of video memory into the
// cursor moves, SGR sequences and glyphs a terminal needs to show them. It
// remembers what it last sent (the cells, the pen, the cursor), so a frame
// carries only the cells that changed and never ends in a reset. Pure: the
// terminal's facts come in as data (strings, and callbacks that format the
// parameterised capabilities), the bytes go out as a string.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "screen/video_memory.h"

namespace dm {

// What the encoder needs to know about the terminal.
struct TerminalFacts {
  enum class Bright { kNone, kAixterm, kIndexed };  // how colours 8-15 are sent

  int colors = 0;                        // 0 (monochrome: bold and reverse), 8, 16 or more
  bool ansiSgr = false;                  // SGR is the ANSI form: one combined CSI ... m per change
  Bright bright = Bright::kNone;         // with ansiSgr: 90-97/100-107 or 38;5;n/48;5;n
  bool utf8 = true;                      // glyphs as UTF-8; else the line-drawing set and ASCII
  std::function<bool(char32_t)> narrow;  // a glyph takes one column (else ASCII); empty: all do
  bool autoMargins = false;              // am: writing the last column wraps
  bool wrapPending = false;              // xenl: ... only with the next character
  bool eraseInPen = false;               // bce: erasing fills with the pen's background
  int termRows = 25, termCols = 80;      // the terminal's size

  std::function<std::string(int row, int col)> moveTo;  // cup, 0-based
  std::function<std::string(int n)> moveRight;          // cuf, or empty
  std::function<std::string(int n)> eraseChars;         // ech, or empty
  std::function<std::string(int color)> setFg, setBg;   // setaf/setab, when !ansiSgr
  std::string clearToEnd;                               // el, or empty
  std::string clearToBottom;                            // ed, or empty
  std::string clearScreen, sgr0, bold, reverse, smacs, rmacs, civis, cnorm;
  std::string acsc;  // pairs of line-drawing character and what the terminal sends for it
  // Inserting a character (ich1, or ich with 1), else insert mode (smir/rmir):
  // how the bottom-right cell is drawn where writing it would scroll.
  std::string insertChar, enterInsert, exitInsert;
};

// The ANSI colour (0..15) of PC colour pc (0..15): the colour of the same
// name, the bright half kept (PC 1 blue is ANSI 4, PC 4 red ANSI 1).
int AnsiOfPcColor(int pc);
// The SGR parameter that sets ANSI colour `color` (-1: the terminal's
// default) as the foreground or the background, colours 8-15 as `bright` says.
std::string SgrColor(int color, bool background, TerminalFacts::Bright bright);

// A line of ASCII text at 0-based (row, col), for TextFrame.
struct TextLine {
  int row = 0, col = 0;
  std::string text;
};

class FrameEncoder {
 public:
  explicit FrameEncoder(TerminalFacts facts);

  // The terminal's facts changed (a resize): the next frame repaints all.
  void SetFacts(TerminalFacts facts);
  // Forgets what the terminal shows: the next frame clears and sends all cells.
  void Invalidate();

  // The bytes that bring the terminal from what was sent to `video`'s first
  // `rows` rows, with the cursor at 0-based (row, col) when visible.
  std::string Frame(const VideoMemory& video, int rows, int cursorRow, int cursorCol,
                    bool cursorVisible);
  // A frame of ASCII lines on a cleared screen in the terminal's own colours
  // (whatever the program's are, they may hide the text), cursor hidden: the
  // too-small notice. The next Frame repaints all.
  std::string TextFrame(const std::vector<TextLine>& lines);

 private:
  struct Pen {
    int fg = -1, bg = -1;  // terminal colour numbers, -1 the terminal's default
    bool bold = false, reverse = false;
    bool operator==(const Pen&) const = default;
  };
  struct Glyph {
    std::string bytes;
    bool acs = false;
  };

  // What the terminal is in: pen, line-drawing set, cursor.
  struct State {
    Pen pen;
    bool penKnown = false;
    int acs = -1;            // line-drawing set on (1), off (0), not known (-1)
    int row = -1, col = -1;  // the cursor, -1 not known
  };

  Pen PenFor(uint8_t attr) const;
  // A cell that shows nothing but its background (in colour).
  bool Blank(uint16_t cell) const;
  // The two cells look the same on the terminal: blanks of one background.
  bool LooksSame(uint16_t shown, uint16_t cell) const;
  // The terminal shows `cell` at sent_[index] already (the same, or looking the same).
  bool Shows(size_t index, uint16_t cell) const;
  void SetPen(std::string& out, State& s, const Pen& to) const;
  void SetAcs(std::string& out, State& s, bool on) const;
  void PutCell(std::string& out, State& s, uint16_t cell, int row, int col) const;
  Pen PenOfBlank(const State& s, uint16_t cell) const;
  int Erase(std::string& out, const VideoMemory& video, int row, int col, int width);
  int BlankTail(const VideoMemory& video, int height, int width) const;
  bool EraseTail(std::string& out, const VideoMemory& video, int from, int height, int width);
  void SendChangedCells(std::string& out, const VideoMemory& video, int height, int width,
                        bool skipCorner, bool cornerDue);
  void Advance(State& s, int row, int col) const;
  void MoveTo(std::string& out, State& s, int row, int col) const;
  void Reset(std::string& out, State& s) const;
  void HideCursor(std::string& out);
  void SendCell(std::string& out, uint16_t cell, int row, int col);
  void Repaint(std::string& out);
  bool CanInsert() const;
  void PutCornerByInsert(std::string& out, const VideoMemory& video, int row, int col);

  TerminalFacts facts_;
  std::array<Glyph, 256> glyphs_;
  std::array<int32_t, kCellCount> sent_{};  // the cell shown, -1 not known
  State state_;
  int cursorShown_ = -1;  // visibility last sent, -1 not known
  bool repaint_ = true;
};

}  // namespace dm
