// Terminals of 18 to 24 rows end to end: the session runs at the terminal's
// rows (the menu box at rows / 2 - 6, listing pages of rows - 2 with the
// prompt on the last row, the colour screen, the city list, the text-mode
// screen), the stored row byte untouched; below 18 rows the notice.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "e2e/harness.h"

namespace dm::e2e {
namespace {

constexpr const char* kMenuLast = "9) Exit to DOS";
constexpr const char* kPrompt = "Press any key to continue";
constexpr size_t kRowByte = 5603;  // 0-based offset of the stored row count

int BoxTop(int rows) { return static_cast<int>(std::nearbyint(rows / 2.0 - 6)); }

bool MenuShown(const Terminal& t, int rows) {
  return t.Row(BoxTop(rows) + 11).find(kMenuLast) == 27 && t.CharAt(rows, 80) == 0xB0;
}

std::string Trimmed(std::string s) { return s.erase(s.find_last_not_of(' ') + 1); }

// The first prefix of a listing row (" 201 - CITY ...").
int FirstPrefix(const Terminal& t, int row) { return std::stoi(t.Row(row).substr(0, 4)); }

class ShortTerminalTest : public ::testing::TestWithParam<int> {
 protected:
  int rows() const { return GetParam(); }
  void SetUp() override {
    // A stored 43 that the terminal cannot show: it is neither used nor rewritten.
    std::string file = data_.Read("dialmap.dat");
    file[kRowByte] = 43;
    data_.Write("dialmap.dat", file);
  }
  void StartMenu(Terminal& t) {
    std::string error;
    ASSERT_TRUE(t.Start({}, data_.path(), {}, DialmapPath(), &error)) << error;
    ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t, rows()); })) << t.Screen();
  }
  // The city names of the sample in record order, trimmed.
  std::vector<std::string> Cities() const {
    const std::string file = data_.Read("dmcity.dat");
    std::vector<std::string> names;
    for (size_t at = 0; at + 16 <= file.size(); at += 16)
      names.push_back(Trimmed(file.substr(at, 16)));
    return names;
  }
  DataDir data_;
};

TEST_P(ShortTerminalTest, TheMenuFitsWithItsBoxAtHalfTheRowsLessSix) {
  Terminal t(rows(), 80);
  StartMenu(t);
  const int top = BoxTop(rows());
  EXPECT_EQ(t.CharAt(top, 18), 0xC9);
  EXPECT_EQ(t.CharAt(top + 13, 62), 0xBC);
  EXPECT_EQ(t.Row(top + 1).substr(19, 12), "DIALMAP v3.1");
  EXPECT_EQ(t.CharAt(top - 1, 18), 0xB0);
  EXPECT_EQ(t.CharAt(1, 1), 0xB0);
  EXPECT_FALSE(t.Contains("dialmap needs"));
  t.Send(keys::kEsc);
  EXPECT_EQ(t.WaitExit(), 0);
  EXPECT_EQ(data_.Read("dialmap.dat")[kRowByte], 43);
}

TEST_P(ShortTerminalTest, AListingPagesAtRowsLessTwoWithThePromptOnTheLastRow) {
  Terminal t(rows(), 80);
  StartMenu(t);
  t.Send("2");
  ASSERT_TRUE(t.WaitForText("Enter Area Code: "));
  t.Send("818\r");
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(rows()).find(kPrompt) == 27; })) << t.Screen();
  EXPECT_EQ(Trimmed(t.Row(rows() - 1)), "");
  const int first = FirstPrefix(t, rows() - 2) + 3;  // the next page goes on from here
  t.Send(" ");
  ASSERT_TRUE(t.WaitFor([&] {
    return t.Row(rows()).find(kPrompt) == 27 &&
           t.Row(1).rfind(" " + std::to_string(first) + " - ", 0) == 0;
  })) << t.Screen();
  // A page of rows - 2 rows of three prefixes, row rows - 1 empty.
  EXPECT_EQ(FirstPrefix(t, rows() - 2), first + 3 * (rows() - 3));
  EXPECT_EQ(Trimmed(t.Row(rows() - 1)), "");
  t.Send(std::string(30, ' '));  // the rest of the pages; the menu passes over the others
  ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t, rows()); })) << t.Screen();
  t.Send("9");
  EXPECT_EQ(t.WaitExit(), 0);
}

