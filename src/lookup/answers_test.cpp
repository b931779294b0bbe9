// The answers of the reports on a small data directory: order, cities,
// classes, the unassigned cases, the errors, and files closed afterwards.
#include "lookup/answers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "data/file_routines.h"
#include "data/reference_tables.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

// One answer as "kind area prefix line [city] class assigned error".
std::string Show(const Answer& a) {
  // The kind's numeric value is the index, so these names must stand in the order of AnswerKind's
  // values.
  static const char* kKinds[] = {"prefix", "number", "area", "city", "error"};
  // Empty fields still leave their separators, which is why a subject without an area code reads
  // "begin number  0 1234 [] no" with two spaces. CallClassText brings its own leading space and
  // brackets.
  return std::string(kKinds[static_cast<int>(a.kind)]) + " " + a.areaCode + " " +
         std::to_string(a.prefix) + " " + a.line + " [" + a.city + "]" +
         CallClassText(a.callClass) + (a.assigned ? " yes" : " no") +
         (a.error.empty() ? "" : " " + a.error) + (a.dataFailure ? " (data)" : "");
}

// Every call of the sink, in order: "begin ..." for the subject, the
// answers, "end".
std::vector<std::string> Calls(const std::function<void(const AnswerSink&)>& report) {
  std::vector<std::string> calls;
  AnswerSink sink;
  // Marked "begin" because the subject is an Answer too and would otherwise look like one of the
  // results.
  sink.begin = [&](const Answer& a) { calls.push_back("begin " + Show(a)); };
  sink.answer = [&](const Answer& a) { calls.push_back(Show(a)); };
  sink.end = [&] { calls.push_back("end"); };
  // The callbacks refer to the local vector, so the report has to make its calls before it returns
  // and must not keep the sink.
  report(sink);
  return calls;
}

std::vector<std::string> Query(const std::string& word) {
  return Calls([&](const AnswerSink& sink) { AnswerQuery(word, sink); });
}

// Each test starts with freshly written data files. The tests name them without a path, so they
// depend on dir being the working directory.
class AnswersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string prefixes = testing::MakePrefixFile();
    // City numbers count from 1: 34 is names[33], the last record, 250 lies past the end and 0
    // means no city.
    const int cityOf555[] = {1, 34, 3, 250, 5, 0, 27};  // per area index 1..7
    for (int a = 1; a <= 7; a++) testing::AssignPrefix(prefixes, a, 555, cityOf555[a - 1]);
    // 201 and 999 are the two ends of the prefix range, so a loop that stops one short loses a
    // BURBANK entry.
    testing::AssignPrefix(prefixes, 1, 201, 1);
    testing::AssignPrefix(prefixes, 1, 999, 1);
    testing::AssignPrefix(prefixes, 2, 777, 1);  // city 1 outside its own area code
    dir.Write("dialmap.dat", prefixes);
    // The size fixes the record count at 34; names left empty become blank records.
    std::vector<std::string> names(34);
    names[0] = "BURBANK";
    names[1] = "glendale";  // holds no prefix
    names[4] = "Smalltown";
    names[26] = "SANTA MONICA";
    names[33] = "LOS ANGELES 5";
    dir.Write("dmcity.dat", testing::MakeCityFile(names));  // record 3 blank
  }

  testing::TempDir dir;
};

TEST_F(AnswersTest, BarePrefixAnswersEveryAreaCodeInOrder) {
  // The subject carries just the line "1234", with prefix 0 and no area code; 555 first shows in
  // the answers. Area codes where 555 has no usable city are answered as well, with "no", so there
  // are seven answers in area index order.
  EXPECT_EQ(Query("555-1234"), (std::vector<std::string>{
                                   "begin number  0 1234 [] no",
                                   "number 818 555 1234 [BURBANK] (LOCAL) yes",
                                   "number 213 555 1234 [LOS ANGELES 5] (TOLL) yes",
                                   "number 714 555 1234 [] no",  // blank record
                                   "number 619 555 1234 [] no",  // past the last record
                                   "number 805 555 1234 [SMALLTOWN] (LD) yes",
                                   "number 602 555 1234 [] no",  // city number 0
                                   "number 310 555 1234 [SANTA MONICA] (LOCAL) yes",
                                   "end",
                               }));
  testing::ExpectDataFilesClosed();
}

