/*
 * Runs the main menu against a scripted console and checks what it draws and which choice a key or
 * a click makes. Keys are queued first, then MainMenu or MenuLoop runs until the script makes it
 * return, and a pause in the script leaves a copy of the screen in con.frames. The number of
 * frames thus tells how often the program stood waiting at a pause, and the keys left over tell
 * whether it read the whole script. Tests that run a search or a listing use the shell fixture for
 * their data; the others need the console alone.
 */
#include "shell/main_menu.h"

#include <gtest/gtest.h>

#include "screen/cell_writer.h"
#include "screen/click_keys.h"
#include "screen/program_state.h"
#include "shell/shell_fixture_test.h"
#include "support/scripted_console.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

using testing::ResetProgram;
using testing::ScriptedConsole;

// "" in a script is a moment with no key: the program presents and waits.
const std::string kPause = "";

// Reads len characters from the 1-based cell (row, col) without their attributes. They are CP437
// bytes, so plain ASCII texts compare directly.
std::string RowOf(const VideoMemory& v, int row, int col, int len) {
  std::string s;
  for (int c = col; c < col + len; c++) s += static_cast<char>(CellChar(v.at(row, c)));
  return s;
}

// A screen height and the row on which the upper border of the box must then stand.
struct MenuGeometry {
  int lines;
  int top;
};

class MenuLayout : public ::testing::TestWithParam<MenuGeometry> {};

TEST_P(MenuLayout, BoxTextsAndAttributesStandWhereTheyBelong) {
  const auto [lines, top] = GetParam();
  ScriptedConsole con;
  // Highlight 14, foreground 7 and background 1 are the colours from which the expected attributes
  // below are made.
  ResetProgram(con, 14, 7, 1, lines);
  // The pause captures the drawn menu before "9" ends MainMenu.
  con.AddKeys({kPause, "9"});
  int16_t l = static_cast<int16_t>(lines);
  MainMenu(l);

  ASSERT_EQ(con.frames.size(), 1u);
  const VideoMemory& v = con.frames[0];
  EXPECT_EQ(v.rows, lines);
  const int hl = MakeAttr(14, 1), normal = MakeAttr(7, 1), shade = MakeAttr(1, 0);
  // The shade covers every row outside the box, in the background colour on black.
  EXPECT_EQ(v.at(1, 1), MakeCell(0xB0, static_cast<uint8_t>(shade)));
  // The last cell of the last row shows that the shade follows the number of rows.
  EXPECT_EQ(v.at(lines, 80), MakeCell(0xB0, static_cast<uint8_t>(shade)));
  EXPECT_EQ(v.at(top, 17), MakeCell(0xB0, static_cast<uint8_t>(shade)));
  // The box from column 18 to 62, rows top to top + 13.
  EXPECT_EQ(v.at(top, 18), MakeCell(0xC9, static_cast<uint8_t>(hl)));
  // The box is 45 columns wide, so its right border stands at 18 + 45 - 1 = 62.
  EXPECT_EQ(v.at(top, 62), MakeCell(0xBB, static_cast<uint8_t>(hl)));
  EXPECT_EQ(v.at(top + 13, 18), MakeCell(0xC8, static_cast<uint8_t>(hl)));
  EXPECT_EQ(v.at(top + 13, 62), MakeCell(0xBC, static_cast<uint8_t>(hl)));
  EXPECT_EQ(v.at(top + 6, 62), MakeCell(0xBA, static_cast<uint8_t>(hl)));
  EXPECT_EQ(v.at(top + 2, 40), MakeCell(' ', static_cast<uint8_t>(hl)));
  // The box ends at top + 13; the row below it is shade again.
  EXPECT_EQ(v.at(top + 14, 18), MakeCell(0xB0, static_cast<uint8_t>(shade)));

  EXPECT_EQ(RowOf(v, top + 1, 20, 12), "DIALMAP v3.1");
  EXPECT_EQ(CellAttr(v.at(top + 1, 20)), hl);
  EXPECT_EQ(CellAttr(v.at(top + 1, 34)), normal);
  const char* items[] = {"1) Search a phone number",    "2) Search an area code",
                         "3) Search for city prefixes", "4) Change colors",
                         "5) Change text mode",         "6) List DIALMAP cities",
                         "7) Edit prefix codes"};
  // Choice 1 stands at top + 3 and choice 7 at top + 9, which are the rows MenuChoiceAt counts
  // from.
  for (int i = 0; i < 7; i++) {
    EXPECT_EQ(RowOf(v, top + 3 + i, 28, static_cast<int>(std::string(items[i]).size())), items[i]);
    EXPECT_EQ(CellAttr(v.at(top + 3 + i, 28)), normal);
  }
  // There is no choice 8: its row stays empty between 7 and 9.
  EXPECT_EQ(RowOf(v, top + 10, 28, 14), std::string(14, ' '));
  EXPECT_EQ(RowOf(v, top + 11, 28, 14), "9) Exit to DOS");
  EXPECT_FALSE(con.cursorVisible);
}

