// The interactive mode end to end, one scenario per menu choice: the menu's
// layout on 25, 43 and 50 rows, the three searches with their pages and
// colours, the colour and text-mode screens with the bytes they store, the
// city list, the prefix editor and the two ways out.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "e2e/harness.h"

namespace dm::e2e {
namespace {

// Both the readiness test in MenuShown and the row checks use this text; the text-mode test cuts
// exactly 14 characters to compare with it, so a change of length must be followed there.
constexpr const char* kMenuLast = "9) Exit to DOS";
constexpr const char* kPrompt = "Press any key to continue";
// The sample's settings: highlight, foreground, background colour.
constexpr int kHigh = 14, kNormal = 7, kBack = 1;
// The file is 5604 bytes long: seven blocks of 800 prefix bytes fill 0 to 5599, then come
// highlight, foreground, background and row count, in that order.
constexpr int kSettings = 5600;  // 0-based offset of the settings block

// The prefix file's byte for area-code index `area` (1 = 818) and prefix p.
size_t PrefixOffset(int area, int p) { return static_cast<size_t>(800 * (area - 1) + p - 201); }

// Changes ASCII letters only; bytes from the PC character set above 127 pass through as they are,
// whatever the locale.
std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// Cuts as well as fills: a text longer than width loses its end, so an expected row is exactly as
// wide as the screen row it is compared with.
std::string Pad(std::string s, size_t width) {
  s.resize(width, ' ');
  return s;
}

// A row of up to three column-tab entries at columns 1, 27 and 55.
constexpr int kEntryCols[] = {1, 27, 55};
// Takes at most three entries, since kEntryCols has no fourth column. Padding to the next column
// would also cut an entry that ran into it; the longest one here, " 201 - " and a 16-character
// name, is 23 wide and fits the 26 columns before the second.
std::string GridRow(const std::vector<std::string>& entries) {
  std::string row;
  for (size_t i = 0; i < entries.size(); i++) {
    row = Pad(row, static_cast<size_t>(kEntryCols[i] - 1)) + entries[i];
  }
  return Pad(row, 80);
}

// A row of the colour screen holding a colour's name from column `col`.
std::string NameRow(const std::string& name, int col) {
  return Pad(std::string(static_cast<size_t>(col - 1), ' ') + name, 80);
}

// The prompt begins at column 28. Comparing the whole row also proves that nothing else is left on
// it.
std::string PromptRow() { return Pad(std::string(27, ' ') + kPrompt, 80); }

// The menu is all there on `lines` rows: its last line and the backdrop's
// last cell (a frame can take more than one read to arrive).
bool MenuShown(const Terminal& t, int lines = 25) {
  return t.Contains(kMenuLast) && t.CharAt(lines, 80) == 0xB0;
}

// The screen shows `rows` (row number, text) exactly.
bool RowsAre(const Terminal& t, const std::vector<std::pair<int, std::string>>& rows) {
  // Gives a plain bool so that it can be polled inside WaitFor while a page is still arriving.
  // Each text must be padded to the full 80 columns, or it can never match.
  for (const auto& [r, text] : rows) {
    if (t.Row(r) != text) return false;
  }
  return true;
}

// A piece of a printed line with the colour its characters must have.
struct Run {
  std::string text;
  int fg;
};

// The row holds the runs and nothing after them, each visible character in
// its run's colour on the sample's background.
void ExpectRuns(const Terminal& t, int row, const std::vector<Run>& runs) {
  // The joined text is asserted before any colour is looked at, because the column count below is
  // only right when the text is in place. A failed assertion leaves this helper but not the test
  // that called it.
  std::string line;
  for (const auto& run : runs) line += run.text;
  ASSERT_EQ(t.Row(row), Pad(line, 80)) << "row " << row;
  int col = 1;
  for (const auto& run : runs) {
    for (char c : run.text) {
      // A blank shows no foreground, so its colours are not compared; the column still moves on.
      if (c != ' ') {
        EXPECT_EQ(t.CellAt(row, col).fg, run.fg) << "row " << row << " col " << col;
        EXPECT_EQ(t.CellAt(row, col).bg, kBack) << "row " << row << " col " << col;
      }
      col++;
    }
  }
}

// Starts the real program on the menu and reads back both the screen and the data files it writes.
// The fixture is built anew for each test, so data_ carries edits between the runs within one test
// but not into the next. StartMenu has to come first; Choose and Quit expect the menu to be
// showing, BackToMenu a screen waiting for any key.
class MenuTest : public ::testing::Test {
 protected:
  // Rewrites the whole file around one changed byte, so call it while no dialmap is running on the
  // same data.
  void SetByte(size_t offset, int value) {
    std::string file = data_.Read("dialmap.dat");
    ASSERT_EQ(file.size(), 5604u);
    file[offset] = static_cast<char>(value);
    data_.Write("dialmap.dat", file);
  }
  // Reads the disk on every call and so sees what a running program has just stored. The cast
  // keeps values above 127 positive: city 199 would otherwise come back as -57 where char is
  // signed.
  int Byte(size_t offset) const {
    return static_cast<unsigned char>(data_.Read("dialmap.dat").at(offset));
  }
  // The name of city n as the listings show it, 16 characters.
  std::string City(int n) const {
    // Records are 16 bytes and numbered from 1, so city 14 lies at 208 to 223. A number past the
    // end of the file gives a blank name. n must not be 0: the offset would wrap round and substr
    // would throw.
    const std::string file = data_.Read("dmcity.dat");
    const size_t at = static_cast<size_t>(16 * (n - 1));
    return Upper(at + 16 <= file.size() ? file.substr(at, 16) : std::string(16, ' '));
  }

