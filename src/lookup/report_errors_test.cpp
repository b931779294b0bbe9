// The shared error line, the open-failure messages and the echo of long text.
#include "lookup/report_errors.h"

#include <gtest/gtest.h>

#include "screen/cell_writer.h"
#include "screen/program_state.h"
#include "support/marked_rows.h"
#include "support/page_recorder.h"
#include "support/scripted_console.h"

namespace dm {
namespace {

TEST(OpenFailureText, NamesTheFileAndTheReason) {
  EXPECT_EQ(OpenFailureText("DIALMAP.DAT", 32),
            "Can't read DIALMAP.DAT (in use by another program)");
  EXPECT_EQ(OpenFailureText("DMCITY.DAT", 2), "Can't read DMCITY.DAT (file not found)");
  EXPECT_EQ(OpenFailureText("DMCITY.DAT", 5), "Can't read DMCITY.DAT (access denied)");
  EXPECT_EQ(OpenFailureText("DMCITY.DAT", 31), "Can't read DMCITY.DAT (general failure)");
  EXPECT_EQ(OpenFailureText("DMCITY.DAT", 99), "Can't read DMCITY.DAT (error 99)");
}

TEST(PrintErrorLine, SubjectHighlightedMessageNormalThenAnEmptyLine) {
  testing::ScriptedConsole console;
  testing::ResetProgram(console, 12, 3, 0);
  ClearScreen();
  program().cursorCol = 5;
  PrintErrorLine("ABC", "Unrecognized format");
  EXPECT_EQ(testing::Marked(1), "    {ABC - ERROR: }Unrecognized format");
  EXPECT_EQ(testing::AttrAt(1, 5), MakeAttr(12, 0));
  EXPECT_EQ(testing::AttrAt(1, 18), MakeAttr(3, 0));
  EXPECT_EQ(program().cursorRow, 3);
  EXPECT_EQ(program().cursorCol, 1);
}

TEST(PrintEcho, TextOfSeveralRowsLeavesTheCursorBehindIt) {
  testing::ScriptedConsole console;
  testing::ResetProgram(console);
  ClearScreen();
  program().cursorCol = 71;
  PrintEcho(std::string(250, 'X'), settings().foregroundColor, 2);
  // Columns 71-80 of row 1, rows 2-3, and 80 more on row 4: the cursor follows.
  EXPECT_EQ(testing::RowText(4), std::string(80, 'X'));
  EXPECT_EQ(testing::CharAt(5, 1), ' ');
  EXPECT_EQ(program().cursorRow, 5);
  EXPECT_EQ(program().cursorCol, 1);
}

TEST(PrintEcho, LongTextStopsThePageOnItsRow) {
  // From row 22 a single call would carry the cursor from row 22 to row 25,
  // past the stop on row 24, and the page would never stop again.
  testing::PageRecorder pager;
  testing::ResetProgram(pager);
  ClearScreen();
  program().cursorRow = 22;
  PrintEcho(std::string(250, 'X'), settings().foregroundColor, 2);
  ASSERT_EQ(pager.pages.size(), 1u);
  EXPECT_EQ(testing::Marked(pager.pages[0], 23), std::string(80, 'X'));
  // 160 characters on the full page, 90 on the new one.
  EXPECT_EQ(testing::Marked(1), std::string(80, 'X'));
  EXPECT_EQ(testing::Marked(2), std::string(10, 'X'));
  EXPECT_EQ(program().cursorRow, 2);
  EXPECT_EQ(program().cursorCol, 11);
}

}  // namespace
}  // namespace dm
