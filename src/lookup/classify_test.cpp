// The classifier's ordered tests and the two conversions, as tables of cases.
#include "lookup/classify.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dm {
namespace {

struct Case {
  std::string query;
  std::string result;
};

TEST(ClassifyQuery, KindsAndErrors) {
  const std::vector<Case> cases = {
      // Prefixes and area codes alone.
      {"200", "Prefix too low"},
      {"201", "1"},
      {"999", "1"},
      {"818", "5"},
      {"310", "5"},
      {"602", "5"},
      {"1000", "Prefix too high"},
      {"5551", "Prefix too high"},
      {"12", "Prefix too low"},
      {"0", "Prefix too low"},
      {"-5", "Prefix too low"},
      {"0999", "Unrecognized format"},  // four characters of value 999 or less
      {"-818", "Unrecognized format"},
      // Seven-digit numbers: the prefix test needs no dash.
      {"555-1212", "2"},
      {"200-1212", "Prefix too low"},
      {"2001212X", "Mixing numbers and letters"},
      {"5551212", "Unrecognized format"},
      {"5551200", "Prefix too low"},
      {"555-12 4", "2"},  // a space made from "_" is looked at only by the digit test
      // Area code with prefix.
      {"818-555", "3"},
      {"818-200", "Prefix too low"},
      {"555-555", "Bad area code"},
      {"000-555", "Unrecognized format"},
      // Ten-digit numbers.
      {"818-555-1212", "4"},
      {"310-201-0000", "4"},
      {"555-555-1212", "Bad area code"},
      {"818-200-1212", "Prefix too low"},
      {"000-555-1212", "Unrecognized format"},
      {"8185551212", "Unrecognized format"},
      {"818-5551-212", "Unrecognized format"},
      {"555-CALL", "Mixing numbers and letters"},
      // Cities.
      {"BURBANK", "6"},
      {"van nuys", "6"},
      {"LOS ANGELES", "6"},
      {"los angeles 7", "6"},
      {"LOS ANGELES 1", "6"},
      {"LOS ANGELES 14", "6"},
      {"LOS ANGELES 15", "Mixing numbers and letters"},
      {"LOS ANGELES 0", "Mixing numbers and letters"},
      {"LOS ANGELES-3", "Mixing numbers and letters"},
      {"LOSANGELES 5", "Mixing numbers and letters"},
      {"ABCD", "6"},
      {"SUNLAND-TUJUNGA", "6"},
      {"ABC", "Unrecognized format"},
      {"-", "Unrecognized format"},
      {"----", "Unrecognized format"},
      {"", "Unrecognized format"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClassifyQuery(c.query), c.result) << "query \"" << c.query << "\"";
  }
}

TEST(ClassifyQuery, ErrorTextsReadAsZeroAndAreLong) {
  for (const std::string q : {"200", "555-CALL", "1000", "555-555", "ABC"}) {
    const std::string r = ClassifyQuery(q);
    EXPECT_GT(r.size(), 1u) << q;
    EXPECT_EQ(TextToInt(r), 0) << q;
  }
}

TEST(HasDigitAndLetter, Table) {
  EXPECT_EQ(HasDigit("ab9"), 1);
  EXPECT_EQ(HasDigit("abc-"), 0);
  EXPECT_EQ(HasDigit(""), 0);
  EXPECT_EQ(HasLetter("12z"), 1);
  EXPECT_EQ(HasLetter("Q"), 1);
  EXPECT_EQ(HasLetter("12-@[`{"), 0);  // the neighbours of A-Z and a-z are no letters
  EXPECT_EQ(HasLetter("\x8e"), 0);     // CP437 letters outside a-z do not count
}

TEST(TextToInt, Table) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"818-555", 818},  {" 5", 5},        {"-12", -12},      {"5X", 5},          {"X5", 0},
      {"+5", 0},         {"- 5", 0},       {"40000", -25536}, {"70000", 4464},    {"", 0},
      {"   ", 0},        {"\t\x01 7", 7},  {"-", 0},          {"-32768", -32768}, {"65536", 0},
      {"-40000", 25536}, {"32767", 32767}, {"007", 7},        {"12 3", 12},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(TextToInt(text), value) << "\"" << text << "\"";
}

TEST(TextIntFits, TrueExactlyWhenTheNumberDidNotWrap) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"32767", true},    {"32768", false},  {"-32768", true},  {"-32769", false},
      {"66354", false},   {"0818", true},    {"0000000000818", true}, {"555-1234", true},
      {"66091-1234", false}, {"", true},     {"X99999", true},  {" \t-00040000", false},
      {"99999999999999999999", false},       {"12 99999", true},
  };
  for (const auto& [text, fits] : cases) EXPECT_EQ(TextIntFits(text), fits) << "\"" << text << "\"";
}

TEST(IntToText, Table) {
  EXPECT_EQ(IntToText(818), " 818");
  EXPECT_EQ(IntToText(0), " 0");
  EXPECT_EQ(IntToText(-7), "-7");
  EXPECT_EQ(IntToText(-32768), "-32768");
  EXPECT_EQ(IntToText(32767), " 32767");
}

TEST(ClassifyTest, KindOfNamesEachCodeAndNoErrorText) {
  const struct {
    const char* query;
    QueryKind kind;
  } cases[] = {
      {"555", QueryKind::kPrefix},          {"555-1234", QueryKind::kNumber},
      {"818-555", QueryKind::kAreaPrefix},  {"818-555-1234", QueryKind::kAreaNumber},
      {"818", QueryKind::kAreaCode},        {"BURBANK", QueryKind::kCity},
      {"LOS ANGELES 5", QueryKind::kCity},  {"100", QueryKind::kNone},
      {"A1", QueryKind::kNone},             {"999-555", QueryKind::kNone},
      {"55", QueryKind::kNone},
  };
  for (const auto& c : cases) EXPECT_EQ(KindOf(ClassifyQuery(c.query)), c.kind) << c.query;
}

}  // namespace
}  // namespace dm