  // `lines` is the row count stored in the data, not the height of the terminal: a 43-row terminal
  // with 25 stored is waited for with 25.
  void StartMenu(Terminal& t, int lines = 25) {
    std::string error;
    ASSERT_TRUE(t.Start({}, data_.path(), {}, DialmapPath(), &error)) << error;
    ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t, lines); })) << t.Screen();
  }
  // Chooses `key` on the menu and waits for the choice's first screen.
  void Choose(Terminal& t, const std::string& key, const std::string& text) {
    // The key acts without Enter. `text` must be something the menu itself does not show, or the
    // wait would end on the old screen.
    t.Send(key);
    ASSERT_TRUE(t.WaitForText(text)) << t.Screen();
  }
  void BackToMenu(Terminal& t, int lines = 25) {
    t.Send("x");
    ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t, lines); })) << t.Screen();
  }
  // Works from the menu only; on the colour screen Esc merely leads back to the menu.
  void Quit(Terminal& t) {
    t.Send(keys::kEsc);
    EXPECT_EQ(t.WaitExit(), 0);
  }

  DataDir data_;
};

TEST_F(MenuTest, MenuStandsInTheMiddleOfTheShadeOnEveryRowCount) {
  // The box is 14 rows high. On 25 rows it covers 6 to 19, with 5 rows above and 6 below; on 43 it
  // covers 16 to 29, with 15 above and 14 below; on 50 there are 18 on each side. The odd row
  // falls on different sides, so the tops are listed rather than computed.
  const struct { int lines, top; } cases[] = {{25, 6}, {43, 16}, {50, 19}};
  // Rows counted from the top edge of the box; offset 10 is missing because a gap separates the
  // last choice from the others.
  const std::vector<std::pair<int, std::string>> lines = {
      {3, "1) Search a phone number"},    {4, "2) Search an area code"},
      {5, "3) Search for city prefixes"}, {6, "4) Change colors"},
      {7, "5) Change text mode"},         {8, "6) List DIALMAP cities"},
      {9, "7) Edit prefix codes"},        {11, "9) Exit to DOS"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    // Stored before the program starts, and the terminal is made equally tall, so that the menu
    // comes up in that mode from the first frame.
    SetByte(kSettings + 3, c.lines);
    Terminal t(c.lines, 80);
    StartMenu(t, c.lines);
    const int top = c.top;
    for (int r = 1; r <= c.lines; r++) {
      const bool boxRow = r >= top && r <= top + 13;
      for (int col = 1; col <= 80; col++) {
        // Columns 18 to 62 of the box rows are checked separately below. Every other cell must be
        // shade drawn in the background colour on black.
        if (boxRow && col >= 18 && col <= 62) continue;
        ASSERT_EQ(t.CharAt(r, col), 0xB0) << r << "," << col;
        ASSERT_EQ(t.CellAt(r, col).fg, kBack) << r << "," << col;
        ASSERT_EQ(t.CellAt(r, col).bg, 0) << r << "," << col;
      }
    }
    // 43 edge characters and two corners make the 45 columns; substr counts from 0, so 17 is
    // column 18.
    const std::string edge(43, '\xCD');
    EXPECT_EQ(t.Row(top).substr(17, 45), "\xC9" + edge + "\xBB");
    EXPECT_EQ(t.Row(top + 13).substr(17, 45), "\xC8" + edge + "\xBC");
    for (int r = top + 1; r <= top + 12; r++) {
      EXPECT_EQ(t.CharAt(r, 18), 0xBA) << r;
      EXPECT_EQ(t.CharAt(r, 62), 0xBA) << r;
    }
    EXPECT_EQ(t.Row(top + 2).substr(18, 43), std::string(43, ' '));
    for (int col : {18, 40, 62}) {
      EXPECT_EQ(t.CellAt(top, col).fg, kHigh);
      EXPECT_EQ(t.CellAt(top + 13, col).bg, kBack);
    }
    EXPECT_EQ(t.Row(top + 1).substr(19, 12), "DIALMAP v3.1");
    EXPECT_EQ(t.CellAt(top + 1, 20).fg, kHigh);
    EXPECT_EQ(t.CellAt(top + 1, 20).bg, kBack);
    EXPECT_NE(t.CharAt(top + 1, 34), ' ');  // the credit line, in the normal colour
    EXPECT_EQ(t.CellAt(top + 1, 34).fg, kNormal);
    for (const auto& [offset, text] : lines) {
      EXPECT_EQ(t.Row(top + offset).substr(27, text.size()), text);
      EXPECT_EQ(t.CellAt(top + offset, 28).fg, kNormal);
      EXPECT_EQ(t.CellAt(top + offset, 28).bg, kBack);
    }
    EXPECT_FALSE(t.CursorVisible());
    Quit(t);
  }
}

TEST_F(MenuTest, NumberSearchReportsEachWordInItsColoursUnderThePrompt) {
  Terminal t;
  StartMenu(t);
  Choose(t, "1", "Enter a number: ");
  // One word of each kind: a number without area code gets a line for each of the seven area codes
  // (rows 3 to 9), a bare area code gets an error, and a full number gets a single line.
  t.Send("555-1212 818 818-555-1234\r");
  // The rows are read only after the prompt has arrived; without the wait the checks would race
  // the program's output.
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(25) == PromptRow(); })) << t.Screen();
  EXPECT_EQ(t.Row(1), Pad("Enter a number: 555-1212 818 818-555-1234", 80));
  EXPECT_EQ(t.Row(2), Pad("", 80));
  ExpectRuns(t, 3,
             {{"The number ", kNormal},
              {"555-1212", kHigh},
              {" is ", kNormal},
              {"assigned to ", kNormal},
              {"ARCADIA", kHigh},
              {" in the ", kNormal},
              {"818", kHigh},
              {" area code", kNormal},
              {" (TOLL)", kHigh}});
  const char* others[] = {"213", "714", "619", "805", "602", "310"};
  for (int i = 0; i < 6; i++) {
    ExpectRuns(t, 4 + i,
               {{"The number ", kNormal},
                {"555-1212", kHigh},
                {" is ", kNormal},
                {"NOT ASSIGNED", kHigh},
                {" in the ", kNormal},
                {others[i], kHigh},
                {" area code", kNormal}});
  }
  EXPECT_EQ(t.Row(10), Pad("", 80));
  ExpectRuns(t, 11,
             {{"818 - ERROR: ", kHigh}, {" This is an area code, not a phone number!", kNormal}});
  EXPECT_EQ(t.Row(12), Pad("", 80));
  ExpectRuns(t, 13,
             {{"The number ", kNormal},
              {"555-1234", kHigh},
              {" is ", kNormal},
              {"assigned to ", kNormal},
              {"ARCADIA", kHigh},
              {" in the ", kNormal},
              {"818", kHigh},
              {" area code", kNormal},
              {" (TOLL)", kHigh}});
  for (int r = 14; r <= 24; r++) EXPECT_EQ(t.Row(r), Pad("", 80)) << r;
  EXPECT_EQ(t.Row(25).find(kPrompt), 27u);
  BackToMenu(t);
  Quit(t);
}

