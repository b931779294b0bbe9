// The sample data as the program reads it: settings, the rated cities in
// their area codes, blank records and unassigned prefixes for every path.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "data/city_file.h"
#include "data/file_routines.h"
#include "data/prefix_file.h"
#include "data/reference_tables.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

// Reads from the sample folder of the build directory, so the sample files have to be built before
// these tests run.
std::string ReadBuilt(const std::string& name) {
  return testing::ReadFile(std::string(DIALMAP_BINARY_DIR) + "/sample/" + name);
}

class SampleData : public ::testing::Test {
 protected:
  // Both files are copied into the temporary directory before the city file is opened by its bare
  // name. A fatal assertion in here makes gtest skip the test body, so a test can count on a
  // full-sized prefix table and an open city file.
  void SetUp() override {
    prefixes_ = ReadBuilt(kPrefixFileName);
    cities_ = ReadBuilt(kCityFileName);
    // City() indexes this string without a bounds check, so its size is settled first: seven areas
    // of 800 bytes plus four settings make 5604.
    ASSERT_EQ(prefixes_.size(), 5604u);
    dir_.Write(kPrefixFileName, prefixes_);
    dir_.Write(kCityFileName, cities_);
    int16_t e = 0;
    DosOpen(kCityFileName, kAccessRead, kShareDenyWrite, cityHandle_, e);
    ASSERT_EQ(e, 0);
  }
  void TearDown() override { DosClose(cityHandle_); }

  // areaIndex is 1..7, not the area code: 818 is index 1. PrefixPosition counts from one and the
  // string from zero, hence the minus one. City numbers run to 199, so the byte goes through
  // unsigned char; as a signed char 199 would come back as -57. A result of 0 means unassigned.
  int City(int areaIndex, int prefix) const {
    return static_cast<unsigned char>(
        prefixes_[static_cast<size_t>(PrefixPosition(areaIndex, prefix) - 1)]);
  }

  testing::TempDir dir_;
  std::string prefixes_, cities_;
  int16_t cityHandle_ = 0;
};

TEST_F(SampleData, SettingsAreTheUsualColours) {
  // Zero is none of the four expected values, so a field that loading leaves alone fails its
  // check.
  Settings s{0, 0, 0, 0};
  std::string message;
  ASSERT_TRUE(LoadSettings(s, message)) << message;
  EXPECT_EQ(s.highlightColor, 14);
  EXPECT_EQ(s.foregroundColor, 7);
  EXPECT_EQ(s.backgroundColor, 1);
  EXPECT_EQ(s.screenLines, 25);
}

TEST_F(SampleData, EveryRatedCityIsThereInItsAreaCodeWithPrefixes) {
  // Consulted only for names in the list below, so an entry added here alone would go unchecked.
  // Where two codes are given, either is accepted.
  const std::map<std::string, std::vector<int>> expected = {
      {"BURBANK", {818}},
      {"GLENDALE", {818}},
      {"VAN NUYS", {818}},
      {"CANOGA PARK", {818}},
      {"PASADENA", {818}},
      {"BEVERLY HILLS", {213, 310}},
      {"SANTA MONICA", {213, 310}},
      {"CULVER CITY", {213, 310}},
      {"INGLEWOOD", {213, 310}},
      {"EL SEGUNDO", {213, 310}},
      {"LOS ANGELES 1", {213, 310}},
      {"LOS ANGELES 14", {213, 310}},
      {"THOUSAND OAKS", {805}},
      {"SIMI VALLEY", {805}},
      {"MOORPARK", {805}},
      {"CONEJO", {805}},
      {"NEWBURY PARK", {805}},
  };
  const std::vector<std::string> rated = {
      "AGOURA",          "ALHAMBRA",       "ARCADIA",        "BEVERLY HILLS",    "BURBANK",
      "CANOGA PARK",     "CONEJO",         "CULVER CITY",    "DOWNEY",           "EL MONTE",
      "EL SEGUNDO",      "GLENDALE",       "GRANADA HILLS",  "INGLEWOOD",        "LA CANADA",
      "LA CRESCENTA",    "LOS ANGELES 1",  "LOS ANGELES 2",  "LOS ANGELES 3",    "LOS ANGELES 4",
      "LOS ANGELES 5",   "LOS ANGELES 6",  "LOS ANGELES 7",  "LOS ANGELES 8",    "LOS ANGELES 9",
      "LOS ANGELES 10",  "LOS ANGELES 11", "LOS ANGELES 12", "LOS ANGELES 13",   "LOS ANGELES 14",
      "MALIBU",          "MAR VISTA",      "MONROVIA",       "MONTEBELLO",       "MOORPARK",
      "NEWBURY PARK",    "NEWHALL",        "CASTAIC",        "NORTH HOLLYWOOD",  "NORTHRIDGE",
      "PACOIMA",         "PASADENA",       "PICO RIVERA",    "RESEDA",           "SAN FERNANDO",
      "SANTA MONICA",    "SAUGUS CANYON",  "SEPULVEDA",      "SIERRA MADRE",     "SIMI VALLEY",
      "SUNLAND-TUJUNGA", "SUN VALLEY",     "THOUSAND OAKS",  "WEST LOS ANGELES", "VAN NUYS"};
  for (const std::string& name : rated) {
    // A name that is not found gives kNoCity, which must not go on to the calls below as if it
    // were a city number; the fatal assertion ends the test there.
    const int16_t n = FindCityNumber(cityHandle_, name, CitySeek::kByPosition);
    ASSERT_LT(n, kNoCity) << name;
    EXPECT_NE(CallClassText(name), " (LD)") << name;
    const int area = CityAreaCode(n);
    if (auto it = expected.find(name); it != expected.end()) {
      EXPECT_NE(std::find(it->second.begin(), it->second.end(), area), it->second.end()) << name;
    }
    int count = 0;
    // Counts only prefixes in the city's own area code. A city that is assigned solely under
    // another code counts 0 here and fails.
    for (int p = 201; p <= 999; p++)
      count += City(AreaCodeIndex(static_cast<int16_t>(area)), p) == n;
    EXPECT_GT(count, 0) << name << " has no prefix";
  }
}

TEST_F(SampleData, ShowsBlankRecordsAndUnassignedPrefixesEverywhere) {
  // 818-555 is the demonstration number: ARCADIA, a toll call; 555 is
  // assigned in no other area code.
  EXPECT_EQ(CityName(ReadCityField(cityHandle_, City(1, 555), CitySeek::kByPosition)), "ARCADIA");
  for (int area = 2; area <= 7; area++) EXPECT_EQ(City(area, 555), 0) << area;
  int blank = 0;
  for (int n = 1; n <= kMaxCities; n++) {
    blank += CityName(ReadCityField(cityHandle_, n, CitySeek::kByRecord)).empty();
  }
  EXPECT_GT(blank, 0);
  EXPECT_EQ(FindCityNumber(cityHandle_, "SAN DIEGO", CitySeek::kByRecord) < kNoCity, true);
  EXPECT_EQ(FindCityNumber(cityHandle_, "NOWHERE", CitySeek::kByRecord), kNoCity);
  for (int area = 1; area <= 7; area++) {
    int assigned = 0;
    for (int p = 201; p <= 999; p++) assigned += City(area, p) != 0;
    EXPECT_GT(assigned, 100) << AreaCodeText(static_cast<int16_t>(area));
    // 201..999 is 799 prefixes, so this bound asks for at least one unassigned prefix in each
    // area.
    EXPECT_LT(assigned, 799) << AreaCodeText(static_cast<int16_t>(area));
  }
}

}  // namespace
}  // namespace dm