// The top is lines / 2 - 6 with halves going to the even neighbour: 25 rows give 6.5 and so 6, 43
// give 15.5 and so 16, 23 give 5.5 and so 6. Even heights such as 18 come out whole, here 3.
INSTANTIATE_TEST_SUITE_P(Rows, MenuLayout,
                         ::testing::Values(MenuGeometry{25, 6}, MenuGeometry{43, 16},
                                           MenuGeometry{50, 19}, MenuGeometry{24, 6},
                                           MenuGeometry{23, 6}, MenuGeometry{21, 4},
                                           MenuGeometry{20, 4}, MenuGeometry{19, 4},
                                           MenuGeometry{18, 3}));

TEST(MenuKeys, KeysThatChooseNothingLeaveTheMenuUntouched) {
  ScriptedConsole con;
  ResetProgram(con);
  con.AddKeys({kPause, "0", "a", "\r", std::string("\0H", 2), " ", kPause, "\x1b"});
  int16_t lines = 25;
  MainMenu(lines);
  // Two pauses give two frames. Equal cells show that the keys between them changed nothing on the
  // screen.
  ASSERT_EQ(con.frames.size(), 2u);
  EXPECT_EQ(con.frames[0].cells, con.frames[1].cells);
}

TEST(MenuKeys, AnExtendedKeyWithADigitScanCodeRedrawsTheMenu) {
  ScriptedConsole con;
  ResetProgram(con);
  // Alt+N sends 0 and scan code 31h, the code of "1": it ends the wait but chooses nothing.
  con.AddKeys({std::string("\0\x31", 2), kPause, "9"});
  int16_t lines = 25;
  MainMenu(lines);
  // MenuChoice returns this two-character key, but SearchOf and the comparisons in MenuLoop match
  // none of it. MenuLoop returns true, and MainMenu draws the menu that the pause then captures.
  ASSERT_EQ(con.frames.size(), 1u);
  EXPECT_EQ(RowOf(con.frames[0], 7, 20, 12), "DIALMAP v3.1");
}

TEST(MenuKeys, EscAndNineBothLeave) {
  for (const char* key : {"9", "\x1b"}) {
    ScriptedConsole con;
    ResetProgram(con);
    con.AddKeys({key});
    EXPECT_FALSE(MenuLoop()) << key;
  }
  ScriptedConsole con;
  ResetProgram(con);
  // "8" is within the 1 to 9 that end the wait, yet no branch handles it, so the menu goes on.
  con.AddKeys({"8"});
  EXPECT_TRUE(MenuLoop());
}

struct MenuCell {
  int lines, row, col;
  const char* choice;
};

