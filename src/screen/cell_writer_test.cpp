// Tests of the attribute arithmetic, the cell writers, scrolling, clearing and
// the console operations, against the scripted console.
#include "screen/cell_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/program_state.h"
#include "support/scripted_console.h"

namespace dm {
namespace {

using testing::AttrAt;
using testing::CharAt;
using testing::ResetProgram;
using testing::RowText;
using testing::ScriptedConsole;

// Starts each test with colours 7 on 1, highlight 14 and 25 rows in use, the defaults of
// ResetProgram that the expected attributes rely on.
class CellWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgram(con); }
  // Every cell of video memory set to ch in attr.
  void Fill(char ch, int attr) {
    // Fills all 50 rows of video memory, not just the 25 in use, so that a stray write below the
    // screen shows too.
    program().video.cells.fill(MakeCell(static_cast<uint8_t>(ch), static_cast<uint8_t>(attr)));
  }
  ScriptedConsole con;
};

TEST(MakeAttrTest, Examples) {
  struct Case {
    // For 20 on 2, bit 4 of the foreground gives 128, the background gives 32 and the low bits
    // give 4: together 0xA4. In the last case 47 and 18 have bits beyond the masks; these drop
    // out, leaving 15 on 2, or 0x2F.
    int fg, bg, attr;
  } cases[] = {{14, 1, 0x1E},  {15, 9, 0x9F}, {20, 2, 0xA4}, {0, 7, 0x70},
               {31, 15, 0xFF}, {7, 0, 0x07},  {16, 0, 0x80}, {47, 18, 0x2F}};
  for (const Case& c : cases) {
    EXPECT_EQ(MakeAttr(c.fg, c.bg), c.attr) << c.fg << " on " << c.bg;
  }
}

TEST_F(CellWriterTest, NormalAndHighlightFollowTheSettings) {
  EXPECT_EQ(NormalAttr(), 0x17);
  EXPECT_EQ(HighlightAttr(), 0x1E);
  // The attributes are worked out from the settings at each call, so a change shows at once.
  // Highlight 20 on 7 is 128 + 112 + 4 = 0xF4.
  settings().foregroundColor = 0;
  settings().backgroundColor = 7;
  settings().highlightColor = 20;
  EXPECT_EQ(NormalAttr(), 0x70);
  EXPECT_EQ(HighlightAttr(), 0xF4);
}

TEST_F(CellWriterTest, PutTextRunsOnIntoTheNextRow) {
  Fill('.', 0x07);
  std::string text;
  for (int i = 0; i < 90; i++) text += static_cast<char>('A' + i % 26);
  // Of the 90 characters, 80 fill row 3 and 10 run on into row 4, so column 10 is the last one
  // written and column 11 keeps its old attribute.
  PutText(text, 3, 1, 0x1E);
  EXPECT_EQ(RowText(3), text.substr(0, 80));
  EXPECT_EQ(RowText(4), text.substr(80) + std::string(70, '.'));
  EXPECT_EQ(AttrAt(4, 10), 0x1E);
  EXPECT_EQ(AttrAt(4, 11), 0x07);
  EXPECT_EQ(RowText(2), std::string(80, '.'));
  EXPECT_EQ(con.cursorRow, 1);  // the console cursor does not move
  EXPECT_EQ(con.cursorCol, 1);
}

TEST_F(CellWriterTest, PutTextKeepsControlCodesAsCharacters) {
  // The explicit length 5 keeps the final zero byte, at which a plain C string would end. FFh must
  // come back as 255, not as a negative char.
  PutText(std::string("\x01\x0d\x1b\xff\0", 5), 2, 5, 0x17);
  EXPECT_EQ(CharAt(2, 5), 1);
  EXPECT_EQ(CharAt(2, 6), 13);
  EXPECT_EQ(CharAt(2, 7), 27);
  EXPECT_EQ(CharAt(2, 8), 255);
  EXPECT_EQ(CharAt(2, 9), 0);
}

TEST_F(CellWriterTest, PutTextEmptyChangesNothing) {
  Fill('.', 0x07);
  // A copy of the video memory, so the later comparison is with the state before the call.
  const VideoMemory before = program().video;
  PutText("", 5, 5, 0x1E);
  EXPECT_EQ(program().video.cells, before.cells);
}

TEST_F(CellWriterTest, PutTextOverSkipsSpaces) {
  Fill('.', 0x42);
  // The space between the letters leaves column 11 with both its old character and its old
  // attribute.
  PutTextOver("a b", 7, 10, 0x1E);
  EXPECT_EQ(CharAt(7, 10), 'a');
  EXPECT_EQ(AttrAt(7, 10), 0x1E);
  EXPECT_EQ(CharAt(7, 11), '.');
  EXPECT_EQ(AttrAt(7, 11), 0x42);
  EXPECT_EQ(CharAt(7, 12), 'b');
  EXPECT_EQ(AttrAt(7, 12), 0x1E);
}

