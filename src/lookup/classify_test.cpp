// The classifier's ordered tests, as tables of cases.
#include "lookup/classify.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/number_text.h"

namespace dm {
namespace {

struct Case {
  std::string query;
  // A kind code or the exact error text, so rewording an error breaks these cases.
  std::string result;
};

// Many rows depend on the order of the classifier's tests. "818-200" names a known area code but
// is refused for its prefix first, and "555-555" passes the prefix test before its area code
// fails. "818-5551-212" has the right length and a good prefix, but its eighth character is no
// dash, so no kind fits. When a test is moved, these are the rows that show it.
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
  // A failed case does not stop the loop, so one run lists every row that a change affects.
  for (const auto& c : cases) {
    EXPECT_EQ(ClassifyQuery(c.query), c.result) << "query \"" << c.query << "\"";
  }
}

// The codes "1" to "6" read as non-zero numbers, so an error text can be told from a code either
// by its value or by its length.
TEST(ClassifyQuery, ErrorTextsReadAsZeroAndAreLong) {
  // One query for each of the five error texts, in turn: too low, mixed, too high, bad area code
  // and unrecognized.
  for (const std::string q : {"200", "555-CALL", "1000", "555-555", "ABC"}) {
    const std::string r = ClassifyQuery(q);
    EXPECT_GT(r.size(), 1u) << q;
    EXPECT_EQ(TextToInt(r), 0) << q;
  }
}

// Goes through ClassifyQuery instead of passing codes by hand, which ties the enum's numbering to
// the codes really returned. Renumbering either one alone fails here.
TEST(ClassifyTest, KindOfNamesEachCodeAndNoErrorText) {
  // The kNone rows cover three different errors: "100" and "55" are too low, "A1" is mixed and
  // "999-555" has a bad area code.
  const struct {
    const char* query;
    QueryKind kind;
  } cases[] = {
      // clang-format off: a table laid out by hand
      {"555", QueryKind::kPrefix},
      {"555-1234", QueryKind::kNumber},
      {"818-555", QueryKind::kAreaPrefix},
      {"818-555-1234", QueryKind::kAreaNumber},
      {"818", QueryKind::kAreaCode},
      {"BURBANK", QueryKind::kCity},
      {"LOS ANGELES 5", QueryKind::kCity},
      {"100", QueryKind::kNone},
      {"A1", QueryKind::kNone},
      {"999-555", QueryKind::kNone},
      {"55", QueryKind::kNone},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(KindOf(ClassifyQuery(c.query)), c.kind) << c.query;
}

}  // namespace
}  // namespace dm
