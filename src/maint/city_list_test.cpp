#include "maint/city_list.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "data/prefix_file.h"
#include "screen/cell_writer.h"
#include "screen/program_state.h"
#include "support/scripted_console.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

using testing::AttrAt;
using testing::RowText;

// Answers every wait with a space and keeps the screen each pager stop showed.
class PageConsole : public testing::ScriptedConsole {
 public:
  void WaitForInput() override {
    waits++;
    pages.push_back(program().video);
    keys.push_back(" ");
  }
  std::vector<VideoMemory> pages;
};

// The entries of a page in grid order: the 16 cells at columns 1, 27 and 55.
std::vector<std::string> Entries(const VideoMemory& video, int rows) {
  std::vector<std::string> entries;
  for (int r = 1; r <= rows; r++) {
    for (int col : {1, 27, 55}) {
      std::string e;
      for (int c = col; c < col + 16; c++) e += static_cast<char>(CellChar(video.at(r, c)));
      if (e != std::string(16, ' ')) entries.push_back(e);
    }
  }
  return entries;
}

// City n as stored ("City 007") and as listed ("CITY 007").
std::string Name(int n, const char* word = "City") {
  char buf[17];
  std::snprintf(buf, sizeof buf, "%s %03d", word, n);
  return buf;
}

std::string Field(const std::string& name) { return name + std::string(16 - name.size(), ' '); }

TEST(CityListTest, PagesHoldThreeEntriesPerRowInNumberOrder) {
  struct Case {
    int lines;
    std::vector<size_t> pageSizes;
  };
  const Case cases[] = {{25, {69, 69, 61}}, {43, {123, 76}}, {50, {144, 55}}};
  for (const Case& c : cases) {
    testing::TempDir dir;
    PageConsole console;
    testing::ResetProgram(console, 14, 7, 1, c.lines);
    std::vector<std::string> names;
    for (int n = 1; n <= 199; n++) names.push_back(Name(n));
    dir.Write(kCityFileName, testing::MakeCityFile(names));

    ClearScreen();  // as the menu does
    ListCities();
    std::vector<VideoMemory> pages = console.pages;
    pages.push_back(program().video);  // the last page waits for the menu's prompt
    ASSERT_EQ(pages.size(), c.pageSizes.size()) << c.lines;
    int next = 1;
    for (size_t p = 0; p < pages.size(); p++) {
      const std::vector<std::string> entries = Entries(pages[p], c.lines - 2);
      ASSERT_EQ(entries.size(), c.pageSizes[p]) << c.lines << " page " << p + 1;
      for (const std::string& e : entries) EXPECT_EQ(e, Field(Name(next++, "CITY"))) << c.lines;
    }
    // The pager's prompt follows every page but the last.
    for (size_t p = 0; p + 1 < pages.size(); p++) {
      std::string prompt;
      for (int col = 28; col < 53; col++)
        prompt += static_cast<char>(CellChar(pages[p].at(c.lines, col)));
      EXPECT_EQ(prompt, "Press any key to continue");
    }
    EXPECT_EQ(RowText(c.lines), std::string(80, ' '));
  }
}

TEST(CityListTest, ShortFileLeavesBlankSlotsAndNamesStayUntrimmed) {
  testing::TempDir dir;
  PageConsole console;
  testing::ResetProgram(console, 14, 7, 1, 25);
  dir.Write(kCityFileName, testing::MakeCityFile({"Burbank", "", "WEST LOS ANGELES", " pacoima"}));

  ClearScreen();  // as the menu does
  ListCities();
  ASSERT_EQ(console.pages.size(), 2u) << "199 slots take three pages";
  const VideoMemory& first = console.pages[0];
  EXPECT_EQ(Entries(first, 23),
            (std::vector<std::string>{Field("BURBANK"), "WEST LOS ANGELES", Field(" PACOIMA")}));
  EXPECT_EQ(CellChar(first.at(1, 55)), 'W');
  EXPECT_EQ(CellChar(first.at(2, 1)), ' ');
  EXPECT_EQ(CellChar(first.at(2, 2)), 'P');
  EXPECT_EQ(CellAttr(first.at(1, 1)), 0x17);
  // Slot 199 is the first of row 21 on the third page: the cursor stands after it.
  EXPECT_EQ(program().cursorRow, 21);
  EXPECT_EQ(program().cursorCol, 27);
  EXPECT_EQ(RowText(1), std::string(80, ' '));
}

TEST(CityListTest, UnopenableCityFileGivesAnErrorLineInsteadOfTheGrid) {
  testing::TempDir dir;
  testing::ScriptedConsole console;
  testing::ResetProgram(console, 14, 7, 1, 25);
  ClearScreen();  // as the menu does
  ListCities();   // no pager stop: the script has no key for one
  const std::string line = "DMCITY.DAT - ERROR: Can't read: the file is missing";
  EXPECT_EQ(RowText(1), line + std::string(80 - line.size(), ' '));
  EXPECT_EQ(AttrAt(1, 1), 0x1E);
  EXPECT_EQ(AttrAt(1, 21), 0x17);
  EXPECT_EQ(program().cursorRow, 3);
}

}  // namespace
}  // namespace dm