TEST_P(ShortTerminalTest, ColourScreenCityListAndTextModeFitAndTheRowByteStays) {
  Terminal t(rows(), 80);
  StartMenu(t);
  // The colour screen: its last row is 18. A change saved writes the three colour bytes.
  t.Send("4");
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(18).find("<ENTER> to save") != std::string::npos; }))
      << t.Screen();
  EXPECT_EQ(t.Row(7).substr(27, 25), "Current foreground color:");
  t.Send(std::string(keys::kRight) + "\r");
  ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t, rows()); })) << t.Screen();
  EXPECT_EQ(data_.Read("dialmap.dat")[5601], 8);

  // The city list: pages of 3 * (rows - 2) cities.
  t.Send("6");
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(rows()).find(kPrompt) == 27; })) << t.Screen();
  const std::vector<std::string> cities = Cities();
  const size_t perPage = 3 * static_cast<size_t>(rows() - 2);
  ASSERT_GT(cities.size(), perPage);
  EXPECT_EQ(Trimmed(t.Row(1).substr(0, 16)), cities[0]);
  EXPECT_EQ(Trimmed(t.Row(rows() - 2).substr(54)), cities[perPage - 1]);
  EXPECT_EQ(Trimmed(t.Row(rows() - 1)), "");
  t.Send(" ");
  ASSERT_TRUE(t.WaitFor([&] { return Trimmed(t.Row(1).substr(0, 16)) == cities[perPage]; }))
      << t.Screen();
  t.Send(std::string(10, ' '));
  ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t, rows()); })) << t.Screen();

  // The text-mode screen; 25 chosen is stored, and the session keeps its rows.
  t.Send("5");
  ASSERT_TRUE(t.WaitForText("Choose text mode: ")) << t.Screen();
  EXPECT_EQ(Trimmed(t.Row(2)), "1) 25 Lines");
  EXPECT_EQ(Trimmed(t.Row(4)), "3) 50 Lines (VGA needed)");
  t.Send("3\r");
  ASSERT_TRUE(t.WaitForText("VGA Video Card not installed!")) << t.Screen();
  EXPECT_EQ(t.Row(rows()).find(kPrompt), 27u);
  t.Send(" ");
  ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t, rows()); })) << t.Screen();
  EXPECT_EQ(data_.Read("dialmap.dat")[kRowByte], 43);
  t.Send("5");
  ASSERT_TRUE(t.WaitForText("Choose text mode: ")) << t.Screen();
  t.Send("1\r");
  ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t, rows()); })) << t.Screen();
  EXPECT_FALSE(t.Contains("dialmap needs"));
  EXPECT_EQ(data_.Read("dialmap.dat")[kRowByte], 25);
  t.Send("9");
  EXPECT_EQ(t.WaitExit(), 0);
}

TEST_P(ShortTerminalTest, ABatchRunPagesAtTheTerminalsRows) {
  Terminal t(rows(), 80);
  std::string error;
  ASSERT_TRUE(t.Start({"818"}, data_.path(), {}, DialmapPath(), &error)) << error;
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(rows()).find(kPrompt) == 27; })) << t.Screen();
  EXPECT_EQ(t.Row(1).substr(0, 12), "DIALMAP v3.1");
  EXPECT_EQ(Trimmed(t.Row(rows() - 1)), "");
  EXPECT_NE(Trimmed(t.Row(rows() - 2)), "");
  t.Signal(SIGTERM);
  EXPECT_EQ(t.WaitExit(), 143);
  EXPECT_EQ(data_.Read("dialmap.dat")[kRowByte], 43);
}

INSTANTIATE_TEST_SUITE_P(Rows, ShortTerminalTest, ::testing::Values(24, 20, 18));

TEST(ShortTerminalNotice, ShrinkingBelowEighteenRowsShowsTheNotice) {
  DataDir data;
  Terminal t(24, 80);
  std::string error;
  ASSERT_TRUE(t.Start({}, data.path(), {}, DialmapPath(), &error)) << error;
  ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t, 24); })) << t.Screen();
  t.Resize(17, 80);
  ASSERT_TRUE(t.WaitForText("dialmap needs a terminal of 80 x 25; this one is 80 x 17."))
      << t.Screen();
  t.Resize(24, 80);
  ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t, 24); })) << t.Screen();
  t.Send("9");
  EXPECT_EQ(t.WaitExit(), 0);
}

