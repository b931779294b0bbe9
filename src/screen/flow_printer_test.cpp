// Tests of the flow printer: the column arithmetic, the three modes, the page
// stop, the scroll on the last row, the bounds that keep a long text or a low
// flow cursor on the screen, and PressAnyKey.
#include "screen/flow_printer.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/cell_writer.h"
#include "screen/program_state.h"
#include "support/screen_fixture.h"
#include "support/scripted_console.h"

namespace dm {
namespace {

using testing::AttrAt;
using testing::ResetProgram;
using testing::RowText;
using testing::ScriptedConsole;

const std::string kPrompt = "Press any key to continue";

// n characters A..Z, A..Z, ...
std::string Letters(int n) {
  std::string s;
  for (int i = 0; i < n; i++) s += static_cast<char>('A' + i % 26);
  return s;
}

std::string Blank() { return std::string(80, ' '); }

class FlowPrinterTest : public testing::ScreenFixture {};

TEST_F(FlowPrinterTest, NewLineWritesInTheCallsColoursAndPlacesTheConsoleCursor) {
  FlowPrint("Hello", 15, 4, kFlowNewLine);
  EXPECT_EQ(RowText(1).substr(0, 6), "Hello ");
  EXPECT_EQ(AttrAt(1, 1), 0x4F);
  EXPECT_EQ(AttrAt(1, 6), 0x17);
  ExpectFlow(2, 1);
  ExpectConsole(2, 1);
  FlowPrint("", 7, 1, kFlowNewLine);  // an empty text makes an empty row
  ExpectFlow(3, 1);
  EXPECT_EQ(RowText(2), Blank());
}

TEST_F(FlowPrinterTest, StayRunsOnIntoTheNextRow) {
  At(5, 75);
  FlowPrint("0123456789", 14, 1, kFlowStay);
  EXPECT_EQ(RowText(5).substr(74), "012345");
  EXPECT_EQ(RowText(6).substr(0, 5), "6789 ");
  ExpectFlow(6, 5);
  ExpectConsole(6, 5);
}

TEST_F(FlowPrinterTest, OtherModesLeaveTheConsoleCursor) {
  for (int mode : {0, 4, -1}) {
    At(3, 10);
    con.cursorRow = 9;
    con.cursorCol = 9;
    FlowPrint("abc", 7, 1, mode);
    ExpectFlow(3, 13);
    ExpectConsole(9, 9);
  }
}

TEST_F(FlowPrinterTest, ColumnStops) {
  struct Case {
    int startCol, length, wantRow, wantCol;
  } cases[] = {
      {20, 7, 4, 27},   // ends at 27: stays
      {20, 8, 4, 55},   // 28 goes to 55
      {50, 5, 4, 55},   // 55 stays
      {50, 6, 5, 1},    // 56 goes to the next row
      {1, 4, 4, 27},    // 5 goes to 27
      {75, 10, 5, 27},  // past column 80 to 5 of the next row, then 27
      {1, 0, 4, 27},
  };
  for (const Case& c : cases) {
    At(4, c.startCol);
    con.cursorRow = 9;
    con.cursorCol = 9;
    FlowPrint(Letters(c.length), 7, 1, kFlowColumnStop);
    ExpectFlow(c.wantRow, c.wantCol);
    ExpectConsole(9, 9);  // mode 3 never moves the console cursor
  }
}

TEST_F(FlowPrinterTest, ColumnStopsPutThreeEntriesOnARow) {
  for (int i = 0; i < 4; i++) FlowPrint(Letters(16), 7, 1, kFlowColumnStop);
  EXPECT_EQ(RowText(1), Letters(16) + std::string(10, ' ') + Letters(16) + std::string(12, ' ') +
                            Letters(16) + std::string(10, ' '));
  EXPECT_EQ(RowText(2).substr(0, 17), Letters(16) + " ");
  ExpectFlow(2, 27);
}

TEST_F(FlowPrinterTest, PageStopsOnRow24WithThePromptAndClears) {
  con.recordOnKey = true;
  con.Type("x");
  At(23, 1);
  FlowPrint("last line", 15, 4, kFlowNewLine);
  ASSERT_EQ(con.frames.size(), 1u);  // the screen as the key was taken
  const VideoMemory after = program().video;
  program().video = con.frames[0];
  EXPECT_EQ(RowText(23).substr(0, 10), "last line ");
  EXPECT_EQ(RowText(25).substr(27, 25), kPrompt);
  EXPECT_EQ(AttrAt(25, 28), 0x17);  // the normal attribute, not the call's colours
  EXPECT_EQ(AttrAt(25, 52), 0x17);
  EXPECT_EQ(RowText(25).substr(0, 27), std::string(27, ' '));

  program().video = after;
  FlowPrint("again", 7, 1, kFlowStay);  // lands on the new page
  EXPECT_EQ(RowText(1).substr(0, 6), "again ");
}

TEST_F(FlowPrinterTest, AfterThePageStopTheScreenIsBlankAndTheFlowCursorAtTheTop) {
  con.Type("x");
  At(23, 1);
  FlowPrint("last line", 15, 4, kFlowNewLine);
  for (int r = 1; r <= 25; r++) EXPECT_EQ(RowText(r), Blank()) << r;
  EXPECT_EQ(AttrAt(23, 1), 0x17);
  ExpectFlow(1, 1);
  ExpectConsole(24, 1);  // the clear does not move the console cursor
  EXPECT_TRUE(con.keys.empty());
}

TEST_F(FlowPrinterTest, AWaitingKeyEndsThePageStopAtOnce) {
  con.AddKeys({std::string("\0H", 2)});  // an extended key ends it too
  At(23, 1);
  FlowPrint("x", 7, 1, kFlowNewLine);
  EXPECT_EQ(con.waits, 0);
  EXPECT_TRUE(con.frames.empty());  // no wait, no frame
  EXPECT_TRUE(con.keys.empty());
  ExpectFlow(1, 1);
}

TEST_F(FlowPrinterTest, TheWaitPresentsTheScreenBeforeBlocking) {
  con.AddKeys({"", "", " "});  // the key comes after two empty polls
  At(23, 1);
  FlowPrint("shown", 7, 1, kFlowNewLine);
  EXPECT_EQ(con.waits, 2);
  ASSERT_EQ(con.frames.size(), 2u);
  program().video = con.frames[0];
  EXPECT_EQ(RowText(23).substr(0, 5), "shown");
  EXPECT_EQ(RowText(25).substr(27, 25), kPrompt);
}

TEST_F(FlowPrinterTest, RowsPerPage) {
  struct Case {
    int lines, perPage;
  } cases[] = {{25, 23}, {43, 41}, {50, 48}};
  for (const Case& c : cases) {
    Reset(c.lines);
    con.Type("k");
    int printed = 0;
    while (con.keysTaken == 0 && printed < 100) {
      FlowPrint("line", 7, 1, kFlowNewLine);
      printed++;
    }
    EXPECT_EQ(printed, c.perPage) << c.lines;
    con.keysTaken = 0;
  }
}

TEST_F(FlowPrinterTest, APromptEndingOnRow24StopsThePage) {
  con.Type("k");
  At(23, 70);
  FlowPrint("Enter a number: ", 7, 1, kFlowStay);
  EXPECT_EQ(con.keysTaken, 1);
  ExpectFlow(1, 1);
}

TEST_F(FlowPrinterTest, JumpingOverRow24StillStopsThePage) {
  At(23, 75);
  con.recordOnKey = true;
  con.Type("x");
  FlowPrint(Letters(90), 7, 1, kFlowStay);  // rows 23 to 25
  ASSERT_EQ(con.frames.size(), 1u);
  const VideoMemory& page = con.frames[0];
  std::string row25;
  for (int c = 1; c <= 80; c++) row25 += static_cast<char>(CellChar(page.at(25, c)));
  EXPECT_EQ(row25.substr(0, 4), Letters(90).substr(86));
  EXPECT_EQ(row25.substr(27, 25), kPrompt);
  ExpectFlow(1, 1);
  EXPECT_EQ(RowText(25), Blank());
}

TEST_F(FlowPrinterTest, AnEightyColumnLineOnRow23StopsThePage) {
  // The text fills row 23 to column 80, so the line end moves the cursor two rows.
  At(23, 1);
  con.Type("x");
  FlowPrint(Letters(80), 7, 1, kFlowNewLine);
  EXPECT_EQ(con.keysTaken, 1);
  ExpectFlow(1, 1);
}

TEST_F(FlowPrinterTest, NewLineOnTheLastRowScrollsOneRow) {
  PutText("top row", 1, 1, 0x4E);
  PutText("row two", 2, 1, 0x17);
  At(25, 1);
  FlowPrint("bottom", 7, 1, kFlowNewLine);
  EXPECT_EQ(RowText(1).substr(0, 7), "row two");
  EXPECT_EQ(RowText(24).substr(0, 6), "bottom");
  EXPECT_EQ(RowText(25), Blank());
  EXPECT_EQ(AttrAt(25, 1), 0x4E);  // the attribute cell (1, 1) had
  ExpectFlow(25, 1);
  ExpectConsole(25, 1);
  EXPECT_EQ(con.polls, 0);
  ExpectBelowUntouched(25);
}

TEST_F(FlowPrinterTest, ATextPassingColumn80TwiceKeepsItsEnd) {
  At(2, 1);
  FlowPrint(Letters(200), 7, 1, kFlowStay);
  EXPECT_EQ(RowText(4).substr(0, 41), Letters(200).substr(160) + " ");
  ExpectFlow(4, 41);
  ExpectConsole(4, 41);
}

TEST_F(FlowPrinterTest, ATextEndingBelowTheLastRowScrollsItIntoView) {
  PutText("first", 1, 1, 0x17);
  PutText("second", 2, 1, 0x17);
  At(25, 1);
  con.cursorRow = 3;
  FlowPrint(Letters(100), 7, 1, 0);
  EXPECT_EQ(RowText(1).substr(0, 6), "second");
  EXPECT_EQ(RowText(24), Letters(80));
  EXPECT_EQ(RowText(25).substr(0, 21), Letters(100).substr(80) + " ");
  ExpectFlow(25, 21);
  ExpectConsole(3, 1);  // that scroll is the printer's own: the console cursor stays
  ExpectBelowUntouched(25);
}

TEST_F(FlowPrinterTest, ATextEndingAtColumn80OfTheLastRowLeavesAFreshRow) {
  At(25, 71);
  FlowPrint(Letters(10), 7, 1, kFlowStay);
  EXPECT_EQ(RowText(24).substr(70), Letters(10));
  EXPECT_EQ(RowText(25), Blank());
  ExpectFlow(25, 1);
  ExpectConsole(25, 1);
  ExpectBelowUntouched(25);
}

TEST_F(FlowPrinterTest, AColumnStopPastTheLastRowScrolls) {
  At(25, 60);
  FlowPrint("abc", 7, 1, kFlowColumnStop);
  EXPECT_EQ(RowText(24).substr(59, 3), "abc");
  ExpectFlow(25, 1);
  ExpectBelowUntouched(25);
}

TEST_F(FlowPrinterTest, ATextLongerThanTheScreenShowsItsEndThenStopsThePage) {
  Reset(43);
  const std::string text = Letters(4000);
  con.recordOnKey = true;
  con.Type("x");
  FlowPrint(text, 7, 1, kFlowNewLine);
  // 4000 cells from (1, 1) end at column 80 of row 50: the text is shown with
  // its end on the last row, then the full last row and the line end each
  // move the screen up one row, as they do anywhere on the screen; the call
  // carried the cursor past row 42, so the page stops.
  ASSERT_EQ(con.frames.size(), 1u);
  const VideoMemory& page = con.frames[0];
  auto rowOf = [&](int r) {
    std::string t;
    for (int c = 1; c <= 80; c++) t += static_cast<char>(CellChar(page.at(r, c)));
    return t;
  };
  EXPECT_EQ(rowOf(1), text.substr(9 * 80, 80));
  EXPECT_EQ(rowOf(41), text.substr(49 * 80, 80));
  EXPECT_EQ(rowOf(42), Blank());
  EXPECT_EQ(rowOf(43).substr(27, 25), kPrompt);
  ExpectFlow(1, 1);
  ExpectBelowUntouched(43);
}

TEST_F(FlowPrinterTest, AFlowCursorOffTheScreenStartsOnItsEdge) {
  At(40, 5);  // e.g. left from a screen with more rows
  FlowPrint("x", 7, 1, kFlowStay);
  EXPECT_EQ(RowText(25).substr(4, 2), "x ");
  ExpectFlow(25, 6);
  ExpectBelowUntouched(25);
}

TEST_F(FlowPrinterTest, PressAnyKeyLeavesTheScreenAndCursors) {
  FlowPrint("report", 7, 1, kFlowNewLine);
  con.cursorRow = 5;
  con.Type("q");
  PressAnyKey();
  EXPECT_EQ(RowText(1).substr(0, 6), "report");
  EXPECT_EQ(RowText(25).substr(27, 25), kPrompt);
  EXPECT_EQ(AttrAt(25, 28), 0x17);
  ExpectFlow(2, 1);
  ExpectConsole(5, 1);
  EXPECT_EQ(con.waits, 0);
  EXPECT_TRUE(con.keys.empty());
}

TEST_F(FlowPrinterTest, PressAnyKeyPresentsThePromptBeforeItWaits) {
  ResetProgram(con, 14, 0, 7, 50);
  con.AddKeys({"", "\r"});
  PressAnyKey();
  EXPECT_EQ(con.waits, 1);
  ASSERT_EQ(con.frames.size(), 1u);
  program().video = con.frames[0];
  EXPECT_EQ(RowText(50).substr(27, 25), kPrompt);
  EXPECT_EQ(AttrAt(50, 28), 0x70);
}

}  // namespace
}  // namespace dm