TEST_F(CellWriterTest, WritesOutsideVideoMemoryAreDropped) {
  Fill('.', 0x07);
  const int rows = program().video.rows;
  // Row 50, column 76 is cell 3995 of 4000, so Store cuts the ten characters to five.
  PutText("ABCDEFGHIJ", 50, 76, 0x1E);  // five cells fit, five lie past the last
  EXPECT_EQ(RowText(50).substr(70), ".....ABCDE");
  EXPECT_EQ(program().video.rows, rows);  // what lies after the cells is untouched
  PutText("XYZ", 51, 1, 0x1E);
  PutTextOver("XYZ", 200, 1, 0x1E);
  // A row above the first: only the cells that come down to row 1 are written.
  PutText(std::string(80, '#') + "top", 0, 1, 0x1E);
  // Row 0, column 1 is cell -80: the 80 "#" lie before video memory and are skipped, and "top"
  // lands in cells 0 to 2.
  EXPECT_EQ(RowText(1).substr(0, 4), "top.");
  // Here the start is so far before cell 0 that the whole text is skipped.
  PutText("lost", -1000, 1, 0x1E);
  EXPECT_EQ(RowText(1).substr(0, 4), "top.");
  int changed = 0;
  for (uint16_t cell : program().video.cells) changed += CellChar(cell) != '.';
  // Five cells from "ABCDE" and three from "top"; any other change would raise the count.
  EXPECT_EQ(changed, 8);
}

TEST_F(CellWriterTest, ScrollUpOneLineFillsWithTheTopLeftAttribute) {
  Fill(' ', 0x07);
  // Rows get different attributes, so the fill colour shows which cell it was taken from.
  for (int r = 1; r <= 25; r++) PutText("row " + std::to_string(r), r, 1, 0x10 + r % 8);
  // ScrollUp must read this attribute before it moves any row: afterwards the cell holds row 2's
  // attribute, 0x12, and the new bottom row would get that.
  program().video.at(1, 1) = MakeCell('r', 0x4E);
  // Moved away first, so that the return to row 1, column 1 is seen to come from ScrollUp.
  con.cursorRow = 10;
  con.cursorCol = 10;
  ScrollUp(1, 1, 25, 80, 1);
  EXPECT_EQ(RowText(1).substr(0, 6), "row 2 ");
  EXPECT_EQ(RowText(24).substr(0, 6), "row 25");
  EXPECT_EQ(RowText(25), std::string(80, ' '));
  EXPECT_EQ(AttrAt(25, 1), 0x4E);
  EXPECT_EQ(AttrAt(25, 80), 0x4E);
  EXPECT_EQ(con.cursorRow, 1);
  EXPECT_EQ(con.cursorCol, 1);
}

TEST_F(CellWriterTest, ScrollUpMovesOnlyTheWindow) {
  Fill('.', 0x07);
  PutText("ABCD", 3, 10, 0x1E);
  PutText("EFGH", 4, 10, 0x1E);
  // The window covers columns 11 and 12 of two rows: "FG" moves up over "BC", two blanks take its
  // place, and the letters on either side stay.
  ScrollUp(3, 11, 4, 12, 1);
  EXPECT_EQ(RowText(3).substr(9, 4), "AFGD");
  EXPECT_EQ(RowText(4).substr(9, 4), "E  H");
  EXPECT_EQ(AttrAt(4, 11), 0x1E);  // the attribute of (3, 11) before the scroll
  EXPECT_EQ(RowText(2), std::string(80, '.'));
  EXPECT_EQ(RowText(5), std::string(80, '.'));
  EXPECT_EQ(con.cursorRow, 3);
  EXPECT_EQ(con.cursorCol, 11);
}

TEST_F(CellWriterTest, ScrollUpBlanksTheWindowForZeroOrFullHeight) {
  // The window is 6 - 2 + 1 = 5 rows high. 0, the height itself and larger counts all become a
  // shift of 5, which leaves no row to copy.
  for (int lines : {0, 5, 6, 99}) {
    Fill('.', 0x07);
    program().video.at(2, 3) = MakeCell('x', 0x35);
    ScrollUp(2, 3, 6, 8, lines);
    for (int r = 2; r <= 6; r++) EXPECT_EQ(RowText(r).substr(2, 6), "      ") << lines;
    EXPECT_EQ(AttrAt(6, 8), 0x35) << lines;
    // Row 7 lies just below the window and column 9, checked next, just to its right; both must
    // keep their dots.
    EXPECT_EQ(RowText(7).substr(2, 6), "......") << lines;
    EXPECT_EQ(RowText(2).substr(8, 1), ".") << lines;
  }
}

