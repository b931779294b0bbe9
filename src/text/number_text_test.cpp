// The number conversions and the digit and letter tests, as tables of cases.
#include "text/number_text.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace dm {
namespace {

TEST(HasDigitAndLetter, Table) {
  EXPECT_EQ(HasDigit("ab9"), 1);
  EXPECT_EQ(HasDigit("abc-"), 0);
  EXPECT_EQ(HasDigit(""), 0);
  EXPECT_EQ(HasLetter("12z"), 1);
  EXPECT_EQ(HasLetter("Q"), 1);
  EXPECT_EQ(HasLetter("12-@[`{"), 0);  // the neighbours of A-Z and a-z are no letters
  EXPECT_EQ(HasLetter("\x8e"), 0);     // CP437 letters outside a-z do not count
}

// The value wraps modulo 65536 and is then read as signed: 40000 becomes 40000 - 65536 = -25536,
// and 70000 leaves 4464. The minus is applied after the wrap, so -40000 gives 25536. A "+" or a
// space after the minus stops the reading before any digit, hence 0.
TEST(TextToInt, Table) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"818-555", 818},  {" 5", 5},        {"-12", -12},      {"5X", 5},          {"X5", 0},
      {"+5", 0},         {"- 5", 0},       {"40000", -25536}, {"70000", 4464},    {"", 0},
      {"   ", 0},        {"\t\x01 7", 7},  {"-", 0},          {"-32768", -32768}, {"65536", 0},
      {"-40000", 25536}, {"32767", 32767}, {"007", 7},        {"12 3", 12},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(TextToInt(text), value) << "\"" << text << "\"";
}

// Only the digits TextToInt would read count: "X99999" has none at its start and "12 99999" stops
// at the space, so both fit. 66354 must be refused because it would wrap to 818 and pass for a
// real number.
TEST(TextIntFits, TrueExactlyWhenTheNumberDidNotWrap) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"32767", true},
      {"32768", false},
      {"-32768", true},
      {"-32769", false},
      {"66354", false},
      {"0818", true},
      {"0000000000818", true},
      {"555-1234", true},
      {"66091-1234", false},
      {"", true},
      {"X99999", true},
      {" \t-00040000", false},
      {"99999999999999999999", false},
      {"12 99999", true},
  };
  for (const auto& [text, fits] : cases) EXPECT_EQ(TextIntFits(text), fits) << "\"" << text << "\"";
}

TEST(IntToText, Table) {
  EXPECT_EQ(IntToText(818), " 818");
  EXPECT_EQ(IntToText(0), " 0");
  EXPECT_EQ(IntToText(-7), "-7");
  // -32768 has no positive counterpart in 16 bits, so its digits show that the magnitude is taken
  // unsigned.
  EXPECT_EQ(IntToText(-32768), "-32768");
  EXPECT_EQ(IntToText(32767), " 32767");
}

}  // namespace
}  // namespace dm