TEST_F(MenuTest, AreaCodeListingGoesPageByPageBackToTheMenu) {
  Terminal t;
  // Each entry as the file says it should read, with its colour.
  std::vector<std::string> entries;
  std::vector<int> colours;
  const std::string file = data_.Read("dialmap.dat");
  for (int p = 201; p <= 999; p++) {
    const int n = static_cast<unsigned char>(file[PrefixOffset(1, p)]);
    // An unassigned prefix holds 0, which City cannot take.
    const std::string name = n == 0 ? std::string(16, ' ') : City(n);
    // Judged by the name rather than the number, so a city number beyond the city file, or a blank
    // record, also counts as not assigned.
    const bool assigned = name != std::string(16, ' ');
    entries.push_back(" " + std::to_string(p) + " - " + (assigned ? name : "NOT ASSIGNED"));
    colours.push_back(assigned ? kHigh : kNormal);
  }
  // The page of `count` entries from index `first`, beginning on `row`,
  // with blank rows down to the pager's prompt.
  auto expectPage = [&](size_t first, int row, size_t count) {
    std::vector<std::pair<int, std::string>> rows;
    for (size_t i = 0; i < count; i += 3) {
      std::vector<std::string> three;
      for (size_t j = i; j < i + 3 && j < count; j++) three.push_back(entries[first + j]);
      rows.push_back({row + static_cast<int>(i / 3), GridRow(three)});
    }
    // rows.back() needs at least one row, so count must not be 0. Checking the blank rows too
    // shows that nothing of the previous page was left behind.
    for (int r = rows.back().first + 1; r <= 24; r++) rows.push_back({r, Pad("", 80)});
    rows.push_back({25, PromptRow()});
    ASSERT_TRUE(t.WaitFor([&] { return RowsAre(t, rows); }))
        << "page from " << entries[first] << "\n"
        << t.Screen();
    for (size_t i = 0; i < count; i++) {
      // Entries run across before they run down: index 4 is in the second row, second column. The
      // colour is read one column further on because each entry begins with a blank.
      const int r = row + static_cast<int>(i / 3), col = kEntryCols[i % 3];
      EXPECT_EQ(t.CellAt(r, col + 1).fg, colours[first + i]) << entries[first + i];
    }
  };
  StartMenu(t);
  Choose(t, "2", "Enter Area Code: ");
  t.Send("818\r");
  // The header takes four rows, so 19 rows of three remain, rows 5 to 23; later pages have 23
  // rows, which makes 69 entries.
  expectPage(0, 5, 57);  // 201-257 under the header
  // A fatal failure inside the lambda ends only the lambda, so the test has to stop itself here
  // before it pages on from a wrong screen.
  if (HasFatalFailure()) return;
  EXPECT_EQ(t.Row(1), Pad("Enter Area Code: 818", 80));
  EXPECT_EQ(t.Row(2), Pad("", 80));
  EXPECT_EQ(t.Row(3), Pad("AREA CODE 818", 80));
  EXPECT_EQ(t.CellAt(3, 1).fg, kHigh);
  EXPECT_EQ(t.Row(4), Pad("-------------", 80));
  EXPECT_EQ(t.CellAt(4, 1).fg, kNormal);
  size_t first = 57;
  while (first + 69 <= entries.size()) {
    t.Send("x");
    expectPage(first, 1, 69);
    if (HasFatalFailure()) return;
    first += 69;
  }
  // 57 + 10 * 69 = 747, and another 69 would pass the 799 entries. The 52 left fill 17 rows of
  // three and put 999 alone on row 18.
  ASSERT_EQ(first, 747u);  // ten full pages after the first
  t.Send("x");
  expectPage(first, 1, entries.size() - first);  // 948-999, then a blank row
  EXPECT_EQ(t.Row(18), GridRow({entries.back()}));
  BackToMenu(t);
  Quit(t);
}

