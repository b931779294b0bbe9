// The city-prefix listing on the scripted console: title and hyphen line,
// twenty prefixes a row, a city not found, and failing data files.
#include "lookup/city_prefix_listing.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "data/file_routines.h"
#include "data/reference_tables.h"
#include "screen/cell_writer.h"
#include "screen/program_state.h"
#include "support/marked_rows.h"
#include "support/scripted_console.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

using testing::Marked;

class CityListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefixes = testing::MakePrefixFile();
    for (int p : {555, 556, 990}) testing::AssignPrefix(prefixes, 1, p, 1);  // BURBANK, 818
    testing::AssignPrefix(prefixes, 2, 300, 1);  // the same number in another block
    for (int p = 201; p <= 220; p++) testing::AssignPrefix(prefixes, 1, p, 2);  // twenty
    dir.Write("dialmap.dat", prefixes);
    std::vector<std::string> names(34);
    names[0] = "BURBANK";
    names[1] = "glendale";
    names[3] = "Smalltown";
    names[31] = "CITY THIRTYTWO";  // city 32: area code 310, the last block
    names[33] = "LOS ANGELES 5";   // city 34: area code 213
    dir.Write("dmcity.dat", testing::MakeCityFile(names));  // record 3 is blank
    testing::ResetProgram(console);
    ClearScreen();
  }

  void ExpectBothClosed() { testing::ExpectDataFilesClosed(); }

  std::string prefixes;
  testing::TempDir dir;
  testing::ScriptedConsole console;
};

TEST_F(CityListingTest, TitleHyphensAndPrefixesOfTheOwnBlockOnly) {
  std::string city = "  burbank ";
  ListCityPrefixes(city);
  EXPECT_EQ(city, "burbank");
  EXPECT_EQ(Marked(1), "{BURBANK (818 area code) (LOCAL)}");
  EXPECT_EQ(Marked(2), "{" + std::string(7 + 8 + 16, '-') + "}");
  EXPECT_EQ(Marked(3), " 555 556 990");
  EXPECT_EQ(Marked(4), "");
  EXPECT_EQ(program().cursorRow, 5);
  ExpectBothClosed();
}

TEST_F(CityListingTest, HyphenLineMatchesEveryTitle) {
  struct Case {
    std::string city, title;
  };
  for (const Case& c : {Case{"LOS ANGELES 5", "LOS ANGELES 5 (213 area code) (TOLL)"},
                        Case{"smalltown", "SMALLTOWN (818 area code) (LD)"}}) {
    ClearScreen();
    std::string city = c.city;
    ListCityPrefixes(city);
    EXPECT_EQ(Marked(1), "{" + c.title + "}");
    EXPECT_EQ(Marked(2), "{" + std::string(c.title.size(), '-') + "}");
    // No prefix of theirs: the title, the hyphens and two empty rows.
    EXPECT_EQ(Marked(3), "");
    EXPECT_EQ(program().cursorRow, 5);
  }
}

TEST_F(CityListingTest, TwentyPrefixesFillARowAndLeaveTwoBlankRows) {
  std::string city = "GLENDALE";
  ListCityPrefixes(city);
  std::string row;
  for (int p = 201; p <= 220; p++) row += " " + std::to_string(p);
  EXPECT_EQ(Marked(3), row);
  EXPECT_EQ(Marked(4), "");
  EXPECT_EQ(Marked(5), "");
  EXPECT_EQ(program().cursorRow, 6);

  // One more: it stands alone on the next row, followed by one blank row.
  testing::AssignPrefix(prefixes, 1, 221, 2);
  dir.Write("dialmap.dat", prefixes);
  ClearScreen();
  ListCityPrefixes(city);
  EXPECT_EQ(Marked(4), " 221");
  EXPECT_EQ(Marked(5), "");
  EXPECT_EQ(program().cursorRow, 6);
}

TEST_F(CityListingTest, CityNotFound) {
  for (const std::string typed :
       {"burb", " burbank x ", "LOS  ANGELES 5", "BURBANKBURBANKBURBANK"}) {
    ClearScreen();
    std::string city = typed;
    ListCityPrefixes(city);
    std::string shown = typed.substr(typed.find_first_not_of(' '));
    shown = shown.substr(0, shown.find_last_not_of(' ') + 1);
    for (char& ch : shown) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(Marked(1), "{" + shown + " - ERROR: }City not supported by DIALMAP") << typed;
    EXPECT_EQ(Marked(2), "");
    EXPECT_EQ(program().cursorRow, 3);
  }
}

TEST_F(CityListingTest, BlankNameFindsNoCity) {
  // It would otherwise match record 3, which is blank and names no city.
  std::string city = "   ";
  ListCityPrefixes(city);
  EXPECT_EQ(Marked(1), "{ - ERROR: }City not supported by DIALMAP");
  EXPECT_EQ(program().cursorRow, 3);
}

TEST_F(CityListingTest, BytesMissingFromAShortPrefixFileAreUnassigned) {
  // The file ends inside the 310 block, after prefix 300; a byte not read
  // must not count as city 32 (the code of a space).
  testing::AssignPrefix(prefixes, 7, 250, 32);
  dir.Write("dialmap.dat", prefixes.substr(0, 4900));
  std::string city = "city thirtytwo";
  ListCityPrefixes(city);
  EXPECT_EQ(Marked(1), "{CITY THIRTYTWO (310 area code) (LD)}");
  EXPECT_EQ(Marked(3), " 250");
  EXPECT_EQ(Marked(4), "");
}

TEST_F(CityListingTest, FileThatCannotBeReadGivesOneErrorLine) {
  int16_t writer = 0, error = 0;
  DosOpen("dialmap.dat", kAccessReadWrite, kShareCompatibility, writer, error);
  ASSERT_EQ(error, 0);
  std::string city = "burbank";
  ListCityPrefixes(city);
  DosClose(writer);
  EXPECT_EQ(Marked(1), "{BURBANK - ERROR: }Can't read DIALMAP.DAT (in use by another program)");
  EXPECT_EQ(Marked(2), "");
  ExpectBothClosed();  // the city file was closed after the search

  std::remove("dmcity.dat");
  ListCityPrefixes(city);
  EXPECT_EQ(Marked(3), "{BURBANK - ERROR: }Can't read DMCITY.DAT (file not found)");
  EXPECT_EQ(Marked(4), "");
  EXPECT_EQ(program().cursorRow, 5);
}

}  // namespace
}  // namespace dm