TEST_F(AnswersTest, EveryKindOfWord) {
  struct Case {
    std::string word;
    std::vector<std::string> calls;
  };
  // An error stands alone, without begin or end. The BURBANK case also shows that 213-777 is left
  // out, although its city number is BURBANK's, because the city's area code is 818.
  const std::vector<Case> cases = {
      {"818-555-9876",
       {"begin number  0 9876 [] no", "number 818 555 9876 [BURBANK] (LOCAL) yes", "end"}},
      {"213-555", {"begin prefix  0  [] no", "prefix 213 555  [LOS ANGELES 5] (TOLL) yes", "end"}},
      {"BURBANK",
       {"begin city 818 0  [BURBANK] (LOCAL) no", "city 818 201  [BURBANK] (LOCAL) yes",
        "city 818 555  [BURBANK] (LOCAL) yes", "city 818 999  [BURBANK] (LOCAL) yes", "end"}},
      {"GLENDALE", {"begin city 818 0  [GLENDALE] (LOCAL) no", "end"}},  // holds no prefix
      {"NOWHERE", {"error  0  [] no City not supported by DIALMAP"}},
      {"555-CALL", {"error  0  [] no Mixing numbers and letters"}},
      {"200", {"error  0  [] no Prefix too low"}},
      // A number word holding a space from "_" is split again, as the screen does.
      {"555-12 4", {"error  0  [] no Unrecognized format", "error  0  [] no Prefix too low"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Query(c.word), c.calls) << c.word;
}

TEST_F(AnswersTest, AreaCodeAnswersEveryPrefix) {
  const std::vector<std::string> calls = Query("818");
  // 799 prefixes from 201 to 999, plus begin and end. Prefix p therefore stands at index p - 200:
  // 201 at 1 and 999 at 799.
  ASSERT_EQ(calls.size(), 801u);
  EXPECT_EQ(calls[0], "begin area 818 0  [] no");
  EXPECT_EQ(calls[1], "area 818 201  [BURBANK] (LOCAL) yes");
  EXPECT_EQ(calls[2], "area 818 202  [] no");
  EXPECT_EQ(calls[799], "area 818 999  [BURBANK] (LOCAL) yes");
  EXPECT_EQ(calls[800], "end");
  // Called directly to reach the area report's own check of its text.
  EXPECT_EQ(Calls([](const AnswerSink& sink) { AnswerAreaCode("999", sink); }),
            (std::vector<std::string>{"error  0  [] no Not a valid area code!"}));
}

TEST_F(AnswersTest, NumberLineIsOneReportPerWord) {
  // Extra spaces make no empty words, and a refused word does not stop the ones after it. These
  // messages begin with a space of their own, hence the two spaces after "no".
  EXPECT_EQ(Calls([](const AnswerSink& sink) { AnswerNumbers(" 818 818-555  BURBANK ", sink); }),
            (std::vector<std::string>{
                "error  0  [] no  This is an area code, not a phone number!",
                "begin prefix  0  [] no",
                "prefix 818 555  [BURBANK] (LOCAL) yes",
                "end",
                "error  0  [] no  This is a city, not a phone number!",
            }));
}

TEST_F(AnswersTest, FileThatCannotBeReadIsADataFailure) {
  // Only the city file goes, so the failure comes when the prefix file is already open.
  std::remove("dmcity.dat");
  // The error is the sole call for each word: both files must open before a report begins, so no
  // subject is sent without its answers.
  for (const std::string word : {"818-555", "818", "BURBANK"}) {
    EXPECT_EQ(
        Query(word),
        (std::vector<std::string>{"error  0  [] no Can't read DMCITY.DAT (file not found) (data)"}))
        << word;
  }
  dir.Write("dmcity.dat", "");
  testing::ExpectDataFilesClosed();  // the prefix file, opened first, is closed again
}

}  // namespace
}  // namespace dm
