// The dialed-number reader as a table: each notation a call log holds, the
// home area code, and every refusal; each number read is the plain query of
// the same number, so that the classifier and the reports answer it alike.
#include "lookup/dialed_number.h"

#include <gtest/gtest.h>

#include <utility>

#include "data/reference_tables.h"
#include "lookup/answers.h"
#include "lookup/classify.h"
#include "lookup/home_area.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

struct Case {
  const char* dialed;
  const char* home;
  const char* plain;  // the plain query it reads as, or the refusal
};

constexpr Case kCases[] = {
    {"8185551234", "818", "818-555-1234"},
    {"18185551234", "818", "818-555-1234"},
    {"+1 818 555 1234", "818", "818-555-1234"},
    {"+18185551234", "818", "818-555-1234"},
    {"(818) 555-1234", "818", "818-555-1234"},
    {"1 (213) 555-1234", "818", "213-555-1234"},
    {"818.555.1234", "818", "818-555-1234"},
    {"818-555-1234", "818", "818-555-1234"},
    {"  310 555 0000  ", "818", "310-555-0000"},
    {"5551234", "818", "818-555-1234"},
    {"555-1234", "818", "818-555-1234"},
    {"555.1234", "310", "310-555-1234"},
    {"1-805-201-9999", "818", "805-201-9999"},
    // A prefix below 201 is read: the classifier refuses it as it does typed.
    {"8181231234", "818", "818-123-1234"},
    {"1231234", "818", "818-123-1234"},
    // Other area codes, toll-free ones among them.
    {"8005551234", "818", kNotOfTheAreaCodes},
    {"1-800-555-1234", "818", kNotOfTheAreaCodes},
    {"(212) 555-1234", "818", kNotOfTheAreaCodes},
    {"0185551234", "818", kNotOfTheAreaCodes},
    {"5551234", "", kNotOfTheAreaCodes},
    // Not a number of this country's plan, or not a number at all.
    {"011 44 20 7946 0958", "818", kNotATelephoneNumber},
    {"+44 20 7946 0958", "818", kNotATelephoneNumber},
    {"911", "818", kNotATelephoneNumber},
    {"411", "818", kNotATelephoneNumber},
    {"28185551234", "818", kNotATelephoneNumber},
    {"818555123", "818", kNotATelephoneNumber},
    {"81855512345", "818", kNotATelephoneNumber},
    {"818555123456789", "818", kNotATelephoneNumber},
    {"15551234", "818", kNotATelephoneNumber},
    {"", "818", kNotATelephoneNumber},
    {"()-. ", "818", kNotATelephoneNumber},
    {"818-555-1234 x12", "818", kNotATelephoneNumber},
    {"818/555/1234", "818", kNotATelephoneNumber},
    {"818\t555\t1234", "818", kNotATelephoneNumber},
    {"1+8185551234", "818", kNotATelephoneNumber},
    {"++18185551234", "818", kNotATelephoneNumber},
    {"BURBANK", "818", kNotATelephoneNumber},
};

TEST(DialedNumberTest, ReadsEachNotationAsThePlainQueryOrRefusesIt) {
  for (const Case& c : kCases) {
    const DialedNumber d = ReadDialedNumber(c.dialed, c.home);
    const std::string plain = c.plain;
    const bool refused = plain == kNotOfTheAreaCodes || plain == kNotATelephoneNumber;
    EXPECT_EQ(d.read() ? d.word : d.error, plain) << '"' << c.dialed << "\" from " << c.home;
    EXPECT_EQ(d.read(), !refused) << c.dialed;
    if (refused) {
      EXPECT_EQ(d.word, "") << c.dialed;
    }
  }
}

TEST(DialedNumberTest, EveryNumberReadIsAnAreaNumberOrAPrefixTheClassifierRefuses) {
  for (const Case& c : kCases) {
    const DialedNumber d = ReadDialedNumber(c.dialed, c.home);
    if (!d.read()) continue;
    const std::string kind = ClassifyQuery(d.word);
    EXPECT_TRUE(kind == "4" || kind == "Prefix too low") << c.dialed << " -> " << kind;
  }
}

// A dialed number gets the answers of the plain query of the same number.
TEST(DialedNumberTest, AnswersAgreeWithThePlainQuery) {
  testing::TempDir dir;
  std::string prefixes = testing::MakePrefixFile();
  testing::AssignPrefix(prefixes, 1, 555, 2);
  dir.Write("dialmap.dat", prefixes);
  dir.Write("dmcity.dat", testing::MakeCityFile({"GLENDALE", "BURBANK", "VAN NUYS"}));
  const auto answers = [](const std::string& word) {
    std::vector<std::string> seen;
    AnswerSink sink;
    sink.answer = [&](const Answer& a) {
      seen.push_back(a.areaCode + " " + std::to_string(a.prefix) + " " + a.line + " " + a.city +
                     CallClassText(a.callClass) + " " + a.error);
    };
    AnswerQuery(word, sink);
    return seen;
  };
  const std::string home = HomeAreaCode();
  ASSERT_EQ(home, "818");
  const std::pair<const char*, const char*> kSame[] = {{"(818) 555-1234", "818-555-1234"},
                                                       {"5551234", "818-555-1234"},
                                                       {"+1 818 555 1234", "818-555-1234"},
                                                       {"1231234", "818-123-1234"},
                                                       {"213.555.0000", "213-555-0000"}};
  for (const auto& [dialed, plain] : kSame) {
    const DialedNumber d = ReadDialedNumber(dialed, home);
    ASSERT_TRUE(d.read()) << dialed;
    EXPECT_EQ(answers(d.word), answers(plain)) << dialed;
  }
  EXPECT_EQ(answers("818-555-1234"), std::vector<std::string>{"818 555 1234 BURBANK (LOCAL) "});
}

// The home area code is the data's: the area code of the record number that
// holds VAN NUYS, in any case; none when the city file lacks it or is gone.
TEST(DialedNumberTest, TheHomeAreaCodeComesFromTheCityFile) {
  testing::TempDir dir;
  std::vector<std::string> names(45);
  names[39] = "van nuys";  // record 40: a 213 city
  dir.Write("dmcity.dat", testing::MakeCityFile(names));
  EXPECT_EQ(HomeAreaCode(), "213");
  names[39] = "";
  names[27] = "VAN NUYS";  // record 28: a 310 city
  dir.Write("dmcity.dat", testing::MakeCityFile(names));
  EXPECT_EQ(HomeAreaCode(), "310");
  names[27] = "VAN NUYS WEST";
  dir.Write("dmcity.dat", testing::MakeCityFile(names));
  EXPECT_EQ(HomeAreaCode(), "");
  std::remove("dmcity.dat");
  EXPECT_EQ(HomeAreaCode(), "");
}

}  // namespace
}  // namespace dm