TEST(ShortTerminalNotice, SeventeenRowsShowTheNoticeAndABatchRunIsToldOfPlain) {
  DataDir data;
  {
    Terminal t(17, 80);
    std::string error;
    ASSERT_TRUE(t.Start({}, data.path(), {}, DialmapPath(), &error)) << error;
    ASSERT_TRUE(t.WaitForText("dialmap needs a terminal of 80 x 25; this one is 80 x 17."))
        << t.Screen();
    EXPECT_FALSE(t.Contains("--plain"));
    t.Send(keys::kCtrlC);
    EXPECT_EQ(t.WaitExit(), 130);
  }
  for (const auto& [rows, cols] : {std::pair{17, 80}, std::pair{24, 79}}) {
    Terminal t(rows, cols);
    std::string error;
    ASSERT_TRUE(t.Start({"818-555-1234"}, data.path(), {}, DialmapPath(), &error)) << error;
    ASSERT_TRUE(t.WaitForText("dialmap --plain prints the answers as text.")) << t.Screen();
    EXPECT_TRUE(t.Contains("dialmap needs a terminal of 80 x 25;")) << t.Screen();
    t.Send(keys::kCtrlC);
    EXPECT_EQ(t.WaitExit(), 130);
  }
}

// The notice stands in the middle of the terminal, the size needed and the
// size there is side by side where they fit on one line, else one above the
// other; a line wider than the terminal starts at its left edge, cut at its right.
TEST(ShortTerminalNotice, TheNoticeIsCentredOnOneLineWhereItFits) {
  DataDir data;
  const std::string need = "dialmap needs a terminal of 80 x 25;";
  struct Line {
    int row, col;  // 1-based
    std::string text;
  };
  const struct {
    int rows, cols;
    std::vector<Line> lines;
  } cases[] = {
      {20, 57, {{10, 1, need + " this one is 57 x 20."}, {11, 19, "Ctrl+C ends dialmap."}}},
      {20, 56, {{9, 11, need}, {10, 19, "this one is 56 x 20."}, {11, 19, "Ctrl+C ends dialmap."}}},
      {5, 40, {{2, 3, need}, {3, 11, "this one is 40 x 5."}, {4, 11, "Ctrl+C ends dialmap."}}},
      {20,
       30,
       {{9, 1, "dialmap needs a terminal of 80"},
        {10, 6, "this one is 30 x 20."},
        {11, 6, "Ctrl+C ends dialmap."}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.rows));
    Terminal t(c.rows, c.cols);
    std::string error;
    ASSERT_TRUE(t.Start({}, data.path(), {}, DialmapPath(), &error)) << error;
    ASSERT_TRUE(t.WaitForText("Ctrl+C ends dialmap.")) << t.Screen();
    for (const Line& line : c.lines) {
      const std::string row = t.Row(line.row);
      EXPECT_EQ(row.find_first_not_of(' '), static_cast<size_t>(line.col - 1)) << row;
      EXPECT_EQ(row.substr(static_cast<size_t>(line.col - 1), line.text.size()), line.text) << row;
    }
    t.Send(keys::kCtrlC);
    EXPECT_EQ(t.WaitExit(), 130);
  }
}

// The rows in use follow the terminal: every resize chooses them again as
// the start does (the stored rows when shown, else 25, else the terminal's 18
// to 24, else the notice), and the menu is drawn anew at them.
TEST(RowsFollowTheTerminal, EveryResizeChoosesTheRowsAgainAndTheMenuIsDrawnAnew) {
  DataDir data;
  std::string file = data.Read("dialmap.dat");
  file[kRowByte] = 43;
  data.Write("dialmap.dat", file);
  Terminal t(24, 79);
  std::string error;
  ASSERT_TRUE(t.Start({}, data.path(), {}, DialmapPath(), &error)) << error;
  ASSERT_TRUE(t.WaitForText("dialmap needs a terminal of 80 x 25; this one is 79 x 24."))
      << t.Screen();
  const struct {
    int rows, cols, inUse;  // inUse 0: the notice
  } steps[] = {{24, 80, 24}, {25, 80, 25}, {43, 80, 43}, {30, 80, 25}, {20, 80, 20},
               {17, 80, 0},  {18, 80, 18}, {50, 80, 43}, {24, 80, 24}};
  for (const auto& step : steps) {
    SCOPED_TRACE(std::to_string(step.cols) + " x " + std::to_string(step.rows));
    t.Resize(step.rows, step.cols);
    if (step.inUse == 0) {
      ASSERT_TRUE(t.WaitForText("dialmap needs a terminal of 80 x 25; this one is 80 x 17."))
          << t.Screen();
      continue;
    }
    ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t, step.inUse); })) << t.Screen();
    EXPECT_FALSE(t.Contains("dialmap needs")) << t.Screen();
    if (step.inUse < step.rows) {
      EXPECT_EQ(Trimmed(t.Row(step.inUse + 1)), "") << t.Screen();
    }
  }
  EXPECT_EQ(data.Read("dialmap.dat"), file);
  // 25 chosen in the text-mode screen is the stored rows from then on.
  t.Send("5");
  ASSERT_TRUE(t.WaitForText("Choose text mode: ")) << t.Screen();
  t.Send("1\r");
  ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t, 24); })) << t.Screen();
  t.Resize(43, 80);
  ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t, 25); })) << t.Screen();
  EXPECT_EQ(Trimmed(t.Row(26)), "");
  t.Send("9");
  EXPECT_EQ(t.WaitExit(), 0);
  EXPECT_EQ(data.Read("dialmap.dat")[kRowByte], 25);
}

