// The city search: containment with case ignored and "_" for a space, file
// order, blank records skipped, and a city file that cannot be read.
#include "lookup/city_search.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/reference_tables.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

class CitySearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::string> names(70);
    names[0] = "BURBANK";
    names[2] = "van nuys";
    names[26] = "SANTA MONICA";
    names[66] = "SANTA ANA";
    names[67] = "Sant\x82 Clara";                           // a CP437 letter, upper-cased a-z only
    dir.Write("dmcity.dat", testing::MakeCityFile(names));  // the rest blank
    dir.Write("dialmap.dat", testing::MakePrefixFile());
  }

  std::vector<std::string> Search(const std::string& text) {
    std::vector<CityEntry> found;
    std::string failure;
    EXPECT_TRUE(SearchCities(text, found, failure)) << failure;
    std::vector<std::string> shown;
    for (const CityEntry& c : found) {
      shown.push_back(std::to_string(c.number) + " " + c.name + " " + c.areaCode +
                      CallClassText(c.callClass));
    }
    return shown;
  }

  testing::TempDir dir;
};

TEST_F(CitySearchTest, FindsNamesHoldingTheTextInFileOrder) {
  EXPECT_EQ(Search("santa_"),
            (std::vector<std::string>{"27 SANTA MONICA 310 (LOCAL)", "67 SANTA ANA 714 (LD)"}));
  EXPECT_EQ(Search("NUYS"), (std::vector<std::string>{"3 VAN NUYS 818 (LOCAL)"}));
  EXPECT_EQ(Search("\x82"), (std::vector<std::string>{"68 SANT\x82 CLARA 714 (LD)"}));
  EXPECT_EQ(Search("GLENDALE"), (std::vector<std::string>{}));
  EXPECT_EQ(Search("").size(), 5u);  // every named record, none of the blank ones
  testing::ExpectDataFilesClosed();
}

TEST_F(CitySearchTest, UnreadableCityFileGivesItsReason) {
  std::remove("dmcity.dat");
  std::vector<CityEntry> found;
  std::string failure;
  EXPECT_FALSE(SearchCities("", found, failure));
  EXPECT_EQ(failure, "Can't read DMCITY.DAT (file not found)");
}

}  // namespace
}  // namespace dm
