// The session's rows: the choice at start, and every screen on a terminal of
// 18 to 24 rows (pages of rows - 2, the prompt on the last row, the menu box
// at rows / 2 - 6), with byte 5604 of the prefix file never touched by it.
#include "shell/session_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/prefix_file.h"
#include "screen/program_state.h"
#include "shell/startup.h"
#include "support/scripted_console.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

TEST(SessionRowsTest, TheStoredRowsWhenShownElse25ElseTheTerminalsOwn) {
  struct Case {
    int stored, available, rows;
  };
  const Case cases[] = {
      {25, 25, 25},
      {25, 60, 25},
      {43, 43, 43},
      {43, 49, 43},
      {50, 50, 50},
      {50, 49, 25},
      {43, 42, 25},
      {43, 25, 25},
      {25, 24, 24},
      {43, 24, 24},
      {50, 20, 20},
      {25, 18, 18},
      {25, 17, 25},
      {43, 17, 25},
      {25, 0, 25},
      {50, 0, 25},
      {0, 24, 24},
      {24, 50, 25},
      {99, 30, 25},
      {18, 18, 18},
      {-3, 19, 19},
      // A row byte other than 25, 43 and 50 (written by something else) is
      // 25, also where the terminal could show that many rows.
      {44, 50, 25},
      {49, 50, 25},
      {200, 50, 25},
      {42, 50, 25},
      {51, 60, 25},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SessionRows(c.stored, c.available), c.rows) << c.stored << " on " << c.available;
  }
}

std::string CityName(int n) {
  const std::string digits = std::to_string(1000 + n).substr(1);
  return "CITY " + digits;
}

// A program on a scripted terminal of `rows` rows, with the prefix file's
// row byte `stored` and 199 cities named "CITY 001" to "CITY 199".
class ShortTerminal : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { Start(43); }
  void Start(int stored) {
    file = testing::MakePrefixFile(14, 7, 1, stored);
    testing::AssignPrefix(file, 1, 555, 2);
    dir.Write(kPrefixFileName, file);
    std::vector<std::string> names;
    for (int n = 1; n <= 199; n++) names.push_back(CityName(n));
    dir.Write(kCityFileName, testing::MakeCityFile(names));
    testing::ResetProgram(con, 14, 7, 1, stored);
    con.rowsAvailable = rows();
  }
  int rows() const { return GetParam(); }
  // Row r of frame f, trailing spaces cut.
  std::string Row(size_t f, int r) const {
    std::string s;
    for (int c = 1; c <= kColumns; c++) s += static_cast<char>(CellChar(con.frames.at(f).at(r, c)));
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  std::string PromptRow() const { return std::string(27, ' ') + "Press any key to continue"; }
  void ExpectFileUnchanged() { EXPECT_EQ(dir.Read(kPrefixFileName), file); }

  testing::TempDir dir;
  testing::ScriptedConsole con;
  std::string file;
};

TEST_P(ShortTerminal, ABatchRunPagesAtRowsMinusTwoWithThePromptOnTheLastRow) {
  con.recordOnKey = true;
  for (int i = 0; i < 80; i++) con.AddKeys({"x"});
  EXPECT_EQ(RunProgram("818"), 0);
  ASSERT_GE(con.frames.size(), 3u);
  for (size_t f = 0; f < con.frames.size(); f++) {
    EXPECT_EQ(con.frames[f].rows, rows()) << "frame " << f;
    EXPECT_EQ(Row(f, rows()), PromptRow()) << "frame " << f;
  }
  // Each page holds rows - 2 rows of three prefixes; row rows - 1 stays empty.
  auto first = [&](size_t f, int r) { return std::stoi(Row(f, r).substr(0, 4)); };
  const int n = first(1, 1);
  EXPECT_EQ(first(1, rows() - 2), n + 3 * (rows() - 3));
  EXPECT_EQ(Row(1, rows() - 1), "");
  EXPECT_EQ(first(2, 1), n + 3 * (rows() - 2));
  EXPECT_EQ(Row(0, rows() - 1), "");
  EXPECT_EQ(first(0, rows() - 2) + 3, n);
  EXPECT_EQ(settings().screenLines, rows());
  ExpectFileUnchanged();
}

TEST_P(ShortTerminal, TheMenuBoxAndTheCityListFitTheRows) {
  // The menu, the first two pages of the city list, then out.
  con.AddKeys({"", "6", "", "x", ""});
  for (int i = 0; i < 8; i++) con.AddKeys({"x"});  // the rest; the menu ignores what is over
  con.AddKeys({"9"});
  EXPECT_EQ(RunProgram(""), 0);
  ASSERT_GE(con.frames.size(), 3u);
  const int top = static_cast<int>(std::nearbyint(rows() / 2.0 - 6));
  EXPECT_EQ(CellChar(con.frames[0].at(top, 18)), 0xC9);
  EXPECT_EQ(CellChar(con.frames[0].at(top + 13, 62)), 0xBC);
  EXPECT_EQ(Row(0, top + 11).substr(27, 14), "9) Exit to DOS");
  EXPECT_EQ(CellChar(con.frames[0].at(rows(), 80)), 0xB0);
  // Pages of 3 * (rows - 2) cities.
  const int perPage = 3 * (rows() - 2);
  EXPECT_EQ(Row(1, rows() - 2).substr(54), CityName(perPage));
  EXPECT_EQ(Row(1, rows() - 1), "");
  EXPECT_EQ(Row(1, rows()), PromptRow());
  EXPECT_EQ(Row(2, 1).substr(0, 8), CityName(perPage + 1));
  ExpectFileUnchanged();
}

TEST_P(ShortTerminal, TextModeStores25AndTheSessionKeepsItsRows) {
  con.AddKeys({"5", ""});
  con.Type("1\r");
  con.AddKeys({"", "4", "", "\x1b", "9"});
  EXPECT_EQ(RunProgram(""), 0);
  ASSERT_EQ(con.frames.size(), 3u);
  EXPECT_EQ(Row(0, 2), "1) 25 Lines");
  EXPECT_EQ(Row(0, 6), "Choose text mode:");
  // The menu comes back at the same rows, the row byte now 25.
  const int top = static_cast<int>(std::nearbyint(rows() / 2.0 - 6));
  EXPECT_EQ(CellChar(con.frames[1].at(top, 18)), 0xC9);
  EXPECT_EQ(con.frames[1].rows, rows());
  EXPECT_EQ(settings().screenLines, rows());
  // The colour screen fits: its key hint is on row 18.
  EXPECT_EQ(Row(2, 18).substr(9, 4), "Use ");
  std::string expected = file;
  expected[kLinesPosition - 1] = 25;
  EXPECT_EQ(dir.Read(kPrefixFileName), expected);
}

TEST_P(ShortTerminal, SavedColoursLeaveTheRowByteAlone) {
  con.AddKeys({"4", std::string("\0M", 2), "\r", "9"});
  EXPECT_EQ(RunProgram(""), 0);
  std::string expected = file;
  expected[kSettingsPosition] = 8;
  EXPECT_EQ(dir.Read(kPrefixFileName), expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, ShortTerminal, ::testing::Values(24, 20, 18));

}  // namespace
}  // namespace dm
