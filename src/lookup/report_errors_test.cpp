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

TEST(PrintErrorLine, AnEchoOfMoreThanARowEndsOnTheStopRowAndStopsThePageThere) {
  // "word - ERROR: " of 85 characters from row 23: it runs on into row 24,
  // the page stops once after it, and the message opens the next page.
  testing::PageRecorder pager;
  testing::ResetProgram(pager);
  ClearScreen();
  program().cursorRow = 23;
  const std::string word(75, 'A');
  PrintErrorLine(word, "City not supported by DIALMAP");
  ASSERT_EQ(pager.pages.size(), 1u);
  EXPECT_EQ(testing::Marked(pager.pages[0], 23), "{" + word + " - ER}");
  EXPECT_EQ(testing::Marked(pager.pages[0], 24), "{ROR: }");
  EXPECT_EQ(testing::Marked(1), "City not supported by DIALMAP");
  EXPECT_EQ(program().cursorRow, 3);
}

TEST(PrintEcho, TextPastTheEndOfThePageFillsItBeforeTheStop) {
  // 250 characters from row 22: rows 22 to 24 hold 240 of them, the page
  // stops full, and the other 10 begin the next page.
  testing::PageRecorder pager;
  testing::ResetProgram(pager);
  ClearScreen();
  program().cursorRow = 22;
  PrintEcho(std::string(250, 'X'), settings().foregroundColor, 2);
  ASSERT_EQ(pager.pages.size(), 1u);
  for (int row : {22, 23, 24})
    EXPECT_EQ(testing::Marked(pager.pages[0], row), std::string(80, 'X'));
  EXPECT_EQ(testing::Marked(1), std::string(10, 'X'));
  EXPECT_EQ(program().cursorRow, 1);
  EXPECT_EQ(program().cursorCol, 11);
}

}  // namespace
}  // namespace dm