// A listing at a page stop, the rows changed under it: the page is drawn at
// the new rows (its newest rows kept when fewer fit), the prompt on the new
// last row, and after the key the listing goes on at the top of a new page of
// the new length, not one entry lost.
TEST(RowsFollowTheTerminal, AListingAtAPageStopGoesOnAtTheNewRows) {
  DataDir data;
  const std::string file = data.Read("dialmap.dat");
  Terminal t(25, 80);
  std::string error;
  ASSERT_TRUE(t.Start({"818"}, data.path(), {}, DialmapPath(), &error)) << error;
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(25).find(kPrompt) == 27; })) << t.Screen();
  const std::string row23 = t.Row(23);

  t.Resize(24, 80);
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(24).find(kPrompt) == 27; })) << t.Screen();
  EXPECT_EQ(t.Row(23), row23);  // 23 rows of text fit above the prompt as they are
  const int next = FirstPrefix(t, 23) + 3;
  t.Send(" ");
  ASSERT_TRUE(t.WaitFor([&] {
    return t.Row(24).find(kPrompt) == 27 &&
           t.Row(1).rfind(" " + std::to_string(next) + " - ", 0) == 0;
  })) << t.Screen();
  // A page of 24 rows: 22 rows of text, row 23 empty.
  EXPECT_EQ(FirstPrefix(t, 22), next + 3 * 21);
  EXPECT_EQ(Trimmed(t.Row(23)), "");
  const std::string row22 = t.Row(22);

  t.Resize(20, 80);
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(20).find(kPrompt) == 27; })) << t.Screen();
  EXPECT_EQ(t.Row(19), row22);  // the newest rows stay, the top ones go
  EXPECT_EQ(FirstPrefix(t, 1), next + 3 * 3);
  t.Resize(25, 80);
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(25).find(kPrompt) == 27; })) << t.Screen();
  EXPECT_EQ(t.Row(19), row22);
  EXPECT_EQ(Trimmed(t.Row(20)), "");
  EXPECT_EQ(Trimmed(t.Row(24)), "");
  t.Send(" ");
  const int after = next + 3 * 22;
  ASSERT_TRUE(t.WaitFor([&] {
    return t.Row(25).find(kPrompt) == 27 &&
           t.Row(1).rfind(" " + std::to_string(after) + " - ", 0) == 0;
  })) << t.Screen();
  EXPECT_EQ(FirstPrefix(t, 23), after + 3 * 22);
  // Not even for a moment: the notice was never drawn, nor a frame at the old rows.
  EXPECT_EQ(t.Output().find("dialmap needs"), std::string::npos);
  t.Signal(SIGTERM);
  EXPECT_EQ(t.WaitExit(), 143);
  EXPECT_EQ(data.Read("dialmap.dat"), file);
}

// A terminal too narrow has no rows to offer, however tall it is: the stored
// 50 rows are not taken at the start, and widened it shows them.
TEST(ShortTerminalNotice, ATallButNarrowTerminalOffersNoRowsAtTheStart) {
  DataDir data;
  std::string file = data.Read("dialmap.dat");
  file[kRowByte] = 50;
  data.Write("dialmap.dat", file);
  Terminal t(50, 79);
  std::string error;
  ASSERT_TRUE(t.Start({}, data.path(), {}, DialmapPath(), &error)) << error;
  ASSERT_TRUE(t.WaitForText("dialmap needs a terminal of 80 x 25; this one is 79 x 50."))
      << t.Screen();
  t.Resize(50, 80);
  ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t, 50); })) << t.Screen();
  t.Send("9");
  EXPECT_EQ(t.WaitExit(), 0);
}

}  // namespace
}  // namespace dm::e2e
