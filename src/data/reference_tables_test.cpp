/*
 * Checks the lookup tables through their public functions, with expected values written out by
 * hand instead of taken from the tables under test. The area-code and city-number tests
 * concentrate on borders and on values just outside them. The rating tests mostly go from a name
 * to its suffix, which runs the key clean-up, the table search and the text conversion in one
 * call; the last also checks the class in between. No test touches a file or depends on another
 * having run.
 */
#include "data/reference_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace dm {
namespace {

TEST(ReferenceTables, AreaCodesBothWays) {
  const std::vector<std::pair<int16_t, std::string>> table = {
      {1, "818"}, {2, "213"}, {3, "714"}, {4, "619"}, {5, "805"}, {6, "602"}, {7, "310"}};
  // One row checks both directions, so an index and its code must be exact inverses.
  for (const auto& [index, text] : table) {
    EXPECT_EQ(AreaCodeText(index), text);
    EXPECT_EQ(AreaCodeIndex(static_cast<int16_t>(std::stoi(text))), index);
  }
  // Zero and 8 are the nearest misses on either side of 1 to 7; the int16_t limits show that the
  // range check holds at the extremes.
  for (int index : {0, 8, -1, 32767, -32768}) {
    EXPECT_EQ(AreaCodeText(static_cast<int16_t>(index)), "") << index;
  }
  // The 1 is a valid index but no area code, which catches a mix-up of the two; -818 shows that
  // the sign counts.
  for (int code : {0, 200, 201, 212, 311, 626, 999, -818, 1}) {
    EXPECT_EQ(AreaCodeIndex(static_cast<int16_t>(code)), 0) << code;
  }
}

// Holds the first and last number of each range, so an end moved by one fails here: 26 must give
// 818 and 27 must give 310. The rows from 200 up test the fallback past the table, and those at 0
// and below test the early return.
TEST(ReferenceTables, CityAreaCodeAtEveryBorder) {
  // clang-format off: a table laid out by hand
  const std::vector<std::pair<int16_t, int16_t>> table = {
      {-32768, 0}, {-1, 0},    {0, 0},     {1, 818},   {26, 818},  {27, 310},  {33, 310},
      {34, 213},   {35, 310},  {37, 310},  {38, 213},  {51, 213},  {52, 310},  {64, 310},
      {65, 213},   {66, 310},  {67, 714},  {124, 714}, {125, 619}, {166, 619}, {167, 805},
      {191, 805},  {192, 602}, {198, 602}, {199, 805}, {200, 602}, {255, 602}, {32767, 602}};
  // clang-format on
  for (const auto& [city, area] : table) EXPECT_EQ(CityAreaCode(city), area) << city;
}

// The rating of every city the program knows, as the home exchange sees it.
// clang-format off: a table laid out by hand
const std::vector<std::pair<std::string, std::string>> kRatingTable = {
    {"AGOURA", " (TOLL)"},           {"ALHAMBRA", " (TOLL)"},
    {"ARCADIA", " (TOLL)"},          {"BEVERLY HILLS", " (LOCAL)"},
    {"BURBANK", " (LOCAL)"},         {"CANOGA PARK", " (LOCAL)"},
    {"CONEJO", " (TOLL)"},           {"CULVER CITY", " (LOCAL)"},
    {"DOWNEY", " (TOLL)"},           {"EL MONTE", " (TOLL)"},
    {"EL SEGUNDO", " (ZONE2)"},      {"GLENDALE", " (LOCAL)"},
    {"GRANADA HILLS", " (LOCAL)"},   {"INGLEWOOD", " (ZONE2)"},
    {"LA CANADA", " (ZONE2)"},       {"LA CRESCENTA", " (ZONE2)"},
    {"LOS ANGELES 1", " (ZONE2)"},   {"LOS ANGELES 2", " (LOCAL)"},
    {"LOS ANGELES 3", " (ZONE2)"},   {"LOS ANGELES 4", " (ZONE2)"},
    {"LOS ANGELES 5", " (TOLL)"},    {"LOS ANGELES 6", " (TOLL)"},
    {"LOS ANGELES 7", " (ZONE2)"},   {"LOS ANGELES 8", " (ZONE2)"},
    {"LOS ANGELES 9", " (ZONE2)"},   {"LOS ANGELES 10", " (ZONE2)"},
    {"LOS ANGELES 11", " (LOCAL)"},  {"LOS ANGELES 12", " (ZONE2)"},
    {"LOS ANGELES 13", " (LOCAL)"},  {"LOS ANGELES 14", " (LOCAL)"},
    {"MALIBU", " (ZONE2)"},          {"MAR VISTA", " (LOCAL)"},
    {"MONROVIA", " (TOLL)"},         {"MONTEBELLO", " (TOLL)"},
    {"MOORPARK", " (TOLL)"},         {"NEWBURY PARK", " (TOLL)"},
    {"NEWHALL", " (TOLL)"},          {"CASTAIC", " (TOLL)"},
    {"NORTH HOLLYWOOD", " (LOCAL)"}, {"NORTHRIDGE", " (LOCAL)"},
    {"PACOIMA", " (LOCAL)"},         {"PASADENA", " (TOLL)"},
    {"PICO RIVERA", " (TOLL)"},      {"RESEDA", " (LOCAL)"},
    {"SAN FERNANDO", " (LOCAL)"},    {"SANTA MONICA", " (LOCAL)"},
    {"SAUGUS CANYON", " (TOLL)"},    {"SEPULVEDA", " (LOCAL)"},
    {"SIERRA MADRE", " (TOLL)"},     {"SIMI VALLEY", " (TOLL)"},
    {"SUNLAND-TUJUNGA", " (LOCAL)"}, {"SUN VALLEY", " (LOCAL)"},
    {"THOUSAND OAKS", " (TOLL)"},    {"WEST LOS ANGELES", " (LOCAL)"},
};
// clang-format on

class CallRating : public ::testing::Test {};

TEST_F(CallRating, EveryRowOfTheRatingTable) {
  // An ASSERT, so a row lost from the expected table stops the test before the totals are
  // compared.
  ASSERT_EQ(kRatingTable.size(), 54u);
  std::map<std::string, int> counts;
  for (const auto& [name, suffix] : kRatingTable) {
    EXPECT_EQ(CallClassText(name), suffix) << name;
    // Counts the text actually returned, not the expected column, so the totals below describe
    // what the code does.
    counts[CallClassText(name)]++;
  }
  // The three totals add up to the table's size: 21 + 13 + 20 = 54.
  EXPECT_EQ(counts[" (LOCAL)"], 21);
  EXPECT_EQ(counts[" (ZONE2)"], 13);
  EXPECT_EQ(counts[" (TOLL)"], 20);
  // Uses count() because operator[] would insert the missing key. A listed name that no longer
  // matched its row would show up here as long distance.
  EXPECT_EQ(counts.count(" (LD)"), 0u);
}

TEST_F(CallRating, KeyIsUpperCasedAndRightTrimmedOnly) {
  // Near misses matter most here: one letter more or less, a doubled inner space, a leading space
  // or a trailing tab each turn a listed city into long distance. Sixteen spaces must act like the
  // empty name and give no text at all.
  const std::vector<std::pair<std::string, std::string>> table = {
      {"burbank", " (LOCAL)"},
      {"BURBANK         ", " (LOCAL)"},  // a 16-byte record
      {" BURBANK", " (LD)"},             // leading spaces count
      {"Los Angeles 5", " (TOLL)"},
      {"LOS ANGELES", " (LD)"},
      {"LOS  ANGELES 5", " (LD)"},
      {"WEST LOS ANGELES", " (LOCAL)"},
      {"BURBANKS", " (LD)"},
      {"BURBAN", " (LD)"},
      {"BURBANK\t", " (LD)"},
      {"VAN NUYS", " (LOCAL)"},  // through the home exchange
      {"van nuys   ", " (LOCAL)"},
      {"CHULA VISTA", " (LD)"},
      {"", ""},
      {std::string(16, ' '), ""},
      {"\xc9", " (LD)"},  // a non-letter byte is a name like any other
  };
  for (const auto& [name, suffix] : table) EXPECT_EQ(CallClassText(name), suffix) << name;
}

TEST_F(CallRating, EachClassHasItsOwnText) {
  const std::vector<std::tuple<std::string, CallClass, std::string>> table = {
      {"", CallClass::kNone, ""},
      {"BURBANK", CallClass::kLocal, " (LOCAL)"},
      {"van nuys", CallClass::kLocal, " (LOCAL)"},
      {"EL SEGUNDO", CallClass::kZone2, " (ZONE2)"},
      {"PASADENA", CallClass::kToll, " (TOLL)"},
      {"CHULA VISTA", CallClass::kLongDistance, " (LD)"},
  };
  // The class and its text are checked separately, so a wrong class can't hide behind a wrong text
  // that happens to make up for it. The second check calls the overload that takes a class and
  // involves no name.
  for (const auto& [name, callClass, text] : table) {
    EXPECT_EQ(CallClassOf(name), callClass) << name;
    EXPECT_EQ(CallClassText(callClass), text) << name;
  }
}

}  // namespace
}  // namespace dm
