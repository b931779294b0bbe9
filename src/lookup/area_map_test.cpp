// The pictures read from a small pair of data files: each prefix's ink, the
// city variant, the error lines, files that cannot be read, and the class
// counts against the area-code listing of the same files.
#include "lookup/area_map.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/city_file.h"
#include "data/file_routines.h"
#include "data/reference_tables.h"
#include "lookup/area_listing.h"
#include "screen/cell_writer.h"
#include "screen/program_state.h"
#include "support/page_recorder.h"
#include "support/scripted_console.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

// The pager is needed because some tests run the area-code listing, which stops at each full page,
// and compare it with the picture.
class AreaMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string prefixes = testing::MakePrefixFile();
    // 818: one city of each class, a blank record, a number past the last
    // record, the home exchange; 213 holds BURBANK too.
    const struct {
      int prefix, city;
    } assigned[] = {{201, 1}, {202, 2}, {203, 3}, {204, 4}, {205, 5}, {206, 250},
                    {299, 1}, {300, 2}, {550, 3}, {551, 1}, {999, 6}};
    // In 818 this gives four LOCAL, two ZONE2, two TOLL and one LD prefix. 205 has a blank record
    // and 206 a number past the last one, so both count as not assigned.
    for (const auto& a : assigned) testing::AssignPrefix(prefixes, 1, a.prefix, a.city);
    // The same prefix is left unassigned in 818, so a picture that mixed up the area codes would
    // show 210 in ink.
    testing::AssignPrefix(prefixes, 2, 210, 1);
    dir.Write("dialmap.dat", prefixes);
    dir.Write("dmcity.dat",
              testing::MakeCityFile({"Burbank", "MALIBU", "AGOURA", "SMALLTOWN", "", "VAN NUYS"}));
    testing::ResetProgram(pager);
  }

  // For words that must have a picture. A failure is recorded without ending the test, and the
  // picture returned is then an empty one.
  MapPicture Map(const std::string& word) {
    MapPicture picture;
    MapFailure failure;
    EXPECT_TRUE(MapOfWord(word, picture, failure)) << word << ": " << failure.message;
    testing::ExpectDataFilesClosed();
    return picture;
  }

  // The counterpart of Map for words that must be refused; the data files have to be closed on
  // this path too.
  MapFailure Failure(const std::string& word) {
    MapPicture picture;
    MapFailure failure;
    EXPECT_FALSE(MapOfWord(word, picture, failure)) << word;
    testing::ExpectDataFilesClosed();
    return failure;
  }

  testing::TempDir dir;
  testing::PageRecorder pager;
};

TEST_F(AreaMapTest, EachPrefixInItsCitysClass) {
  const MapPicture picture = Map("818");
  EXPECT_EQ(picture.title, "AREA CODE 818");
  // Covers both ends of the range, each class, and three ways to be dim: a blank record, a city
  // number past the end and no assignment.
  const struct {
    int prefix;
    MapInk ink;
  } cases[] = {{201, MapInk::kLocal}, {202, MapInk::kZone2}, {203, MapInk::kToll},
               {204, MapInk::kLd},    {205, MapInk::kDim},   {206, MapInk::kDim},
               {207, MapInk::kDim},   {299, MapInk::kLocal}, {300, MapInk::kZone2},
               {550, MapInk::kToll},  {551, MapInk::kLocal}, {999, MapInk::kLocal},
               {210, MapInk::kDim}};
  for (const auto& c : cases) EXPECT_EQ(InkOf(picture, c.prefix), c.ink) << c.prefix;
  // The last line is the legend. Its counts add up to the whole range: 4 + 2 + 2 + 1 + 790 = 799.
  EXPECT_EQ(PlainMapLines(picture).back(),
            "L LOCAL 4   2 ZONE2 2   T TOLL 2   D LD 1   . NOT ASSIGNED 790");
}

TEST_F(AreaMapTest, CityMapMarksItsPrefixesInItsAreaCodeOnly) {
  // The outer spaces and small letters must neither prevent the match nor reach the title.
  const MapPicture picture = Map("  burbank ");
  EXPECT_EQ(picture.title, "BURBANK (818 area code) (LOCAL)");
  for (int p = 201; p <= 999; p++) {
    // 210 is BURBANK's in 213 only, so it has to stay dim here.
    const bool own = p == 201 || p == 299 || p == 551;
    EXPECT_EQ(InkOf(picture, p), own ? MapInk::kOwn : MapInk::kDim) << p;
  }
  // The three own prefixes leave 799 - 3 = 796 others, whether assigned or not.
  EXPECT_EQ(PlainMapLines(picture).back(), "* BURBANK 3   . OTHER PREFIXES 796");
}

TEST_F(AreaMapTest, WordsWithoutAPictureGiveTheReportsErrorLines) {
  // "818-555" is refused although its area code is valid, because the word asks for a prefix.
  // "BURBAN" shows that the beginning of a city's name is not enough.
  const struct {
    const char* word;
    const char* subject;
    const char* message;
  } cases[] = {{"999", "999", "Not a valid area code!"},
               {"818-555", "818-555", "Not a valid area code!"},
               {"XYZ", "XYZ", "Not a valid area code!"},
               {"NOWHERE", "NOWHERE", "City not supported by DIALMAP"},
               {"BURBAN", "BURBAN", "City not supported by DIALMAP"}};
  for (const auto& c : cases) {
    const MapFailure failure = Failure(c.word);
    EXPECT_EQ(failure.subject, c.subject);
    EXPECT_EQ(failure.message, c.message);
  }
}