TEST_F(MenuTest, CityPrefixesComeUnderATitleTwentyToARow) {
  // VAN NUYS is city 14 of the sample, in 818, and local from the home exchange.
  ASSERT_EQ(City(14), Pad("VAN NUYS", 16));
  const std::string file = data_.Read("dialmap.dat");
  std::vector<int> prefixes;
  for (int p = 201; p <= 999; p++) {
    if (file[PrefixOffset(1, p)] == 14) prefixes.push_back(p);
  }
  // These two conditions on the sample make sure that the listing has both a full row and a
  // shorter last one.
  ASSERT_GT(prefixes.size(), 20u);
  ASSERT_NE(prefixes.size() % 20, 0u);
  std::vector<std::pair<int, std::string>> rows;
  for (size_t i = 0; i < prefixes.size(); i += 20) {
    std::string row;
    for (size_t j = i; j < i + 20 && j < prefixes.size(); j++)
      row += " " + std::to_string(prefixes[j]);
    // A blank and three digits, twenty times, fill the 80 columns exactly.
    rows.push_back({5 + static_cast<int>(i / 20), Pad(row, 80)});
  }
  rows.push_back({rows.back().first + 1, Pad("", 80)});
  rows.push_back({25, PromptRow()});

  Terminal t;
  StartMenu(t);
  Choose(t, "3", "Enter a city: ");
  // Lower case and blanks around the name must still find the city.
  t.Send("  van nuys \r");
  ASSERT_TRUE(t.WaitFor([&] { return RowsAre(t, rows); })) << t.Screen();
  EXPECT_EQ(t.Row(2), Pad("", 80));
  const std::string title = "VAN NUYS (818 area code) (LOCAL)";
  EXPECT_EQ(t.Row(3), Pad(title, 80));
  EXPECT_EQ(t.Row(4), Pad(std::string(title.size(), '-'), 80));
  EXPECT_EQ(t.CellAt(3, 1).fg, kHigh);
  // The title is 32 characters long, so this is the last dash of its underline; column 78 below is
  // the first digit of the twentieth prefix.
  EXPECT_EQ(t.CellAt(4, 32).fg, kHigh);
  EXPECT_EQ(t.CellAt(5, 2).fg, kNormal);
  EXPECT_EQ(t.CellAt(5, 78).fg, kNormal);
  BackToMenu(t);
  Quit(t);
}

