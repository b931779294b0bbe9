/*
 * Drives the rates reader, the duration reader and the cost arithmetic together, from text in to
 * text out. ParseRates fills a table and fixes its precision, ParseDuration gives seconds,
 * CostUnits turns both into whole money units, and MoneyText needs the same table's decimals to
 * print them. The tests share no state: each builds its own table. Faults are compared with their
 * full text, so the wording and line numbers of the errors are part of what is held fixed.
 */
#include "lookup/call_rates.h"

#include <gtest/gtest.h>

namespace dm {
namespace {

// Each case is one data row, one duration and the printed cost. For ZONE2 at 0.60 with increment
// 60 and minimum 45, a 10 s call is raised to 45 s, then rounded up to 60 s, which costs 0.60.
TEST(CallRates, CostOfDurationsAgainstIncrementsMinimumsAndConnects) {
  struct Case {
    const char* rates;  // the one data row of a rates file
    const char* duration;
    const char* cost;
  };
  // Precision comes from the whole row: 0.1 beside a connect of 0.005 gives three decimals, so the
  // rate is held as 100 units and the connect as 5, and 60 s cost 105 units, "0.105". In the last
  // case units times seconds comes to about 3.6e18, still within int64_t's 9.2e18.
  const Case cases[] = {
      // per-second billing, nothing else
      {"LOCAL,0.60,1,0,0", "0", "0.00"},
      {"LOCAL,0.60,1,0,0", "1", "0.01"},
      {"LOCAL,0.60,1,0,0", "61", "0.61"},
      // a connect charge is paid even by a 0 s call
      {"LOCAL,0.60,1,0,0.05", "0", "0.05"},
      {"LOCAL,0.60,1,0,0.05", "0:01:00", "0.65"},
      // whole minutes: 1 s is a minute, 60 s one, 61 s two
      {"TOLL,0.12,60,0,0", "1", "0.12"},
      {"TOLL,0.12,60,0,0", "60", "0.12"},
      {"TOLL,0.12,60,0,0", "61", "0.24"},
      {"TOLL,0.12,60,0,0", "0", "0.00"},
      // a 30 s minimum, then 6 s steps: the minimum comes first
      {"LD,0.25,6,30,0.10", "0", "0.23"},  // 30 s: 0.125 -> 0.13, + 0.10
      {"LD,0.25,6,30,0.10", "29", "0.23"},
      {"LD,0.25,6,30,0.10", "31", "0.25"},  // 36 s: 0.15
      {"LD,0.25,6,30,0.10", "1:00:00", "15.10"},
      // a minimum that is no multiple of the increment is rounded up to one
      {"ZONE2,0.60,60,45,0", "10", "0.60"},
      // the most decimals of the file set its precision
      {"LOCAL,0.1,1,0,0.005", "60", "0.105"},
      {"LOCAL,2,60,0,1", "61", "5"},
      // rounded to the nearest unit, a half up: 0.07 x 5 s / 60 = 0.00583
      {"LOCAL,0.07,1,0,0", "5", "0.01"},
      {"LOCAL,0.06,1,0,0", "5", "0.01"},  // exactly 0.005
      {"LOCAL,0.06,1,0,0", "4", "0.00"},
      // the largest figures stay exact
      {"LD,999999.999999,1,0,999999.999999", "999:59:59", "60000983333.273332"},
  };
  for (const Case& c : cases) {
    RateTable table;
    std::string error;
    // This header sets the column order that every row in the cases follows.
    const std::string text =
        std::string("class,per_minute,increment_s,minimum_s,connect\n") + c.rates;
    // An assertion that ends the test, since the cost below would mean nothing without a filled
    // table.
    ASSERT_TRUE(ParseRates(text, table, error)) << c.rates << ": " << error;
    int64_t seconds = -1;
    ASSERT_TRUE(ParseDuration(c.duration, seconds)) << c.duration;
    CallClass callClass = CallClass::kNone;
    // The class is found from the one row that is present, so a case need not name it twice. This
    // works only while each case holds a single data row.
    for (CallClass k :
         {CallClass::kLocal, CallClass::kZone2, CallClass::kToll, CallClass::kLongDistance}) {
      if (table.of(k).present) callClass = k;
    }
    EXPECT_EQ(MoneyText(CostUnits(table.of(callClass), seconds), table.decimals), c.cost)
        << c.rates << " for " << c.duration;
  }
}

TEST(CallRates, AMissingClassIsNotPresentAndCostsNothing) {
  RateTable table;
  std::string error;
  // The columns are in another order, the lines end in CR LF and the class is in lower case; all
  // three must be accepted.
  ASSERT_TRUE(ParseRates(
      "connect,class,per_minute,minimum_s,increment_s\r\n0.05,local,0.10,0,60\r\n", table, error))
      << error;
  EXPECT_TRUE(table.of(CallClass::kLocal).present);
  // 0.05 at the file's two decimals is 5 units.
  EXPECT_EQ(table.of(CallClass::kLocal).connect, 5);  // the columns found by name
  EXPECT_EQ(table.of(CallClass::kLocal).incrementS, 60);
  EXPECT_FALSE(table.of(CallClass::kToll).present);
  // An absent class keeps ClassRate's defaults, so 600 s cost 0. A caller that must tell this from
  // a free call has to look at present.
  EXPECT_EQ(CostUnits(table.of(CallClass::kToll), 600), 0);
}

TEST(CallRates, FaultsOfARatesFileNameTheirLine) {
  const std::string head = "class,per_minute,increment_s,minimum_s,connect\n";
  const std::pair<std::string, std::string> cases[] = {
      {"", "no header row (class,per_minute,increment_s,minimum_s,connect)"},
      {"class,per_minute,increment_s,connect\n", "line 1: no column 'minimum_s'"},
      {head + "LOCAL,0.1,1,0,0\nCITY,0.1,1,0,0\n",
       "line 3: unknown class 'CITY' (LOCAL, ZONE2, TOLL or LD)"},
      {head + "\x1b[2JLD\x7f,0.1,1,0,0\n",
       "line 2: unknown class '?[2JLD?' (LOCAL, ZONE2, TOLL or LD)"},
      {head + "TOLL,0.1,1,0,0\ntoll,0.2,1,0,0\n", "line 3: class TOLL given twice"},
      {head + "LOCAL,-1,1,0,0\n", "line 2: per_minute is not an amount"},
      {head + "LOCAL,1.2.3,1,0,0\n", "line 2: per_minute is not an amount"},
      {head + "LOCAL,0.0000001,1,0,0\n", "line 2: per_minute is not an amount"},
      {head + "LOCAL,1000000,1,0,0\n", "line 2: per_minute is not an amount"},
      {head + "LOCAL,1,1,0,.\n", "line 2: connect is not an amount"},
      {head + "LOCAL,1,0,0,0\n",
       "line 2: increment_s is not a whole number of seconds from 1 to 86400"},
      {head + "LOCAL,1,86401,0,0\n",
       "line 2: increment_s is not a whole number of seconds from 1 to 86400"},
      {head + "LOCAL,1,1,1.5,0\n",
       "line 2: minimum_s is not a whole number of seconds up to 86400"},
      {head + "LOCAL,1,1\n", "line 2: connect is not an amount"},
  };
  for (const auto& [text, reason] : cases) {
    RateTable table;
    std::string error;
    EXPECT_FALSE(ParseRates(text, table, error)) << text;
    EXPECT_EQ(error, reason) << text;
  }
}

// Minutes and seconds need two digits and stay below 60, and all three parts must be there, so
// "1:2:3" and "1:00" fail. 3599999 is the last value accepted and 3600000 the first refused.
TEST(CallRates, Durations) {
  const std::pair<const char*, int64_t> good[] = {{"0", 0},
                                                  {" 75 ", 75},
                                                  {"0:00:00", 0},
                                                  {"0:01:15", 75},
                                                  {"12:00:01", 43201},
                                                  {"999:59:59", kMaxDurationS},
                                                  {"3599999", kMaxDurationS}};
  for (const auto& [text, expected] : good) {
    // No expected value is -1, so a reader that returns true without storing a result is caught.
    int64_t seconds = -1;
    EXPECT_TRUE(ParseDuration(text, seconds)) << text;
    EXPECT_EQ(seconds, expected) << text;
  }
  for (const char* text : {"", " ", "-5", "1.5", "3600000", "1:2:3", "0:60:00", "0:00:60", "1:00",
                           "1000:00:00", ":00:00", "0:00:00:00", "1h", "0x10"}) {
    int64_t seconds = -1;
    EXPECT_FALSE(ParseDuration(text, seconds)) << text;
  }
}

// Small amounts are padded with zeros: 7 units at three decimals give "0.007". With no decimals
// there is no point either.
TEST(CallRates, MoneyText) {
  EXPECT_EQ(MoneyText(0, 2), "0.00");
  EXPECT_EQ(MoneyText(5, 2), "0.05");
  EXPECT_EQ(MoneyText(1234, 2), "12.34");
  EXPECT_EQ(MoneyText(1234, 0), "1234");
  EXPECT_EQ(MoneyText(7, 3), "0.007");
}

}  // namespace
}  // namespace dm
