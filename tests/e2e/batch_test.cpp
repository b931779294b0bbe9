// Batch runs of the real program: answers in order, listings across pages on
// the terminal, and the same text through a pipe, page for page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/harness.h"

namespace dm::e2e {
namespace {

constexpr const char* kPrompt = "Press any key to continue";

std::string Trimmed(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

bool PromptShown(const Terminal& t) { return t.Row(t.rows()).find(kPrompt) == 27; }

void StartIn(Terminal& t, const DataDir& data, const std::vector<std::string>& args) {
  std::string error;
  ASSERT_TRUE(t.Start(args, data.path(), {}, DialmapPath(), &error)) << error;
  ASSERT_TRUE(t.WaitFor([&] { return PromptShown(t); })) << t.Screen();
}

// The text of rows 1..rows-1 as the pager shows them, trailing blank rows dropped.
std::vector<std::string> PageLines(const Terminal& t) {
  std::vector<std::string> lines;
  for (int r = 1; r < t.rows(); r++) lines.push_back(Trimmed(t.Row(r)));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

TEST(BatchTest, AGoodAndARejectedWordAreAnsweredInTheirOrder) {
  DataDir data;
  Terminal t;
  StartIn(t, data, {"555-CALL", "818-555"});
  EXPECT_EQ(Trimmed(t.Row(3)), "555-CALL - ERROR: Mixing numbers and letters");
  EXPECT_EQ(t.CellAt(3, 1).fg, 14);
  EXPECT_EQ(t.CellAt(3, 19).fg, 7);
  EXPECT_EQ(Trimmed(t.Row(4)), "");
  EXPECT_EQ(t.Row(5).rfind("The prefix 555 is assigned to ARCADIA in the 818 area code", 0), 0u)
      << t.Screen();
  EXPECT_EQ(t.CellAt(5, 12).fg, 14);  // the prefix, highlighted
  EXPECT_EQ(Trimmed(t.Row(6)), "");
  t.Send("x");
  EXPECT_EQ(t.WaitExit(), 1);  // 555-CALL is an error line
  EXPECT_FALSE(t.AltScreen());
}

TEST(BatchTest, AnAreaCodeListingGoesOnOnAClearedScreenAfterAKey) {
  DataDir data;
  Terminal t;
  StartIn(t, data, {"818"});
  // Banner on rows 1-2, an empty row, the header and its hyphens, then 18 rows of three.
  EXPECT_EQ(Trimmed(t.Row(4)), "AREA CODE 818");
  EXPECT_EQ(Trimmed(t.Row(5)), "-------------");
  EXPECT_EQ(t.Row(6).substr(0, 7), " 201 - ");
  EXPECT_EQ(t.Row(6).substr(26, 7), " 202 - ");
  EXPECT_EQ(t.Row(6).substr(54, 7), " 203 - ");
  EXPECT_EQ(t.Row(23).substr(54, 7), " 254 - ");
  EXPECT_EQ(Trimmed(t.Row(24)), "");

  t.Send(" ");
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(1).substr(0, 7) == " 255 - "; })) << t.Screen();
  EXPECT_TRUE(t.WaitFor([&] { return PromptShown(t); }));
  EXPECT_EQ(t.Row(23).substr(54, 7), " 323 - ");
  EXPECT_TRUE(t.Running());
}

TEST(BatchTest, ACityListingShowsItsTitleAndItsPrefixesTwentyToARow) {
  DataDir data;
  Terminal t;
  StartIn(t, data, {"van_nuys"});  // 66 prefixes: more than a row
  EXPECT_EQ(Trimmed(t.Row(3)), "VAN NUYS (818 area code) (LOCAL)");
  EXPECT_EQ(Trimmed(t.Row(4)), std::string(32, '-'));
  EXPECT_EQ(t.CellAt(3, 1).fg, 14);
  EXPECT_EQ(t.CellAt(4, 1).fg, 14);
  const std::string prefixes = t.Row(5);
  EXPECT_EQ(prefixes.size(), 80u);
  for (int i = 0; i < 20; i++) {
    EXPECT_EQ(prefixes[static_cast<size_t>(4 * i)], ' ') << "prefix " << i;
    EXPECT_NE(prefixes[static_cast<size_t>(4 * i + 1)], ' ') << "prefix " << i;
  }
  EXPECT_EQ(t.CellAt(5, 2).fg, 7);
  t.Send("\r");
  EXPECT_EQ(t.WaitExit(), 0);
}

TEST(BatchTest, ThroughAPipeTheTextIsWhatTheTerminalShowsPageForPage) {
  DataDir data;
  const std::vector<std::string> args = {"818", "burbank", "12", "555"};
  RunResult plain = RunPlain(args, data.path());
  ASSERT_EQ(plain.status, 1);  // 12 is an error line

  Terminal t;
  StartIn(t, data, args);
  std::string onScreen;
  while (true) {
    for (const auto& line : PageLines(t)) onScreen += line + "\n";
    t.Mark();
    t.Send("x");
    // Either the next page arrives or, after the final prompt, the program ends.
    ASSERT_TRUE(
        t.WaitFor([&] { return !t.Running() || (t.BytesSinceMark() > 0 && PromptShown(t)); }));
    if (!t.Running()) break;
    t.Settle();
  }
  EXPECT_EQ(plain.out, onScreen);
}

}  // namespace
}  // namespace dm::e2e
