#include "terminal/frame_encoder.h"

#include <gtest/gtest.h>

#include <string>

#include "support/xterm_facts.h"

namespace dm {
namespace {

using testing::Cup;
using testing::Xterm;

constexpr uint8_t kGreyOnBlue = 0x17;

// A screen of dots: blanks have rules of their own (see below).
VideoMemory Filled(uint8_t attr) {
  VideoMemory v;
  v.cells.fill(MakeCell('.', attr));
  return v;
}

// The encoder after its first (full) frame of `v`, cursor hidden.
FrameEncoder Primed(const TerminalFacts& facts, const VideoMemory& v) {
  FrameEncoder e(facts);
  e.Frame(v, 25, 0, 0, false);
  return e;
}

TEST(FrameEncoderTest, FirstFrameClearsAndSendsEveryCell) {
  FrameEncoder e(Xterm());
  VideoMemory v = Filled(kGreyOnBlue);
  const std::string frame = e.Frame(v, 25, 0, 0, false);
  const std::string start = "\x1b[?25l\x1b[m\x1b[H\x1b[2J\x1b[37;44m";
  ASSERT_EQ(frame.substr(0, start.size()), start);
  // 2000 dots, one move per row after the first (the last column leaves
  // the cursor waiting to wrap), and nothing after the last cell.
  size_t moves = 0;
  for (int row = 1; row < 25; row++) moves += Cup(row, 0).size();
  EXPECT_EQ(frame.size(), start.size() + 2000 + moves);
  EXPECT_EQ(frame.back(), '.');
}

TEST(FrameEncoderTest, UnchangedFrameCostsNothingOrOnlyTheCursor) {
  VideoMemory v = Filled(kGreyOnBlue);
  FrameEncoder e = Primed(Xterm(), v);
  EXPECT_EQ(e.Frame(v, 25, 0, 0, false), "");
  EXPECT_EQ(e.Frame(v, 25, 4, 9, true), "\x1b[5;10H\x1b[?25h");
  EXPECT_EQ(e.Frame(v, 25, 4, 9, true), "");
  EXPECT_EQ(e.Frame(v, 25, 4, 9, false), "\x1b[?25l");
}

TEST(FrameEncoderTest, ChangedCellCostsAMoveThePenAndTheGlyph) {
  VideoMemory v = Filled(kGreyOnBlue);
  FrameEncoder e = Primed(Xterm(), v);
  v.at(4, 41) = MakeCell(0x1E, 0x1F);  // a white triangle
  EXPECT_EQ(e.Frame(v, 25, 0, 0, false), "\x1b[4;41H\x1b[97m\xe2\x96\xb2");
  // Both colours change: one SGR with both, bright background as 100-107.
  v.at(10, 1) = MakeCell('A', 0xC1);
  EXPECT_EQ(e.Frame(v, 25, 0, 0, false), "\x1b[10;1H\x1b[34;101mA");
}

TEST(FrameEncoderTest, RunsShareOneMoveAndShortGapsAreResent) {
  VideoMemory v = Filled(kGreyOnBlue);
  FrameEncoder e = Primed(Xterm(), v);
  for (int col = 10; col <= 13; col++) v.at(3, col) = MakeCell('x', kGreyOnBlue);
  v.at(3, 15) = MakeCell('y', kGreyOnBlue);  // one unchanged cell between: resent
  v.at(3, 40) = MakeCell('z', kGreyOnBlue);  // far: a move to the right
  EXPECT_EQ(e.Frame(v, 25, 0, 0, false), "\x1b[3;10Hxxxx.y\x1b[24Cz");
}

TEST(FrameEncoderTest, BlanksShowOnlyTheirBackground) {
  VideoMemory v = Filled(kGreyOnBlue);
  for (int col = 1; col <= 80; col++) v.at(5, col) = MakeCell(' ', kGreyOnBlue);
  FrameEncoder e = Primed(Xterm(), v);
  // Blue on blue looks the same as grey on blue: nothing to send.
  for (int col = 1; col <= 80; col++) v.at(5, col) = MakeCell(' ', 0x11);
  EXPECT_EQ(e.Frame(v, 25, 0, 0, false), "");
  // A blank of another background keeps the pen's foreground.
  v.at(5, 1) = MakeCell('a', 0x1F);
  v.at(5, 2) = MakeCell(' ', 0x4F);
  v.at(5, 3) = MakeCell('b', 0x4F);
  EXPECT_EQ(e.Frame(v, 25, 0, 0, false), "\x1b[5;1H\x1b[97ma\x1b[41m b");
  // Not on a terminal without colours, where a blank may be reversed.
  TerminalFacts mono = Xterm();
  mono.colors = 0;
  VideoMemory m = Filled(0x07);
  m.at(1, 1) = MakeCell(' ', 0x07);
  FrameEncoder plain = Primed(mono, m);
  m.at(1, 1) = MakeCell(' ', 0x70);
  EXPECT_EQ(plain.Frame(m, 25, 0, 0, false), "\x1b[1;1H\x1b[7m ");
}

TEST(FrameEncoderTest, AnIsolatedBlankWhoseOnlyChangeIsItsBackgroundIsSent) {
  VideoMemory v = Filled(kGreyOnBlue);
  v.at(12, 40) = MakeCell(' ', kGreyOnBlue);
  FrameEncoder e = Primed(Xterm(), v);
  v.at(12, 40) = MakeCell(' ', 0x47);  // grey on red: no neighbour changes with it
  EXPECT_EQ(e.Frame(v, 25, 0, 0, false), "\x1b[12;40H\x1b[41m ");
  v.at(12, 40) = MakeCell(' ', 0x17);  // back to blue
  EXPECT_EQ(e.Frame(v, 25, 0, 0, false), "\x1b[12;40H\x1b[44m ");
}

TEST(FrameEncoderTest, LongRunsOfBlanksAreErased) {
  VideoMemory v = Filled(kGreyOnBlue);
  FrameEncoder e = Primed(Xterm(), v);
  for (int col = 11; col <= 80; col++) v.at(2, col) = MakeCell(' ', 0x40);  // to the end
  for (int col = 1; col <= 30; col++) v.at(3, col) = MakeCell(' ', 0x40);   // inside the row
  for (int col = 1; col <= 3; col++) v.at(4, col) = MakeCell(' ', 0x40);    // too short
  EXPECT_EQ(e.Frame(v, 25, 0, 0, false), "\x1b[2;11H\x1b[41m\x1b[K\x1b[3;1H\x1b[30X\x1b[4;1H   ");
  // Without a background-filling erase every blank is sent.
  TerminalFacts f = Xterm();
  f.eraseInPen = false;
  FrameEncoder plain = Primed(f, Filled(kGreyOnBlue));
  EXPECT_EQ(plain.Frame(v, 25, 0, 0, false).size(), 7 + 5 + 70 + 6 + 30 + 6 + 3);
}

TEST(FrameEncoderTest, AnEraseEndsWhereTheBackgroundChanges) {
  VideoMemory v = Filled(kGreyOnBlue);
  FrameEncoder e = Primed(Xterm(), v);
  for (int col = 1; col <= 30; col++) v.at(2, col) = MakeCell(' ', 0x40);   // red
  for (int col = 31; col <= 80; col++) v.at(2, col) = MakeCell(' ', 0x20);  // green
  EXPECT_EQ(e.Frame(v, 25, 0, 0, false), "\x1b[2;1H\x1b[41m\x1b[30X\x1b[30C\x1b[42m\x1b[K");
}

TEST(FrameEncoderTest, TheClearToTheEndIsOfTheLastBackgroundOnly) {
  VideoMemory v = Filled(kGreyOnBlue);
  FrameEncoder e = Primed(Xterm(), v);
  for (int row = 1; row <= 25; row++) {
    for (int col = 1; col <= 80; col++) v.at(row, col) = MakeCell(' ', row <= 12 ? 0x20 : 0x40);
  }
  // Green rows each cleared to their end, then one clear of the red ones.
  std::string expected = "\x1b[1;1H\x1b[42m\x1b[K";
  for (int row = 1; row < 12; row++) expected += Cup(row, 0) + "\x1b[K";
  expected += "\x1b[13;1H\x1b[41m\x1b[J";
  EXPECT_EQ(e.Frame(v, 25, 0, 0, false), expected);
}

TEST(FrameEncoderTest, BlanksToTheEndOfTheScreenAreOneClear) {
  VideoMemory v = Filled(kGreyOnBlue);
  FrameEncoder e = Primed(Xterm(), v);
  for (auto& cell : v.cells) cell = MakeCell(' ', 0x20);
  v.at(1, 1) = MakeCell('E', 0x27);
  v.at(1, 2) = MakeCell(':', 0x27);
  EXPECT_EQ(e.Frame(v, 25, 0, 2, true), "\x1b[1;1H\x1b[42mE:\x1b[J\x1b[?25h");
  // Below a taller terminal's last row of ours ed would paint the margin.
  TerminalFacts tall = Xterm();
  tall.termRows = 30;
  FrameEncoder t = Primed(tall, Filled(kGreyOnBlue));
  const std::string frame = t.Frame(v, 25, 0, 2, true);
  EXPECT_EQ(frame.find("\x1b[J"), std::string::npos);
  EXPECT_NE(frame.find("\x1b[K"), std::string::npos);
}

TEST(FrameEncoderTest, PenIsCarriedFromFrameToFrame) {
  VideoMemory v = Filled(kGreyOnBlue);
  FrameEncoder e = Primed(Xterm(), v);
  v.at(2, 2) = MakeCell('a', 0x4E);  // yellow on red
  EXPECT_EQ(e.Frame(v, 25, 0, 0, false), "\x1b[2;2H\x1b[93;41ma");
  v.at(2, 3) = MakeCell('b', 0x4E);  // same pen, the cursor is there
  EXPECT_EQ(e.Frame(v, 25, 0, 0, false), "b");
  v.at(2, 4) = MakeCell('c', 0x4F);  // only the foreground differs
  EXPECT_EQ(e.Frame(v, 25, 0, 0, false), "\x1b[97mc");
  e.Invalidate();  // a repaint starts from a reset pen
  EXPECT_EQ(e.Frame(v, 25, 0, 0, false).substr(0, 24), "\x1b[?25l\x1b[m\x1b[H\x1b[2J\x1b[37;44m");
}

TEST(FrameEncoderTest, EightColoursShowBrightAsBoldAndDarkTwins) {
  TerminalFacts f = Xterm();
  f.colors = 8;
  f.bright = TerminalFacts::Bright::kNone;
  VideoMemory v = Filled(kGreyOnBlue);
  FrameEncoder e = Primed(f, v);
  v.at(1, 1) = MakeCell('a', 0x9E);  // yellow on bright blue
  EXPECT_EQ(e.Frame(v, 25, 0, 0, false), "\x1b[1;1H\x1b[1;33ma");
  v.at(1, 2) = MakeCell('b', 0x16);  // brown on blue: bold goes off by a reset
  EXPECT_EQ(e.Frame(v, 25, 0, 0, false), "\x1b[0;33;44mb");
}

TEST(FrameEncoderTest, SixteenColoursOrMoreShowBrightAsColoursOfTheirOwn) {
  TerminalFacts f = Xterm();
  f.colors = 16;
  VideoMemory v = Filled(kGreyOnBlue);
  v.at(1, 1) = MakeCell('a', 0x9E);  // yellow on bright blue
  FrameEncoder e = Primed(f, Filled(kGreyOnBlue));
  EXPECT_EQ(e.Frame(v, 25, 0, 0, false), "\x1b[1;1H\x1b[93;104ma");
  // Where bright colours go by their number.
  f.colors = 256;
  f.bright = TerminalFacts::Bright::kIndexed;
  FrameEncoder indexed = Primed(f, Filled(kGreyOnBlue));
  EXPECT_EQ(indexed.Frame(v, 25, 0, 0, false), "\x1b[1;1H\x1b[38;5;11;48;5;12ma");
}

TEST(FrameEncoderTest, NewFactsRepaintTheWholeScreen) {
  VideoMemory v = Filled(kGreyOnBlue);
  FrameEncoder e = Primed(Xterm(), v);
  TerminalFacts wider = Xterm();
  wider.termCols = 100;
  e.SetFacts(wider);  // a resize
  const std::string start = "\x1b[?25l\x1b[m\x1b[H\x1b[2J\x1b[37;44m";
  EXPECT_EQ(e.Frame(v, 25, 0, 0, false).substr(0, start.size()), start);
}

// A monochrome terminal that takes its own strings, not the combined ANSI SGR.
TerminalFacts MonochromeOwnStrings() {
  TerminalFacts f = Xterm();
  f.colors = 0;
  f.ansiSgr = false;
  f.sgr0 = "<0>";
  f.bold = "<B>";
  f.reverse = "<R>";
  return f;
}

TEST(FrameEncoderTest, MonochromeTurnsReverseOffWhenOnlyReverseChanges) {
  const TerminalFacts f = MonochromeOwnStrings();
  VideoMemory v = Filled(kGreyOnBlue);
  FrameEncoder e = Primed(f, v);
  v.at(1, 1) = MakeCell('a', 0x71);  // blue on grey: dark on light, reversed
  EXPECT_EQ(e.Frame(v, 25, 0, 0, false), "\x1b[1;1H<R>a");
  v.at(1, 2) = MakeCell('b', 0x17);  // grey on blue: the same boldness, not reversed
  EXPECT_EQ(e.Frame(v, 25, 0, 0, false), "<0>b");
  v.at(1, 3) = MakeCell('c', 0x7F);  // white on grey: bold, not reversed
  v.at(1, 4) = MakeCell('d', 0xF1);  // blue on white: reversed, not bold
  EXPECT_EQ(e.Frame(v, 25, 0, 0, false), "<B>c<0><R>d");
}

TEST(FrameEncoderTest, MonochromeReversesOnlyCellsDarkerThanTheirBackground) {
  const TerminalFacts f = MonochromeOwnStrings();
  // Whether the cell drawn in attribute `attr` on a screen of dots in
  // another attribute is sent reversed.
  const auto reversed = [&](int fg, int bg) {
    const uint8_t attr = static_cast<uint8_t>(bg << 4 | fg);
    const uint8_t other = attr == 0x07 ? 0x70 : 0x07;  // light on dark: never reversed
    VideoMemory v = Filled(other);
    FrameEncoder e = Primed(f, v);
    v.at(1, 1) = MakeCell('a', attr);
    return e.Frame(v, 25, 0, 0, false).find("<R>") != std::string::npos;
  };
  for (int fg = 0; fg < 16; fg++) {
    for (int bg = 0; bg < 16; bg++) {
      SCOPED_TRACE(std::to_string(fg) + " on " + std::to_string(bg));
      // One colour on itself, or colours of equal brightness: the plain pen.
      if (fg == bg) {
        EXPECT_FALSE(reversed(fg, bg));
      }
      // Of a pair and its swap at most one is the reversed one.
      EXPECT_FALSE(reversed(fg, bg) && reversed(bg, fg));
    }
  }
  const struct {
    int fg, bg;
    bool reversed;
  } cases[] = {
      {7, 1, false},   {1, 7, true},    {15, 0, false}, {0, 15, true}, {0, 7, true},
      {14, 4, false},  {4, 14, true},   {8, 0, false},  {0, 8, true},  {2, 5, false},
      {5, 2, false},   {3, 6, false},   {6, 3, false},  {7, 9, false}, {9, 7, false},
      {10, 13, false}, {13, 10, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(reversed(c.fg, c.bg), c.reversed) << c.fg << " on " << c.bg;
  }
}

TEST(FrameEncoderTest, NonAnsiTerminalUsesItsOwnSequences) {
  TerminalFacts f = Xterm();
  f.ansiSgr = false;
  f.setFg = [](int n) { return "<F" + std::to_string(n) + ">"; };
  f.setBg = [](int n) { return "<B" + std::to_string(n) + ">"; };
  VideoMemory v = Filled(kGreyOnBlue);
  FrameEncoder e = Primed(f, v);
  v.at(1, 1) = MakeCell('a', 0x1C);
  EXPECT_EQ(e.Frame(v, 25, 0, 0, false), "\x1b[1;1H<F9>a");
}

TEST(FrameEncoderTest, WithoutUtf8BoxesUseTheLineDrawingSet) {
  TerminalFacts f = Xterm();
  f.utf8 = false;
  VideoMemory v = Filled(kGreyOnBlue);
  FrameEncoder e = Primed(f, v);
  v.at(1, 1) = MakeCell(0xC4, kGreyOnBlue);  // horizontal line
  v.at(1, 2) = MakeCell(0xC4, kGreyOnBlue);
  v.at(1, 3) = MakeCell(0x1E, kGreyOnBlue);  // a triangle: ASCII
  EXPECT_EQ(e.Frame(v, 25, 0, 0, false), "\x1b[1;1H\x1b(0qq\x1b(B^");
  // Without the set the lines are ASCII too.
  f.smacs.clear();
  FrameEncoder plain = Primed(f, Filled(kGreyOnBlue));
  EXPECT_EQ(plain.Frame(v, 25, 0, 0, false), "\x1b[1;1H--^");
}

TEST(FrameEncoderTest, BottomRightCellNeverScrolls) {
  TerminalFacts f = Xterm();
  VideoMemory v = Filled(kGreyOnBlue);
  v.at(25, 80) = MakeCell('#', kGreyOnBlue);
  // Wrapping only with the next character: the cell is written.
  FrameEncoder e = Primed(f, Filled(kGreyOnBlue));
  EXPECT_EQ(e.Frame(v, 25, 0, 0, false), "\x1b[25;80H#");
  // Wrapping at once: it is left alone, and so in every later frame.
  f.wrapPending = false;
  FrameEncoder old = Primed(f, Filled(kGreyOnBlue));
  EXPECT_EQ(old.Frame(v, 25, 0, 0, false), "");
  // Without automatic margins nothing wraps: the cell is written.
  f.autoMargins = false;
  FrameEncoder noWrap = Primed(f, Filled(kGreyOnBlue));
  EXPECT_EQ(noWrap.Frame(v, 25, 0, 0, false), "\x1b[25;80H#");
  f.autoMargins = true;
  // A taller terminal has no such cell in our rows.
  f.termRows = 30;
  FrameEncoder tall = Primed(f, Filled(kGreyOnBlue));
  EXPECT_EQ(tall.Frame(v, 25, 0, 0, false), "\x1b[25;80H#");
}

TEST(FrameEncoderTest, BottomRightCellIsInsertedWhereWritingItWouldScroll) {
  TerminalFacts f = Xterm();
  f.wrapPending = false;
  VideoMemory v = Filled(kGreyOnBlue);
  v.at(25, 79) = MakeCell('a', 0x1E);
  v.at(25, 80) = MakeCell('#', kGreyOnBlue);
  // Written one cell early, then the cell before it put in front of it.
  f.insertChar = "\x1b[@";
  FrameEncoder ich = Primed(f, Filled(kGreyOnBlue));
  EXPECT_EQ(ich.Frame(v, 25, 0, 0, false), "\x1b[25;79H#\x1b[25;79H\x1b[@\x1b[93ma");
  EXPECT_EQ(ich.Frame(v, 25, 0, 0, false), "");  // both cells are known to be shown
  // The cell before changes alone: it is written as any other.
  v.at(25, 79) = MakeCell('b', 0x1E);
  EXPECT_EQ(ich.Frame(v, 25, 0, 0, false), "\x1b[25;79Hb");
  // Insert mode where there is no character insert.
  f.insertChar.clear();
  f.enterInsert = "\x1b[4h";
  f.exitInsert = "\x1b[4l";
  FrameEncoder smir = Primed(f, Filled(kGreyOnBlue));
  EXPECT_EQ(smir.Frame(v, 25, 0, 0, false), "\x1b[25;79H#\x1b[25;79H\x1b[4h\x1b[93mb\x1b[4l");
}

TEST(FrameEncoderTest, NothingIsDrawnOutsideTheTerminal) {
  TerminalFacts f = Xterm();
  f.termRows = 2;
  f.termCols = 3;
  FrameEncoder e(f);
  VideoMemory v = Filled(kGreyOnBlue);
  EXPECT_EQ(e.Frame(v, 25, 0, 0, false), "\x1b[?25l\x1b[m\x1b[H\x1b[2J\x1b[37;44m...\x1b[2;1H...");
}

TEST(FrameEncoderTest, TextFrameShowsTheLinesThenTheScreenRepaints) {
  VideoMemory v = Filled(kGreyOnBlue);
  FrameEncoder e = Primed(Xterm(), v);
  EXPECT_EQ(e.TextFrame({{1, 2, "too small"}, {2, 0, "Ctrl+C"}}),
            "\x1b[m\x1b[H\x1b[2J\x1b[2;3Htoo small\x1b[3;1HCtrl+C");
  const std::string frame = e.Frame(v, 25, 0, 0, false);
  EXPECT_EQ(frame.substr(0, 18), "\x1b[m\x1b[H\x1b[2J\x1b[37;44m");
}

TEST(FrameEncoderTest, TextFrameLeavesTheBottomRightCellOfATinyTerminalThatWrapsAtOnce) {
  const struct {
    bool wrapPending;
    int row;
    std::string text, sent;
  } cases[] = {
      // On the last row of a terminal that wraps at once, one column short.
      {false, 1, "this one is 19 x 2.", "this one is 19 x 2"},
      {false, 1, "dialmap needs a terminal of 80 x 25;", "dialmap needs a te"},
      // On another row, or where the wrap waits for the next character: all of it.
      {false, 0, "this one is 19 x 2.", "this one is 19 x 2."},
      {true, 1, "this one is 19 x 2.", "this one is 19 x 2."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TerminalFacts f = Xterm();
    f.termRows = 2;
    f.termCols = 19;
    f.wrapPending = c.wrapPending;
    FrameEncoder e(f);
    // The clear leaves the cursor at the top left: no move there.
    EXPECT_EQ(e.TextFrame({{c.row, 0, c.text}}),
              "\x1b[?25l\x1b[m\x1b[H\x1b[2J" + (c.row == 0 ? "" : Cup(c.row, 0)) + c.sent);
  }
}

TEST(FrameEncoderTest, AGlyphTheTerminalShowsWideOrNotAtAllGoesAsAscii) {
  TerminalFacts f = Xterm();
  f.narrow = [](char32_t cp) { return cp != U'\u25B2'; };  // the triangle is wide here
  VideoMemory v = Filled(kGreyOnBlue);
  FrameEncoder e = Primed(f, v);
  v.at(1, 1) = MakeCell(0x1E, kGreyOnBlue);  // the triangle
  v.at(1, 2) = MakeCell(0xC4, kGreyOnBlue);  // a horizontal line, one column
  v.at(1, 3) = MakeCell(0xFF, kGreyOnBlue);  // the last of the code page, a no-break space
  EXPECT_EQ(e.Frame(v, 25, 0, 0, false), "\x1b[1;1H^\xe2\x94\x80\xc2\xa0");
}

TEST(FrameEncoderTest, LineDrawingCharactersAreTheOnesTheTerminalNamesInAcsc) {
  // Pairs of a line-drawing character and the terminal's own: here the
  // horizontal and vertical lines swap, so a pair read from its middle goes wrong.
  TerminalFacts f = Xterm();
  f.utf8 = false;
  f.acsc = "qxxq";
  VideoMemory v = Filled(kGreyOnBlue);
  FrameEncoder e = Primed(f, v);
  v.at(1, 1) = MakeCell(0xC4, kGreyOnBlue);  // horizontal line
  v.at(1, 2) = MakeCell(0xB3, kGreyOnBlue);  // vertical line
  EXPECT_EQ(e.Frame(v, 25, 0, 0, false), "\x1b[1;1H\x1b(0xq");
}

TEST(FrameEncoderTest, APenChangeSendsOnlyWhatDiffers) {
  TerminalFacts eight = Xterm();
  eight.colors = 8;
  eight.bright = TerminalFacts::Bright::kNone;
  TerminalFacts mono = Xterm();
  mono.colors = 0;
  TerminalFacts ownColours = Xterm();
  ownColours.ansiSgr = false;
  ownColours.setFg = [](int n) { return "<F" + std::to_string(n) + ">"; };
  ownColours.setBg = [](int n) { return "<B" + std::to_string(n) + ">"; };
  const struct {
    const char* what;
    TerminalFacts facts;
    uint8_t first, second;  // the attributes of two cells side by side
    char secondGlyph;
    std::string sent;  // what the second cell costs
  } cases[] = {
      // Bright yellow on blue, then on red: bold stays on.
      {"bold kept", eight, 0x1E, 0x4E, 'b', "\x1b[41mb"},
      // A blank (brown on red) keeps the bold and the yellow it finds.
      {"bold kept by a blank", eight, 0x1E, 0x46, ' ', "\x1b[41m "},
      // Blue on grey (reversed), then dark grey on grey (reversed and bold).
      {"reverse kept", mono, 0x71, 0x78, 'b', "\x1b[1mb"},
      {"reverse kept, own strings", MonochromeOwnStrings(), 0x71, 0x78, 'b', "<B>b"},
      // White on grey (bold), then dark grey on grey (bold and reversed).
      {"bold kept, own strings", MonochromeOwnStrings(), 0x7F, 0x78, 'b', "<R>b"},
      // Light red on blue, then on red: only the background.
      {"foreground kept, own strings", ownColours, 0x1C, 0x4C, 'b', "<B1>b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VideoMemory v = Filled(0x07);
    FrameEncoder e = Primed(c.facts, v);
    v.at(1, 1) = MakeCell('a', c.first);
    e.Frame(v, 25, 0, 0, false);
    v.at(1, 2) = MakeCell(static_cast<uint8_t>(c.secondGlyph), c.second);
    EXPECT_EQ(e.Frame(v, 25, 0, 0, false), c.sent);
  }
}

TEST(FrameEncoderTest, AfterAResetOfItsOwnTheLineDrawingSetIsChosenAgain) {
  // sgr0 may leave the line-drawing set as well: it is not taken to be still on.
  TerminalFacts f = MonochromeOwnStrings();
  f.utf8 = false;
  f.smacs = "<A>";
  f.rmacs = "<a>";
  VideoMemory v = Filled(0x07);
  FrameEncoder e = Primed(f, v);
  v.at(1, 1) = MakeCell(0xC4, 0x0F);  // bold
  EXPECT_EQ(e.Frame(v, 25, 0, 0, false), "\x1b[1;1H<B><A>q");
  v.at(1, 2) = MakeCell(0xC4, 0x07);  // bold goes off by a reset
  EXPECT_EQ(e.Frame(v, 25, 0, 0, false), "<0><A>q");
}

TEST(FrameEncoderTest, OneCellBlankedInARunOfBlanksIsSentAloneNotErased) {
  VideoMemory v = Filled(kGreyOnBlue);
  for (int col = 1; col <= 80; col++) v.at(5, col) = MakeCell(' ', 0x40);
  v.at(5, 40) = MakeCell('x', 0x47);
  FrameEncoder e = Primed(Xterm(), v);
  v.at(5, 40) = MakeCell(' ', 0x40);  // the rest of the row shows already
  EXPECT_EQ(e.Frame(v, 25, 0, 0, false), "\x1b[5;40H\x1b[41m ");
}

TEST(FrameEncoderTest, NoEraseReachesTheMarginsOfAWiderTerminal) {
  // el and ed would paint the columns right of ours in the pen's background.
  TerminalFacts wide = Xterm();
  wide.termCols = 100;
  FrameEncoder e = Primed(wide, Filled(kGreyOnBlue));
  VideoMemory v = Filled(kGreyOnBlue);
  for (int col = 11; col <= 80; col++) v.at(2, col) = MakeCell(' ', 0x40);
  EXPECT_EQ(e.Frame(v, 25, 0, 0, false), "\x1b[2;11H\x1b[41m\x1b[70X");
  for (auto& cell : v.cells) cell = MakeCell(' ', 0x20);
  const std::string frame = e.Frame(v, 25, 0, 0, false);
  EXPECT_EQ(frame.find("\x1b[J"), std::string::npos);
  EXPECT_EQ(frame.find("\x1b[K"), std::string::npos);
}

TEST(FrameEncoderTest, TheCursorStaysWithinTheFramesRowsAndTheTerminal) {
  const struct {
    int termRows, termCols, rows, cursorRow, cursorCol;
    std::string sent;
  } cases[] = {
      {25, 80, 25, 4, 0, "\x1b[5;1H"},
      {25, 80, 10, 20, 0, "\x1b[10;1H"},  // below the frame's rows: its last row
      {20, 80, 25, 24, 0, "\x1b[20;1H"},  // below a shorter terminal: its last row
      {25, 40, 25, 0, 60, "\x1b[1;40H"},  // right of a narrower one: its last column
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sent);
    TerminalFacts f = Xterm();
    f.termRows = c.termRows;
    f.termCols = c.termCols;
    VideoMemory v = Filled(kGreyOnBlue);
    FrameEncoder e = Primed(f, v);
    EXPECT_EQ(e.Frame(v, c.rows, c.cursorRow, c.cursorCol, true), c.sent + "\x1b[?25h");
  }
}

TEST(FrameEncoderTest, TextFrameIsInTheTerminalsOwnCharactersAndWithinItsRows) {
  TerminalFacts f = Xterm();
  f.utf8 = false;
  VideoMemory v = Filled(kGreyOnBlue);
  v.at(25, 80) = MakeCell(0xC4, kGreyOnBlue);  // the last cell sent is a line
  FrameEncoder e = Primed(f, v);
  EXPECT_EQ(
      e.TextFrame(
          {{0, 0, "too small"}, {25, 0, "below"}, {-1, 0, "above"}, {1, 75, "cut at the edge"}}),
      "\x1b[m\x1b[H\x1b[2J\x1b(Btoo small\x1b[2;76Hcut a");
}

}  // namespace
}  // namespace dm