TEST_F(AreaMapTest, AFileThatCannotBeReadGivesTheReportsErrorLine) {
  int16_t writer = 0, error = 0;
  // While this handle is open, the reports cannot open the prefix file, which gives the "in use"
  // message.
  DosOpen("dialmap.dat", kAccessReadWrite, kShareCompatibility, writer, error);
  ASSERT_EQ(error, 0);
  MapPicture picture;
  MapFailure failure;
  EXPECT_FALSE(MapOfWord("818", picture, failure));
  EXPECT_EQ(failure.message, "Can't read DIALMAP.DAT (in use by another program)");
  EXPECT_FALSE(MapOfWord("BURBANK", picture, failure));
  EXPECT_EQ(failure.subject, "BURBANK");
  EXPECT_EQ(failure.message, "Can't read DIALMAP.DAT (in use by another program)");
  // Must come before the second half: the prefix file is opened first, so its error would
  // otherwise hide the missing city file.
  DosClose(writer);

  std::remove("dmcity.dat");
  EXPECT_FALSE(MapOfWord("818", picture, failure));
  EXPECT_EQ(failure.message, "Can't read DMCITY.DAT (file not found)");
  EXPECT_FALSE(MapOfWord("BURBANK", picture, failure));
  EXPECT_EQ(failure.message, "Can't read DMCITY.DAT (file not found)");
  dir.Write("dmcity.dat", "");
  testing::ExpectDataFilesClosed();  // the prefix file, opened first, was closed again
}

// The class of every entry the area-code listing prints, counted.
std::map<CallClass, int> ListingCounts(const std::string& areaText, testing::PageRecorder& pager) {
  // Pages left from an earlier area code would be counted again.
  pager.pages.clear();
  ClearScreen();
  ListAreaCode(areaText);
  std::vector<VideoMemory> pages = pager.pages;
  // A page is recorded at a page stop, and the listing ends without one, so its last rows are
  // found only in video memory.
  pages.push_back(program().video);  // the rest after the last page stop
  std::map<CallClass, int> counts;
  for (const VideoMemory& page : pages) {
    for (int row = 1; row <= page.rows; row++) {
      // The columns where the three entries of a row begin.
      for (int col : {1, 27, 55}) {
        // An entry: " ddd - " and the 16-character name field.
        std::string entry;
        // 7 characters of " ddd - " and 16 of name make 23; the last entry covers columns 55 to
        // 77.
        for (int c = col; c < col + 23 && c <= kColumns; c++) {
          entry += static_cast<char>(CellChar(page.at(row, c)));
        }
        // Drops the header, the dashes, blank cells and the key prompt, none of which has a space
        // first and " - " at offset 4.
        if (entry.size() < 23 || entry[0] != ' ' || entry.substr(4, 3) != " - ") continue;
        const std::string name = entry.substr(7);
        // The class is worked out again from the printed name, so the comparison does not rest on
        // the class the answers carry.
        counts[WithoutTrailingSpaces(name) == "NOT ASSIGNED" ? CallClass::kNone
                                                             : CallClassOf(name)]++;
      }
    }
  }
  return counts;
}

// Compares two separate routes through the same files, the picture's inks and the text on the
// screen, class by class.
void ExpectCountsAsTheListing(const std::string& areaText, testing::PageRecorder& pager) {
  MapPicture picture;
  MapFailure failure;
  ASSERT_TRUE(MapOfWord(areaText, picture, failure)) << failure.message;
  const std::map<CallClass, int> listed = ListingCounts(areaText, pager);
  const struct {
    CallClass callClass;
    MapInk ink;
  } classes[] = {{CallClass::kLocal, MapInk::kLocal},
                 {CallClass::kZone2, MapInk::kZone2},
                 {CallClass::kToll, MapInk::kToll},
                 {CallClass::kLongDistance, MapInk::kLd},
                 {CallClass::kNone, MapInk::kDim}};
  int total = 0, listedTotal = 0;
  for (const auto& [callClass, count] : listed) listedTotal += count;
  // Proves that reading the screen neither missed nor doubled an entry; without it a layout change
  // could make the counts below misleading.
  EXPECT_EQ(listedTotal, 799) << areaText;
  for (const auto& c : classes) {
    // A class with no entry has no key in the map and counts as 0.
    const auto it = listed.find(c.callClass);
    EXPECT_EQ(CountInk(picture, c.ink), it == listed.end() ? 0 : it->second) << areaText;
    total += CountInk(picture, c.ink);
  }
  // The five inks must account for the full range, so a prefix drawn in another ink, such as kOwn,
  // is noticed.
  EXPECT_EQ(total, 799);
}

TEST_F(AreaMapTest, ClassCountsAreTheListingsEntriesOfThatClass) {
  ExpectCountsAsTheListing("818", pager);
  ExpectCountsAsTheListing("213", pager);
}

TEST_F(AreaMapTest, ClassCountsAreTheListingsOnTheSampleData) {
  const std::string sample = std::string(DIALMAP_BINARY_DIR) + "/sample/";
  const std::string prefixes = testing::ReadFile(sample + "dialmap.dat");
  // An empty result means there is nothing to compare, so the test is skipped and the fixture's
  // own files are not used in its place.
  if (prefixes.empty()) GTEST_SKIP() << "no sample data built";
  // Replaces the fixture's small files; both must come from the sample, since the prefix bytes are
  // numbers of records in the city file.
  dir.Write("dialmap.dat", prefixes);
  dir.Write("dmcity.dat", testing::ReadFile(sample + "dmcity.dat"));
  for (const char* area : {"818", "213", "714", "619", "805", "602", "310"}) {
    ExpectCountsAsTheListing(area, pager);
  }
}

}  // namespace
}  // namespace dm