TEST_F(MenuTest, ColoursAreStoredOnEnterAndLeftAloneOnEsc) {
  Terminal t;
  StartMenu(t);
  Choose(t, "4", "Current foreground color:");
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(8) == NameRow("LIGHT GREY", 35); })) << t.Screen();
  t.Send(keys::kRight);  // foreground 7 -> 8
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(8) == NameRow("DARK GREY", 36); })) << t.Screen();
  // The arrows up and down move between the three colours, left and right change the chosen one.
  t.Send(keys::kDown);
  t.Send(keys::kRight);  // background 1 -> 2
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(11) == NameRow("GREEN", 38); })) << t.Screen();
  t.Send(keys::kDown);
  t.Send(keys::kLeft);  // highlight 14 -> 13
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(14) == NameRow("LIGHT MAGENTA", 34); })) << t.Screen();
  EXPECT_EQ(Byte(kSettings), kHigh);  // nothing stored before Enter
  EXPECT_EQ(Byte(kSettings + 1), kNormal);
  EXPECT_EQ(Byte(kSettings + 2), kBack);

  t.Send(keys::kEnter);
  // Looks at the first and last cells of the shade and at a menu entry, so a menu still in the old
  // colours, or only partly redrawn, does not satisfy the wait.
  auto inNewColours = [&] {
    return MenuShown(t) && t.CellAt(1, 1).fg == 2 && t.CellAt(25, 80).fg == 2 &&
           t.CellAt(9, 28).fg == 8 && t.CellAt(9, 28).bg == 2;
  };
  ASSERT_TRUE(t.WaitFor(inNewColours)) << t.Screen();
  EXPECT_EQ(Byte(kSettings), 13);
  EXPECT_EQ(Byte(kSettings + 1), 8);
  EXPECT_EQ(Byte(kSettings + 2), 2);
  EXPECT_EQ(Byte(kSettings + 3), 25);
  EXPECT_EQ(t.CellAt(6, 18).fg, 13);  // the box and the title
  EXPECT_EQ(t.CellAt(6, 18).bg, 2);
  EXPECT_EQ(t.CellAt(7, 20).fg, 13);
  EXPECT_EQ(t.CellAt(17, 28).fg, 8);
  EXPECT_EQ(t.CellAt(1, 1).bg, 0);

  const std::string stored = data_.Read("dialmap.dat");
  Choose(t, "4", "Current foreground color:");
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(8) == NameRow("DARK GREY", 36); })) << t.Screen();
  t.Send(keys::kRight);
  // Up from the first colour wraps round to the last. Two colours are now changed, 8 to 9 and 13
  // to 14, and Esc must drop both.
  t.Send(keys::kUp);  // to the highlight
  t.Send(keys::kRight);
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(14) == NameRow("YELLOW", 37); })) << t.Screen();
  t.Send(keys::kEsc);
  ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); })) << t.Screen();
  EXPECT_TRUE(inNewColours());
  EXPECT_EQ(t.CellAt(6, 18).fg, 13);
  EXPECT_EQ(data_.Read("dialmap.dat"), stored);
  Quit(t);
}

