// STRIP: blanks are every code 0..32; the length is kept except by TrimBlanks.
#include "shell/strip.h"

#include <gtest/gtest.h>

#include <string>

namespace dm {
namespace {

// Nine characters, three before the kept text and three after it. The length 3 is given because a
// plain literal would end at its NUL.
const std::string kPadded = std::string("\t \x01") + "A B" + std::string(" \0\n", 3);

TEST(StripBlanks, RemovesEveryControlCodeAndKeepsTheLength) {
  struct Case {
    int16_t mode;
    std::string kept;
  };
  // The kept lengths are 9, 6, 6 and 3 for modes 0 to 3. Mode 2's literal is split so that the hex
  // escape does not take the A as another digit.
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
    // In mode 0 n equals the size, so the search starts at the end and finds nothing.
    EXPECT_EQ(text.find_first_not_of(' ', static_cast<size_t>(n)), std::string::npos)
        << "padded with spaces, mode " << c.mode;
  }
}

TEST(TrimBlanks, CutsTheText) {
  std::string text = kPadded;
  TrimBlanks(text);
  EXPECT_EQ(text, "A B");
  // Blank throughout: the leading loop alone uses it up.
  std::string blank = " \t ";
  TrimBlanks(blank);
  EXPECT_EQ(blank, "");
  EXPECT_EQ(std::string("\xff"), TrimmedCopy(" \xff "));  // code 255 is no blank
}

TEST(TrimmedCopy, LeavesItsArgumentAlone) {
  const std::string text = "  WEST  ";
  EXPECT_EQ(TrimmedCopy(text), "WEST");
  EXPECT_EQ(text, "  WEST  ");
}

}  // namespace
}  // namespace dm
