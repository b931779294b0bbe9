// The text forms of a dial plan: the digit sets in both notations, and the
// three bodies of one small plan that holds a whole hundred, a lone prefix,
// two area codes with the same prefixes and a class with no prefix.
#include "shell/dialplan_text.h"

#include <gtest/gtest.h>

namespace dm {
namespace {

// Bit d stands for digit d, so "01" gives 3 and "5" gives 32. The characters must be 0 to 9; a
// repeated one changes nothing.
DigitSet Digits(const std::string& digits) {
  DigitSet set = 0;
  for (char c : digits) set = static_cast<DigitSet>(set | 1u << (c - '0'));
  return set;
}

TEST(DialPlanTextTest, DigitSets) {
  // Three neighbouring digits or more become a range, two are written out: "012" is [0-2] but "01"
  // is [01]. In "2345789" the missing 6 splits the set into 2-5 and 7-9.
  const struct {
    const char* digits;
    const char* regex;
    const char* asterisk;
  } cases[] = {
      {"5", "5", "5"},
      {"0123456789", "[0-9]", "X"},
      {"123456789", "[1-9]", "Z"},
      {"23456789", "[2-9]", "N"},
      {"01", "[01]", "[01]"},
      {"012", "[0-2]", "[0-2]"},
      {"2345789", "[2-57-9]", "[2-57-9]"},
      {"13579", "[13579]", "[13579]"},
      {"0123456", "[0-6]", "[0-6]"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RegexDigits(Digits(c.digits)), c.regex) << c.digits;
    EXPECT_EQ(AsteriskDigits(Digits(c.digits)), c.asterisk) << c.digits;
  }
}

// 818: LOCAL 300-399 and 555; 213 and 310: ZONE2 201-206 each; TOLL none;
// 714: LD 999.
std::vector<ClassPlan> SmallPlan() {
  // The rows are area index less one: 0 is 818, 1 is 213, 2 is 714 and 6 is 310. The columns count
  // from kPlanFirstPrefix.
  PrefixClasses classes{};
  for (auto& area : classes) area.fill(CallClass::kNone);
  for (int p = 300; p <= 399; p++) classes[0][p - kPlanFirstPrefix] = CallClass::kLocal;
  classes[0][555 - kPlanFirstPrefix] = CallClass::kLocal;
  // The two rows must stay equal, or the regular expression could not join the codes as (213|310).
  for (int p = 201; p <= 206; p++) {
    classes[1][p - kPlanFirstPrefix] = CallClass::kZone2;
    classes[6][p - kPlanFirstPrefix] = CallClass::kZone2;
  }
  classes[2][999 - kPlanFirstPrefix] = CallClass::kLongDistance;
  return MakeDialPlan(classes);
}

// A class without numbers leaves no line here, and a lone prefix is a run with equal ends. The
// home area passed as 1 has no effect on this form or on the regular expressions.
TEST(DialPlanTextTest, List) {
  EXPECT_EQ(DialPlanBody(DialPlanFormat::kList, SmallPlan(), 1),
            "LOCAL\t818\t300\t399\n"
            "LOCAL\t818\t555\t555\n"
            "ZONE2\t213\t201\t206\n"
            "ZONE2\t310\t201\t206\n"
            "LD\t714\t999\t999\n");
}

// The patterns of 818 start with different digits, 3 and 5, so they need a group of their own;
// 20[1-6] is a single pattern and follows its area codes bare. TOLL keeps its line, with the
// expression that matches nothing.
TEST(DialPlanTextTest, Regex) {
  EXPECT_EQ(DialPlanBody(DialPlanFormat::kRegex, SmallPlan(), 1),
            "LOCAL\t^1?(818(3[0-9][0-9]|555))[0-9]{4}$\n"
            "ZONE2\t^1?((213|310)20[1-6])[0-9]{4}$\n"
            "TOLL\t^[0-9]^\n"
            "LD\t^1?(714999)[0-9]{4}$\n");
}

// Home index 1 is 818, so only its two patterns get a third, seven-digit form: 300-399 is 3XX, and
// with the four line digits 3XXXXXX.
TEST(DialPlanTextTest, AsteriskWithTheHomeAreaCodeInSevenDigits) {
  // Each of these ends an exten line and adds the line after it, so one exten below stands for two
  // lines of output.
  const std::string local = ",1,Set(DIALMAP_CLASS=LOCAL)\nsame => n,Return()\n";
  const std::string zone2 = ",1,Set(DIALMAP_CLASS=ZONE2)\nsame => n,Return()\n";
  const std::string ld = ",1,Set(DIALMAP_CLASS=LD)\nsame => n,Return()\n";
  // clang-format off
  EXPECT_EQ(DialPlanBody(DialPlanFormat::kAsterisk, SmallPlan(), 1),
            "[dialmap-local]\n"
            "exten => _8183XXXXXX" + local + "exten => _18183XXXXXX" + local +
            "exten => _3XXXXXX" + local +
            "exten => _818555XXXX" + local + "exten => _1818555XXXX" + local +
            "exten => _555XXXX" + local +
            "\n[dialmap-zone2]\n"
            "exten => _21320[1-6]XXXX" + zone2 + "exten => _121320[1-6]XXXX" + zone2 +
            "exten => _31020[1-6]XXXX" + zone2 + "exten => _131020[1-6]XXXX" + zone2 +
            "\n[dialmap-toll]\n"
            "; no number has this class\n"
            "\n[dialmap-ld]\n"
            "exten => _714999XXXX" + ld + "exten => _1714999XXXX" + ld);
  // clang-format on
}

}  // namespace
}  // namespace dm
