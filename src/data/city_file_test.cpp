/*
 * Checks the city-file readers against small files built for each test, and the text helpers they
 * compare names with. The fixture writes the bytes to a temporary directory and holds one open
 * handle, which the tests pass to the readers. Single reads and name searches seek before each
 * read, so they can share a handle in any order. The whole-list read starts wherever the handle
 * stands, so it needs a freshly opened file.
 */
#include "data/city_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/file_routines.h"
#include "support/temp_dir.h"
#include "text/strip.h"

namespace dm {
namespace {

using testing::MakeCityFile;
using testing::TempDir;

// A city file in a fresh directory, open for reading for the test's life.
class CityFile : public ::testing::Test {
 protected:
  // Can be called again within a test: the earlier handle is closed first, and the new one starts
  // at the beginning of the new contents.
  void Use(const std::string& bytes) {
    Close();
    dir_.Write("dmcity.dat", bytes);
    int16_t e = 0;
    DosOpen("dmcity.dat", kAccessRead, kShareDenyWrite, handle_, e);
    // A fatal assertion here returns from Use only; the calling test still runs on.
    ASSERT_EQ(e, 0);
  }
  void Close() {
    // Zero marks "nothing open", so a second Close, as from TearDown after Use, does nothing.
    if (handle_ > 0) DosClose(handle_);
    handle_ = 0;
  }
  // Runs before the members are destroyed, so the handle is closed while dir_ still exists.
  void TearDown() override { Close(); }

  TempDir dir_;
  int16_t handle_ = 0;
};

TEST(CityText, UpperAZAndTrailingSpaces) {
  // The brace and the backquote are the ASCII neighbours of z and a, so they catch a range that is
  // one too wide.
  EXPECT_EQ(UpperAZ("azAZ09 -\xe4\x84{`"), "AZAZ09 -\xe4\x84{`");
  EXPECT_EQ(WithoutTrailingSpaces("  A B  "), "  A B");
  // Only spaces are stripped, and a tab ends the stripping.
  EXPECT_EQ(WithoutTrailingSpaces("A\t "), "A\t");
  EXPECT_EQ(WithoutTrailingSpaces("    "), "");
  EXPECT_EQ(CityName("West Los Angeles"), "WEST LOS ANGELES");
  EXPECT_EQ(CityName(" burbank        "), " BURBANK");
}

TEST_F(CityFile, ReadsOneRecordBothWays) {
  // Record 3 is blank, record 4 is cut short by the end of the file.
  std::string bytes = MakeCityFile({"BURBANK", "West Los Angeles", ""}) + "GLEN";
  Use(bytes);
  struct Case {
    int city;
    std::string field;
  };
  for (CitySeek how : {CitySeek::kByPosition, CitySeek::kByRecord}) {
    // Record 4 starts at position 4 * 16 - 15 = 49 and has four bytes; the other twelve keep the
    // spaces the field was filled with. Cities 0 and -1 give positions -15 and -31, which read as
    // blank.
    for (const Case& c : std::vector<Case>{{1, "BURBANK         "},
                                           {2, "West Los Angeles"},
                                           {3, std::string(16, ' ')},
                                           {4, "GLEN            "},
                                           {5, std::string(16, ' ')},
                                           {199, std::string(16, ' ')},
                                           {0, std::string(16, ' ')},
                                           {-1, std::string(16, ' ')}}) {
      EXPECT_EQ(ReadCityField(handle_, c.city, how), c.field) << c.city;
    }
  }
}

TEST_F(CityFile, FindsTheFirstRecordWithTheName) {
  // The query loses its outer spaces but a record only its trailing ones, so no query can match "
  // GLENDALE". Inner spaces count as they stand.
  std::vector<std::string> names = {"BURBANK", "West Los Angeles", "", " GLENDALE", "SANTA MONICA",
                                    "burbank", "LOS  ANGELES"};
  Use(MakeCityFile(names));
  struct Case {
    std::string query;
    int16_t city;
  };
  for (CitySeek how : {CitySeek::kByPosition, CitySeek::kByRecord}) {
    for (const Case& c :
         std::vector<Case>{{"  burbank  ", 1},  // also record 6; the lower number wins
                           {"BURBANK", 1},
                           {"west los angeles", 2},
                           {"WEST LOS ANGELES ", 2},
                           {"", 3},  // the first blank record
                           {"     ", 3},
                           {"GLENDALE", 200},  // the record begins with a space
                           {" GLENDALE", 200},
                           {"SANTA  MONICA", 200},
                           {"LOS ANGELES", 200},
                           {"LOS  ANGELES", 7},
                           {"SANTA MONICA", 5},
                           {"SANTA MONIC", 200},
                           {"BURBANK\t", 200}}) {
      EXPECT_EQ(FindCityNumber(handle_, c.query, how), c.city) << c.query;
    }
  }
}

TEST_F(CityFile, EmptyQueryFindsARecordPastTheEndOrNone) {
  Use(MakeCityFile({"A", "B"}));
  // Record 3 lies past the end, so its field stays blank and trims to the empty name.
  EXPECT_EQ(FindCityNumber(handle_, "", CitySeek::kByPosition), 3);
  std::vector<std::string> full;
  for (int n = 1; n <= kMaxCities; n++) full.push_back("CITY " + std::to_string(n));
  Use(MakeCityFile(full));
  EXPECT_EQ(FindCityNumber(handle_, " ", CitySeek::kByRecord), kNoCity);
  EXPECT_EQ(FindCityNumber(handle_, "city 199", CitySeek::kByPosition), 199);
  // A record past 199 is never looked at.
  Use(MakeCityFile(full) + MakeCityFile({"EXTRA"}));
  EXPECT_EQ(FindCityNumber(handle_, "EXTRA", CitySeek::kByPosition), kNoCity);
}

TEST_F(CityFile, ReadsTheWholeListFromTheStart) {
  Use(MakeCityFile({"BURBANK", "", "glendale"}) + "WEST");
  // The list is read from where the file was opened, without a seek.
  std::array<std::string, kMaxCities> fields = ReadAllCityFields(handle_);
  // Index i holds city i + 1.
  EXPECT_EQ(fields[0], "BURBANK         ");
  EXPECT_EQ(fields[1], std::string(16, ' '));
  EXPECT_EQ(fields[2], "glendale        ");
  EXPECT_EQ(fields[3], "WEST            ");
  for (size_t i = 4; i < fields.size(); i++) EXPECT_EQ(fields[i], std::string(16, ' ')) << i;

  Use("");
  for (const std::string& f : ReadAllCityFields(handle_)) EXPECT_EQ(f, std::string(16, ' '));
}

TEST_F(CityFile, AFailedOpenReadsAsBlank) {
  // Handle 0 is what a failed open leaves; every reader sees blank records.
  EXPECT_EQ(ReadCityField(0, 1, CitySeek::kByPosition), std::string(16, ' '));
  EXPECT_EQ(FindCityNumber(0, "BURBANK", CitySeek::kByRecord), kNoCity);
  // The blank query matches the very first blank field, hence 1 and not kNoCity.
  EXPECT_EQ(FindCityNumber(0, "", CitySeek::kByRecord), 1);
  EXPECT_EQ(ReadAllCityFields(0)[0], std::string(16, ' '));
}

}  // namespace
}  // namespace dm