TEST_F(CellWriterTest, ScrollUpOfAWindowPastVideoMemoryStaysInside) {
  Fill('.', 0x07);
  PutText("bottom", 50, 1, 0x1E);
  // Bottom 60 and right 200 are cut to 50 and 80 before a cell is touched, so row 50 moves to 49.
  // The cursor is asked for row 48 but stops at 25, the last row of the current mode.
  ScrollUp(48, 1, 60, 200, 1);
  EXPECT_EQ(RowText(49).substr(0, 6), "bottom");
  EXPECT_EQ(RowText(50), std::string(80, ' '));
  EXPECT_EQ(con.cursorRow, 25);  // the console cursor stays on the screen
}

TEST_F(CellWriterTest, ClearScreenFillsEveryRowInUse) {
  // 15 on 4 gives the expected 0x4F, and all 50 rows are in use.
  ResetProgram(con, 14, 15, 4, 50);
  Fill('.', 0x07);
  program().cursorRow = 30;
  program().cursorCol = 40;
  // There are two cursors: clearing resets the program's own flow cursor, while the console's
  // cursor must still be on row 7 afterwards.
  con.cursorRow = 7;
  ClearScreen();
  for (int r = 1; r <= 50; r++) {
    EXPECT_EQ(RowText(r), std::string(80, ' ')) << r;
    EXPECT_EQ(AttrAt(r, 1), 0x4F) << r;
    EXPECT_EQ(AttrAt(r, 80), 0x4F) << r;
  }
  EXPECT_EQ(program().cursorRow, 1);
  EXPECT_EQ(program().cursorCol, 1);
  EXPECT_EQ(con.cursorRow, 7);
}

TEST_F(CellWriterTest, ClearScreenOn25RowsLeavesTheRowsBelow) {
  Fill('.', 0x07);
  ClearScreen();
  // The fill stops after screenLines * 80 = 2000 cells, the end of row 25.
  EXPECT_EQ(RowText(25), std::string(80, ' '));
  EXPECT_EQ(RowText(26), std::string(80, '.'));
}

TEST_F(CellWriterTest, AdapterQueriesFollowTheRowsTheDisplayCanShow) {
  struct Case {
    // Each limit is tested from both sides: 42 and 43 for EGA, 49 and 50 for VGA. Yes is -1, not
    // 1.
    int available, ega, vga;
  } cases[] = {{24, 0, 0}, {42, 0, 0}, {43, -1, 0}, {49, -1, 0}, {50, -1, -1}, {60, -1, -1}};
  for (const Case& c : cases) {
    con.rowsAvailable = c.available;
    EXPECT_EQ(HasEGA(), c.ega) << c.available;
    EXPECT_EQ(HasVGA(), c.vga) << c.available;
  }
}

TEST_F(CellWriterTest, SetTextModeSwitchesOnlyWhenTheRowsChange) {
  // 25 rows are already set in program().video, so the next call must return without reaching the
  // console, and this 0 stays.
  con.rows = 0;  // shows whether the console was asked
  SetTextMode(25);
  EXPECT_EQ(con.rows, 0);
  SetTextMode(43);
  EXPECT_EQ(con.rows, 43);
  EXPECT_EQ(program().video.rows, 43);
  SetTextMode(25);
  EXPECT_EQ(con.rows, 25);
  EXPECT_EQ(program().video.rows, 25);
}

TEST_F(CellWriterTest, ConsoleColoursAndCursor) {
  SetConsoleColors(14, 4);
  EXPECT_EQ(con.fg, 14);
  EXPECT_EQ(con.bg, 4);
  ShowCursor(false);
  EXPECT_FALSE(con.cursorVisible);
  ShowCursor(true);
  EXPECT_TRUE(con.cursorVisible);
  PlaceCursor(12, 34);
  EXPECT_EQ(con.cursorRow, 12);
  EXPECT_EQ(con.cursorCol, 34);
}

TEST_F(CellWriterTest, PlaceCursorKeepsTheCursorOnTheScreen) {
  struct Case {
    // Row and column are limited separately: row -5 becomes 1 while column 40 is kept.
    int row, col, wantRow, wantCol;
  } cases[] = {{26, 81, 25, 80}, {0, 0, 1, 1}, {-5, 40, 1, 40}, {30, 1, 25, 1}, {25, 80, 25, 80}};
  for (const Case& c : cases) {
    PlaceCursor(c.row, c.col);
    EXPECT_EQ(con.cursorRow, c.wantRow) << c.row << "," << c.col;
    EXPECT_EQ(con.cursorCol, c.wantCol) << c.row << "," << c.col;
  }
  // The lower limit follows the current mode: row 30 was cut to 25 above and is allowed with 50
  // rows.
  SetTextMode(50);
  PlaceCursor(30, 1);
  EXPECT_EQ(con.cursorRow, 30);
}

}  // namespace
}  // namespace dm
