// The answers of the reports on a small data directory: order, cities,
// classes, the unassigned cases, the errors, and files closed afterwards.
#include "lookup/answers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/file_routines.h"
#include "data/reference_tables.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

// One answer as "kind area prefix line [city] class assigned error".
std::string Show(const Answer& a) {
  static const char* kKinds[] = {"prefix", "number", "area", "city", "error"};
  return std::string(kKinds[static_cast<int>(a.kind)]) + " " + a.areaCode + " " +
         std::to_string(a.prefix) + " " + a.line + " [" + a.city + "]" +
         CallClassText(a.callClass) + (a.assigned ? " yes" : " no") +
         (a.error.empty() ? "" : " " + a.error) + (a.dataFailure ? " (data)" : "");
}

std::vector<std::string> ShowAll(const Answers& answers) {
  std::vector<std::string> shown;
  for (const Answer& a : answers) shown.push_back(Show(a));
  return shown;
}

class AnswersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string prefixes = testing::MakePrefixFile();
    const int cityOf555[] = {1, 34, 3, 250, 5, 0, 27};  // per area index 1..7
    for (int a = 1; a <= 7; a++) testing::AssignPrefix(prefixes, a, 555, cityOf555[a - 1]);
    testing::AssignPrefix(prefixes, 1, 201, 1);
    testing::AssignPrefix(prefixes, 1, 999, 1);
    testing::AssignPrefix(prefixes, 2, 777, 1);  // city 1 outside its own area code
    dir.Write("dialmap.dat", prefixes);
    std::vector<std::string> names(34);
    names[0] = "BURBANK";
    names[1] = "glendale";  // holds no prefix
    names[4] = "Smalltown";
    names[26] = "SANTA MONICA";
    names[33] = "LOS ANGELES 5";
    dir.Write("dmcity.dat", testing::MakeCityFile(names));  // record 3 blank
    homeExchange = "VAN NUYS";
  }

  testing::TempDir dir;
};

TEST_F(AnswersTest, BarePrefixAnswersEveryAreaCodeInOrder) {
  const Answers answers = AnswerQuery("555-1234");
  EXPECT_EQ(ShowAll(answers), (std::vector<std::string>{
                                  "number 818 555 1234 [BURBANK] (LOCAL) yes",
                                  "number 213 555 1234 [LOS ANGELES 5] (TOLL) yes",
                                  "number 714 555 1234 [] no",  // blank record
                                  "number 619 555 1234 [] no",  // past the last record
                                  "number 805 555 1234 [SMALLTOWN] (LD) yes",
                                  "number 602 555 1234 [] no",  // city number 0
                                  "number 310 555 1234 [SANTA MONICA] (LOCAL) yes",
                              }));
  for (const Answer& a : answers) EXPECT_EQ(a.query, "555-1234");
  testing::ExpectDataFilesClosed();
}

TEST_F(AnswersTest, EveryKindOfWord) {
  struct Case {
    std::string word;
    std::vector<std::string> answers;
  };
  const std::vector<Case> cases = {
      {"818-555-9876", {"number 818 555 9876 [BURBANK] (LOCAL) yes"}},
      {"213-555", {"prefix 213 555  [LOS ANGELES 5] (TOLL) yes"}},
      {"BURBANK",
       {"city 818 201  [BURBANK] (LOCAL) yes", "city 818 555  [BURBANK] (LOCAL) yes",
        "city 818 999  [BURBANK] (LOCAL) yes"}},
      {"GLENDALE", {"city 818 0  [GLENDALE] (LOCAL) no"}},
      {"NOWHERE", {"error  0  [] no City not supported by DIALMAP"}},
      {"555-CALL", {"error  0  [] no Mixing numbers and letters"}},
      {"200", {"error  0  [] no Prefix too low"}},
      // A number word holding a space from "_" is split again, as the screen does.
      {"555-12 4", {"error  0  [] no Unrecognized format", "error  0  [] no Prefix too low"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ShowAll(AnswerQuery(c.word)), c.answers) << c.word;
}

TEST_F(AnswersTest, AreaCodeAnswersEveryPrefix) {
  const Answers answers = AnswerQuery("818");
  ASSERT_EQ(answers.size(), 799u);
  EXPECT_EQ(Show(answers.front()), "area 818 201  [BURBANK] (LOCAL) yes");
  EXPECT_EQ(Show(answers[1]), "area 818 202  [] no");
  EXPECT_EQ(Show(answers.back()), "area 818 999  [BURBANK] (LOCAL) yes");
  EXPECT_EQ(ShowAll(AnswerAreaCode("999")),
            (std::vector<std::string>{"error  0  [] no Not a valid area code!"}));
}

TEST_F(AnswersTest, NumberLineGivesOneGroupPerWord) {
  std::vector<std::vector<std::string>> groups;
  AnswerNumbers(" 818 818-555  BURBANK ", [&](const Answers& a) { groups.push_back(ShowAll(a)); });
  EXPECT_EQ(groups, (std::vector<std::vector<std::string>>{
                        {"error  0  [] no  This is an area code, not a phone number!"},
                        {"prefix 818 555  [BURBANK] (LOCAL) yes"},
                        {"error  0  [] no  This is a city, not a phone number!"},
                    }));
}

TEST_F(AnswersTest, FileThatCannotBeReadIsADataFailure) {
  std::remove("dmcity.dat");
  for (const std::string word : {"818-555", "818", "BURBANK"}) {
    EXPECT_EQ(
        ShowAll(AnswerQuery(word)),
        (std::vector<std::string>{"error  0  [] no Can't read DMCITY.DAT (file not found) (data)"}))
        << word;
  }
  dir.Write("dmcity.dat", "");
  testing::ExpectDataFilesClosed();  // the prefix file, opened first, is closed again
}

}  // namespace
}  // namespace dm