TEST(MenuClicks, EachLineInsideTheBoxIsItsChoice) {
  // With 25 rows the top is 6, so row 9 is choice 1, row 15 is choice 7 and row 17 is choice 9.
  // Columns 19 to 61 count, the borders at 18 and 62 do not. With 18 rows the top is 3, and row 9
  // becomes choice 4.
  const std::vector<MenuCell> cases = {
      {25, 9, 28, "1"},  {25, 9, 19, "1"},  {25, 9, 61, "1"}, {25, 15, 40, "7"}, {25, 17, 30, "9"},
      {25, 16, 30, ""},  {25, 8, 30, ""},   {25, 7, 30, ""},  {25, 18, 30, ""},  {25, 9, 18, ""},
      {25, 9, 62, ""},   {25, 12, 1, ""},   {24, 9, 30, "1"}, {24, 17, 30, "9"}, {18, 6, 30, "1"},
      {18, 12, 30, "7"}, {18, 14, 30, "9"}, {18, 9, 30, "4"}, {43, 19, 30, "1"}, {50, 30, 30, "9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MenuChoiceAt(c.lines, c.row, c.col), c.choice)
        << c.lines << " rows, " << c.row << "," << c.col;
  }
}

TEST(MenuClicks, AClickOnALineChoosesItAndElsewhereNothing) {
  ScriptedConsole con;
  ResetProgram(con);
  // Outside the box, on the title, on the empty line above "9)": all nothing.
  con.AddKeys({ClickKey(2, 5), ClickKey(7, 30), ClickKey(16, 30), kPause, ClickKey(17, 40)});
  int16_t lines = 25;
  MainMenu(lines);
  // An empty script shows that the last click, on the line of choice 9, was read and ended the
  // menu.
  EXPECT_TRUE(con.keys.empty());
  EXPECT_EQ(con.frames.size(), 1u);  // the menu was never left and drawn anew
}

class MenuChoices : public testing::ShellFixture {};

TEST_F(MenuChoices, AClickOnTheCityListLineListsTheCities) {
  // Row 14 is five rows below choice 1 at row 9, so the click counts as "6".
  con.AddKeys({ClickKey(14, 30), kPause, "x", "x", "x", "x", "x"});  // pages and the final prompt
  EXPECT_TRUE(MenuLoop());
  ASSERT_FALSE(con.frames.empty());
  EXPECT_EQ(RowOf(con.frames[0], 1, 1, 8), "GLENDALE");
  // Column 20 is left of the text at 28 but inside the box, so the click still chooses 9 and
  // leaves.
  con.AddKeys({ClickKey(17, 20)});
  EXPECT_FALSE(MenuLoop());
}

TEST_F(MenuChoices, SearchANumberAnswersUnderThePromptAndWaitsForAKey) {
  con.AddKeys({"1"});
  con.Type("818-555-1234\r");
  // The first pause captures the answer, "x" satisfies the wait for a key, and the second pause
  // captures the menu drawn again.
  con.AddKeys({kPause, "x", kPause, "9"});
  int16_t lines = 25;
  MainMenu(lines);
  ASSERT_EQ(con.frames.size(), 2u);
  const VideoMemory& v = con.frames[0];
  EXPECT_EQ(RowOf(v, 1, 1, 28), "Enter a number: 818-555-1234");
  // This is the empty line that the number search prints between prompt and report.
  EXPECT_EQ(RowOf(v, 2, 1, 80), std::string(80, ' '));
  EXPECT_EQ(RowOf(v, 3, 1, 71),
            "The number 555-1234 is assigned to BURBANK in the 818 area code (LOCAL)");
  EXPECT_EQ(RowOf(v, 25, 28, 25), "Press any key to continue");
  EXPECT_EQ(RowOf(con.frames[1], 7, 20, 12), "DIALMAP v3.1");
}

TEST_F(MenuChoices, AnEmptyAnswerBringsTheMenuBackWithoutAPrompt) {
  for (const char* choice : {"1", "2", "3"}) {
    con.frames.clear();
    // Enter alone gives an empty text, so both the report and the wait for a key are skipped. A
    // wait would find no key left in the script.
    con.AddKeys({choice, "\r"});
    EXPECT_TRUE(MenuLoop());
    ASSERT_EQ(con.frames.size(), 0u) << choice;  // no wait happened after the answer
  }
}

TEST_F(MenuChoices, SearchAnAreaCodeStartsItsReportOnRowTwo) {
  con.AddKeys({"2"});
  con.Type("818\r");
  con.AddKeys({kPause});                            // show the first page at its page stop
  for (int i = 0; i < 12; i++) con.AddKeys({"x"});  // 11 page stops and the final prompt
  EXPECT_TRUE(MenuLoop());
  // No key may be left over: a report with fewer page stops would leave some of the twelve unread.
  EXPECT_TRUE(con.keys.empty());
  ASSERT_EQ(con.frames.size(), 1u);
  const VideoMemory& v = con.frames[0];
  EXPECT_EQ(RowOf(v, 1, 1, 20), "Enter Area Code: 818");
  // The area code search prints no empty line after its prompt, so this blank row belongs to the
  // report itself.
  EXPECT_EQ(RowOf(v, 2, 1, 80), std::string(80, ' '));
  EXPECT_EQ(RowOf(v, 3, 1, 13), "AREA CODE 818");
  EXPECT_EQ(RowOf(v, 4, 1, 13), "-------------");
  EXPECT_EQ(RowOf(v, 5, 1, 7), " 201 - ");
}

}  // namespace
}  // namespace dm