TEST_F(MenuTest, TextModeIsStoredWhenTheTerminalCanShowIt) {
  {
    // Tall enough for 43 rows while the data still says 25, so the menu first appears in the
    // 25-row layout.
    Terminal t(43, 80);
    StartMenu(t);
    Choose(t, "5", "Choose text mode: ");
    EXPECT_EQ(t.Row(2), Pad("1) 25 Lines", 80));
    EXPECT_EQ(t.Row(3), Pad("2) 43 Lines (EGA needed)", 80));
    EXPECT_EQ(t.Row(4), Pad("3) 50 Lines (VGA needed)", 80));
    t.Send("2\r");
    // The corner on row 16 is the top of the box in the 43-row layout; its last choice is then on
    // row 27.
    ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t, 43) && t.CharAt(16, 18) == 0xC9; }))
        << t.Screen();
    EXPECT_EQ(t.Row(27).substr(27, 14), kMenuLast);
    EXPECT_EQ(t.CharAt(6, 18), 0xB0);  // the shade where the 25-row box stood
    EXPECT_EQ(Byte(kSettings + 3), 43);
    Quit(t);
  }
  // The first half left 43 in the file; the refused choice has to start from 25 again.
  SetByte(kSettings + 3, 25);
  const std::string before = data_.Read("dialmap.dat");
  Terminal t;
  StartMenu(t);
  Choose(t, "5", "Choose text mode: ");
  t.Send("3\r");
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(25) == PromptRow(); })) << t.Screen();
  EXPECT_EQ(t.Row(6), Pad("Choose text mode: 3", 80));
  EXPECT_EQ(t.Row(7), Pad("", 80));
  EXPECT_EQ(t.Row(8), Pad("VGA Video Card not installed!", 80));
  EXPECT_EQ(t.CellAt(8, 1).fg, kHigh);
  BackToMenu(t);
  EXPECT_EQ(t.CharAt(6, 18), 0xC9);
  EXPECT_EQ(data_.Read("dialmap.dat"), before);
  Quit(t);
}

TEST_F(MenuTest, CityListTakesThreePagesThenThePrompt) {
  // The three pages of the grid, 69 + 69 + 61 names, in city-number order.
  auto pageRows = [&](int firstCity, int lastCity) {
    std::vector<std::pair<int, std::string>> rows;
    int r = 1;
    for (int n = firstCity; n <= lastCity; n += 3, r++) {
      std::vector<std::string> three;
      for (int m = n; m < n + 3 && m <= lastCity; m++) three.push_back(City(m));
      rows.push_back({r, GridRow(three)});
    }
    // r carries on from the loop above, at the first row without names: row 24 after 69 names, row
    // 22 after 61.
    for (; r <= 24; r++) rows.push_back({r, Pad("", 80)});
    rows.push_back({25, PromptRow()});
    return rows;
  };
  Terminal t;
  StartMenu(t);
  // Sent directly instead of through Choose, because the list has no heading to wait for; the
  // complete first page is awaited instead.
  t.Send("6");
  const auto page1 = pageRows(1, 69), page2 = pageRows(70, 138), page3 = pageRows(139, 199);
  ASSERT_TRUE(t.WaitFor([&] { return RowsAre(t, page1); })) << t.Screen();
  EXPECT_EQ(t.CellAt(1, 1).fg, kNormal);
  EXPECT_EQ(t.CellAt(1, 1).bg, kBack);
  t.Send("x");
  ASSERT_TRUE(t.WaitFor([&] { return RowsAre(t, page2); })) << t.Screen();
  t.Send("x");
  ASSERT_TRUE(t.WaitFor([&] { return RowsAre(t, page3); })) << t.Screen();
  EXPECT_EQ(page3[20].second, GridRow({City(199)}));  // row 21: the last name alone
  BackToMenu(t);
  Quit(t);
}

