// STRIP: StripSpaces strips spaces only, the Blanks helpers every code 0..32;
// the length is kept except by the helpers that return or cut the text.
#include "text/strip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dm {
namespace {

// Runs the trimming functions over small tables, checking both the text and the reported length.
// The in-place functions get a fresh text for each mode, with the length preset to -1 so that one
// left unwritten shows. kPadded carries the mixed blanks; its tail is built with an explicit size
// of 3, since a plain literal would end at the NUL.
const std::string kPadded = std::string("\t \x01") + "A B" + std::string(" \0\n", 3);

TEST(StripSpaces, KeepsTheLengthForEveryMode) {
  struct Case {
    int16_t mode;
    std::string text;
    int32_t length;
  };
  // Mode 2 leaves the text looking unchanged, because the padding replaces the spaces it removed;
  // only the length, 4 instead of 6, shows the strip.
  const std::vector<Case> cases = {
      {1, "AB    ", 4}, {2, "  AB  ", 4}, {3, "AB    ", 2}, {0, "  AB  ", 6}};
  for (const auto& c : cases) {
    std::string text = "  AB  ";
    int16_t mode = c.mode;
    int32_t n = -1;
    StripSpaces(text, mode, n);
    EXPECT_EQ(text, c.text) << "mode " << c.mode;
    EXPECT_EQ(n, c.length) << "mode " << c.mode;
  }
  // The leading tab stops the strip at once, while the trailing space goes, so n is 2.
  std::string tabbed = "\tA ";
  int16_t mode = 3;
  int32_t n = 0;
  StripSpaces(tabbed, mode, n);
  EXPECT_EQ(tabbed.substr(0, static_cast<size_t>(n)), "\tA");  // only spaces are stripped
}

TEST(StripBlanks, RemovesEveryControlCodeAndKeepsTheLength) {
  struct Case {
    int16_t mode;
    std::string kept;
  };
  // The literal in the mode 2 case is split because a hex escape takes every hex digit after it,
  // and the A would join \x01.
  for (const Case& c : {Case{0, kPadded}, Case{1, "A B" + std::string(" \0\n", 3)},
                        Case{2,
                             "\t \x01"
                             "A B"},
                        Case{3, "A B"}}) {
    std::string text = kPadded;
    int16_t mode = c.mode;
    int32_t n = -1;
    StripBlanks(text, mode, n);
    EXPECT_EQ(text.size(), kPadded.size()) << "mode " << c.mode;
    EXPECT_EQ(text.substr(0, static_cast<size_t>(n)), c.kept) << "mode " << c.mode;
    // A control code left behind after position n would be found here; in mode 0, n is the full
    // size and nothing remains to search.
    EXPECT_EQ(text.find_first_not_of(' ', static_cast<size_t>(n)), std::string::npos)
        << "padded with spaces, mode " << c.mode;
  }
}

TEST(TrimBlanks, CutsTheText) {
  std::string text = kPadded;
  TrimBlanks(text);
  EXPECT_EQ(text, "A B");
  std::string blank = " \t ";
  TrimBlanks(blank);
  EXPECT_EQ(blank, "");
  // As a signed char, 255 would be negative and pass a plain <= 32 test.
  EXPECT_EQ(std::string("\xff"), TrimmedCopy(" \xff "));  // code 255 is no blank
}

TEST(TrimmedCopy, LeavesItsArgumentAlone) {
  const std::string text = "  WEST  ";
  EXPECT_EQ(TrimmedCopy(text), "WEST");
  EXPECT_EQ(text, "  WEST  ");
}

TEST(WithoutSpaces, OnlyCode32CountsAndTheArgumentStays) {
  struct Case {
    std::string text;
    std::string outer;
    std::string trailing;
    bool allSpaces;
  };
  // In the last row the NUL survives, as it is no space: only its neighbours are removed.
  const std::vector<Case> cases = {
      {"  AB C  ", "AB C", "  AB C", false},
      {"", "", "", true},
      {"   ", "", "", true},
      {"\tA\t", "\tA\t", "\tA\t", false},
      {std::string(" \0 ", 3), std::string("\0", 1), std::string(" \0", 2), false},
  };
  for (const Case& c : cases) {
    const std::string text = c.text;
    EXPECT_EQ(WithoutOuterSpaces(text), c.outer) << "\"" << c.text << "\"";
    EXPECT_EQ(WithoutTrailingSpaces(text), c.trailing) << "\"" << c.text << "\"";
    EXPECT_EQ(IsAllSpaces(text), c.allSpaces) << "\"" << c.text << "\"";
    EXPECT_EQ(text, c.text);
  }
}

}  // namespace
}  // namespace dm
