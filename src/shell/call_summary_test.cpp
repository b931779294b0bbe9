/*
 * Feeds records to the call summary and compares the sums, the city ranking and the finished text
 * with figures worked out by hand. Several tests share one small sample, built anew for each, so a
 * change to one of its records shifts the expected values in all of them. The cost overflow and
 * the ranking of ties use records of their own. Layouts are given as braces in the order minutes,
 * cost, decimals, colour.
 */
#include "shell/call_summary.h"

#include <gtest/gtest.h>

namespace dm {
namespace {

// Has no toll or zone 2 call, so that rows of zeros are covered, and one record each for the
// not-assigned and the error row. The seconds add up to 792 and the cost to 272.
CallSummary Sample() {
  CallSummary s;
  s.Add(CallClass::kLocal, false, "BURBANK", 90, 10);
  s.Add(CallClass::kLocal, false, "BURBANK", 30, 5);
  s.Add(CallClass::kLocal, false, "VAN NUYS", 60, 7);
  s.Add(CallClass::kLongDistance, false, "PASADENA", 600, 250);
  s.Add(CallClass::kNone, false, "", 12, 0);
  s.Add(CallClass::kNone, true, "", 0, 0);
  return s;
}

TEST(CallSummary, RowsAndTotalAreTheSumsOfTheirRecords) {
  const CallSummary s = Sample();
  EXPECT_EQ(s.row(SummaryRow::kLocal).calls, 3);
  EXPECT_EQ(s.row(SummaryRow::kLocal).seconds, 180);
  EXPECT_EQ(s.row(SummaryRow::kLocal).cost, 22);
  EXPECT_EQ(s.row(SummaryRow::kLd).cost, 250);
  EXPECT_EQ(s.row(SummaryRow::kToll).calls, 0);
  EXPECT_EQ(s.row(SummaryRow::kNotAssigned).calls, 1);
  EXPECT_EQ(s.row(SummaryRow::kError).calls, 1);
  EXPECT_EQ(s.row(SummaryRow::kTotal).calls, 6);
  EXPECT_EQ(s.row(SummaryRow::kTotal).seconds, 792);
  EXPECT_EQ(s.row(SummaryRow::kTotal).cost, 272);
}

// The dearest call a rates file can price (999999.999999 a minute, 999:59:59
// billed by the day) costs 6.048 x 10^16 units: 200 of them pass what an
// int64_t holds, and the sum stays exact.
TEST(CallSummary, ACostPastWhatOneIntegerHoldsIsSummedExactly) {
  CallSummary s;
  for (int i = 0; i < 200; i++) s.Add(CallClass::kLocal, false, "BURBANK", 1, 60480999999939519);
  // The 200 calls make 12096199999987903800 units, so these 7 must show in the last digit. The
  // part below the carry starts with a zero, which the text must keep.
  s.Add(CallClass::kLocal, false, "BURBANK", 1, 7);
  const std::string text = SummaryText(s, {false, true, 6, false}, OutputFormat::kTsv);
  EXPECT_NE(text.find("class\tLOCAL\t201\t12096199999987.903807\n"), std::string::npos) << text;
  EXPECT_NE(text.find("city\tBURBANK\t201\t12096199999987.903807\n"), std::string::npos) << text;
}

TEST(CallSummary, TopCitiesByCallsThenNameAtMostTheCount) {
  CallSummary s;
  // C comes before B here, so an order by arrival would fail. Both have two calls; A and D have
  // one, and D falls off at a count of three.
  for (const char* city : {"C", "B", "A", "B", "C", "D"})
    s.Add(CallClass::kToll, false, city, 1, 0);
  const auto top = TopCities(s, 3);
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[0].first, "B");
  EXPECT_EQ(top[1].first, "C");
  EXPECT_EQ(top[2].first, "A");
  EXPECT_EQ(TopCities(s, 10).size(), 4u);
}

TEST(CallSummary, MinutesToTheNearestTenth) {
  EXPECT_EQ(MinutesText(0), "0.0");
  // Two and three seconds are the two sides of the rounding step.
  EXPECT_EQ(MinutesText(2), "0.0");
  EXPECT_EQ(MinutesText(3), "0.1");
  EXPECT_EQ(MinutesText(90), "1.5");
  EXPECT_EQ(MinutesText(3600), "60.0");
}

TEST(CallSummary, TextIsAligned) {
  // The 12 seconds of the unassigned call show as 0.2 minutes. PASADENA stands before VAN NUYS by
  // name, as both have one call.
  const std::string text = SummaryText(Sample(), {true, true, 2, false}, OutputFormat::kText);
  EXPECT_EQ(text,
            "CLASS         CALLS  MINUTES  COST\n"
            "LOCAL             3      3.0  0.22\n"
            "ZONE2             0      0.0  0.00\n"
            "TOLL              0      0.0  0.00\n"
            "LD                1     10.0  2.50\n"
            "NOT ASSIGNED      1      0.2  0.00\n"
            "ERROR             1      0.0  0.00\n"
            "TOTAL             6     13.2  2.72\n"
            "\n"
            "CITY      CALLS  MINUTES  COST\n"
            "BURBANK       2      2.0  0.15\n"
            "PASADENA      1     10.0  2.50\n"
            "VAN NUYS      1      1.0  0.07\n");
}

TEST(CallSummary, ColourOnlyOnTheNamesOfClassesAndCities) {
  const std::string text = SummaryText(Sample(), {false, false, 0, true}, OutputFormat::kText);
  EXPECT_NE(text.find("\x1b[32;49mLOCAL\x1b[0m"), std::string::npos)
      << text;  // green, as on the map
  EXPECT_NE(text.find("\x1b[35;49mPASADENA\x1b[0m"), std::string::npos) << text;
  // The line break directly before the name shows that no escape code comes between.
  EXPECT_NE(text.find("\nTOTAL "), std::string::npos);  // the total in the default colours
  EXPECT_EQ(SummaryText(Sample(), {false, false, 0, false}, OutputFormat::kText).find('\x1b'),
            std::string::npos);
}

TEST(CallSummary, RecordsHaveOneHeaderAndOnlyTheFiguresMeasured) {
  const std::string csv = SummaryText(Sample(), {false, true, 2, false}, OutputFormat::kCsv);
  // The inner find ends the header and the outer one the first record, so exactly two lines are
  // compared.
  EXPECT_EQ(csv.substr(0, csv.find("\r\n", csv.find("\r\n") + 2) + 2),
            "group,name,calls,cost\r\nclass,LOCAL,3,0.22\r\n");
  // The first city follows the total at once, with no second header.
  EXPECT_NE(csv.find("total,TOTAL,6,2.72\r\ncity,BURBANK,2,0.15\r\n"), std::string::npos);
  const std::string json = SummaryText(Sample(), {true, false, 0, false}, OutputFormat::kJson);
  EXPECT_EQ(json.substr(0, json.find('\n')),
            R"({"group":"class","name":"LOCAL","calls":3,"minutes":3.0})");
}

}  // namespace
}  // namespace dm