TEST_F(MenuTest, PrefixEditorAssignsRefusesAndGoesAgainOnY) {
  // Offset 9 of the file: 210 is the tenth prefix of the first block.
  const size_t at = PrefixOffset(1, 210);
  ASSERT_EQ(Byte(at), 0);  // 818-210 is unassigned in the sample
  ASSERT_EQ(City(2), Pad("TARZANA", 16));
  std::string expected = data_.Read("dialmap.dat");
  expected[at] = 2;

  Terminal t;
  StartMenu(t);
  Choose(t, "7", "Enter area code: ");
  t.Send("818\r");
  ASSERT_TRUE(t.WaitForText("Enter prefix: ")) << t.Screen();
  t.Send("210\r");
  ASSERT_TRUE(t.WaitForText("Change to [CR skips]: ")) << t.Screen();
  EXPECT_EQ(t.Row(4), Pad("City currently assigned is: UNASSIGNED", 80));
  t.Send(" tarzana \r");
  ASSERT_TRUE(t.WaitForText("Edit another [N]? ")) << t.Screen();
  ExpectRuns(t, 7,
             {{"Area code ", kNormal},
              {"818", kHigh},
              {", prefix code ", kNormal},
              {"210", kHigh},
              {" now assigned to ", kNormal},
              {"TARZANA", kHigh}});
  EXPECT_EQ(data_.Read("dialmap.dat"), expected);  // that one byte and nothing else

  t.Send("Y\r");  // a new pass on a cleared screen
  // The first pass left "Enter area code: " with its answer on the screen, so waiting for that
  // text alone would succeed at once. The bare prompt and an empty row 7 occur only after the
  // clearing.
  ASSERT_TRUE(t.WaitFor([&] {
    return t.Row(1) == Pad("Enter area code: ", 80) && t.Row(7) == Pad("", 80);
  })) << t.Screen();
  t.Send("818\r");
  ASSERT_TRUE(t.WaitForText("Enter prefix: ")) << t.Screen();
  t.Send("210\r");
  ASSERT_TRUE(t.WaitForText("Change to [CR skips]: ")) << t.Screen();
  EXPECT_EQ(t.Row(4), Pad("City currently assigned is: TARZANA", 80));
  t.Send("atlantis\r");
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(25) == PromptRow(); })) << t.Screen();
  ExpectRuns(
      t, 7,
      {{"The city of ", kNormal}, {"ATLANTIS", kHigh}, {" is not supported by DIALMAP!", kNormal}});
  EXPECT_EQ(data_.Read("dialmap.dat"), expected);
  BackToMenu(t);

  // The same run must answer from the edited data, without a restart.
  Choose(t, "1", "Enter a number: ");
  t.Send("818-210\r");
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(25) == PromptRow(); })) << t.Screen();
  // Compares the first 46 characters only, up to the first digit of the area code; the length has
  // to follow the text if that changes.
  EXPECT_EQ(t.Row(3).substr(0, 46), "The prefix 210 is assigned to TARZANA in the 8");
  BackToMenu(t);
  Quit(t);
}

TEST_F(MenuTest, NineAndEscEndTheRunAndGiveTheTerminalBack) {
  for (const std::string_view key : {std::string_view("9"), keys::kEsc}) {
    SCOPED_TRACE(key == keys::kEsc ? "Esc" : "9");
    Terminal t;
    // Puts a line on the ordinary screen before the start, so that its return at the end proves
    // the old contents were restored.
    t.Prefill("$ dialmap\r\n");
    // Taken before the program changes the terminal, to be compared after it has ended.
    const std::string stty = t.SttyState();
    StartMenu(t);
    // Shows that the alternate screen and the hidden cursor were really in effect; otherwise the
    // checks after the exit would prove nothing.
    ASSERT_TRUE(t.AltScreen());
    ASSERT_FALSE(t.CursorVisible());
    t.Send(key);
    EXPECT_EQ(t.WaitExit(), 0);
    EXPECT_EQ(t.SttyState(), stty);
    EXPECT_FALSE(t.AltScreen());
    EXPECT_TRUE(t.CursorVisible());
    EXPECT_EQ(t.Row(1).substr(0, 9), "$ dialmap");
  }
}

}  // namespace
}  // namespace dm::e2e
