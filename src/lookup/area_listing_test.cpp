// The area-code listing on the scripted console: layout and colours of the
// entries, its pages, the last row, the error lines and failing data files.
#include "lookup/area_listing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/file_routines.h"
#include "data/reference_tables.h"
#include "screen/cell_writer.h"
#include "screen/flow_printer.h"
#include "screen/program_state.h"
#include "support/marked_rows.h"
#include "support/page_recorder.h"
#include "support/scripted_console.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

using testing::Marked;

class AreaListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string prefixes = testing::MakePrefixFile();
    // 201 BURBANK, 202 glendale (small letters), 203 a blank record, 204 past
    // the last record, 205 city 0, 206 Smalltown, 207 a name of 16 bytes, 999 VAN NUYS.
    const int cities[] = {1, 2, 3, 250, 0, 5, 7};
    for (int i = 0; i < 7; i++) testing::AssignPrefix(prefixes, 1, 201 + i, cities[i]);
    testing::AssignPrefix(prefixes, 1, 999, 4);
    testing::AssignPrefix(prefixes, 2, 201, 1);  // another block: not in the 818 listing
    dir.Write("dialmap.dat", prefixes);
    dir.Write("dmcity.dat", testing::MakeCityFile({"BURBANK", "glendale", "", "VAN NUYS",
                                                   "Smalltown", "", "West Los Angeles"}));
    testing::ResetProgram(pager);
    ClearScreen();
  }

  void ExpectBothClosed() { testing::ExpectDataFilesClosed(); }

  testing::TempDir dir;
  testing::PageRecorder pager;
};

TEST_F(AreaListingTest, FirstPageAsFromTheMenu) {
  program().cursorRow = 2;  // the menu's prompt stands on row 1
  ListAreaCode("818");
  ASSERT_FALSE(pager.pages.empty());
  const VideoMemory& page = pager.pages[0];
  EXPECT_EQ(Marked(page, 2), "");
  EXPECT_EQ(Marked(page, 3), "{AREA CODE 818}");
  EXPECT_EQ(Marked(page, 4), "-------------");
  EXPECT_EQ(Marked(page, 5),
            "{ 201 - BURBANK         }   { 202 - GLENDALE        }      203 - NOT ASSIGNED");
  EXPECT_EQ(Marked(page, 6),
            " 204 - NOT ASSIGNED        205 - NOT ASSIGNED         { 206 - SMALLTOWN       }");
  EXPECT_EQ(Marked(page, 7).substr(0, 25), "{ 207 - WEST LOS ANGELES}");
  EXPECT_EQ(Marked(page, 23),
            " 255 - NOT ASSIGNED        256 - NOT ASSIGNED          257 - NOT ASSIGNED");
  EXPECT_EQ(Marked(page, 24), "");
  EXPECT_EQ(Marked(page, 25), std::string(27, ' ') + kPressAnyKey);
}

TEST_F(AreaListingTest, PagesAndTheLastRowHoldingOnly999) {
  ListAreaCode("818");
  // 60 entries on the first page (rows 4-23), then 69 a page: ten stops and a rest of 49.
  ASSERT_EQ(pager.pages.size(), 11u);
  EXPECT_EQ(Marked(pager.pages[0], 23).substr(0, 4), " 258");
  const VideoMemory& second = pager.pages[1];
  EXPECT_EQ(Marked(second, 1).substr(0, 19), " 261 - NOT ASSIGNED");
  EXPECT_EQ(Marked(second, 23).substr(54), " 329 - NOT ASSIGNED");
  // The last page: 951-998 on rows 1-16, 999 alone on row 17, one blank row.
  EXPECT_EQ(Marked(1).substr(0, 19), " 951 - NOT ASSIGNED");
  EXPECT_EQ(Marked(16).substr(54), " 998 - NOT ASSIGNED");
  EXPECT_EQ(Marked(17), "{ 999 - VAN NUYS        }");
  EXPECT_EQ(Marked(18), "");
  EXPECT_EQ(program().cursorRow, 19);
  EXPECT_EQ(program().cursorCol, 1);
  EXPECT_EQ(pager.keys.size(), 0u);
  ExpectBothClosed();
}

TEST_F(AreaListingTest, HeaderEchoesTheTextAsGiven) {
  for (const std::string text : {" 818", "818-555", "818x", "0818x"}) {
    testing::ResetProgram(pager);
    pager.pages.clear();
    ClearScreen();
    ListAreaCode(text);
    ASSERT_FALSE(pager.pages.empty()) << text;
    EXPECT_EQ(Marked(pager.pages[0], 2), "{AREA CODE " + text + "}");
    EXPECT_EQ(Marked(pager.pages[0], 4).substr(0, 25), "{ 201 - BURBANK         }");
  }
}

TEST_F(AreaListingTest, UnsupportedAreaCodeGivesTheErrorLines) {
  std::remove("dialmap.dat");  // no file is needed, so none is missed
  std::remove("dmcity.dat");
  for (const std::string text : {"999", "-818", "ABC"}) {
    ClearScreen();
    ListAreaCode(text);
    EXPECT_EQ(Marked(1), "");
    EXPECT_EQ(Marked(2), "{" + text + " - ERROR: }Not a valid area code!");
    EXPECT_EQ(Marked(3), "");
    EXPECT_EQ(program().cursorRow, 4);
  }
  EXPECT_TRUE(pager.pages.empty());
}

TEST_F(AreaListingTest, BytesMissingFromAShortPrefixFileAreUnassigned) {
  // 818-999 lies past the end; a byte not read must not count as city 32.
  std::vector<std::string> names(32);
  names[31] = "CITY THIRTYTWO";
  dir.Write("dmcity.dat", testing::MakeCityFile(names));
  dir.Write("dialmap.dat", std::string(300, '\0'));
  ListAreaCode("818");
  EXPECT_EQ(Marked(17), " 999 - NOT ASSIGNED");
}

TEST_F(AreaListingTest, FileThatCannotBeReadGivesOneErrorLine) {
  int16_t writer = 0, error = 0;
  DosOpen("dialmap.dat", kAccessReadWrite, kShareCompatibility, writer, error);
  ASSERT_EQ(error, 0);
  ListAreaCode("818");
  DosClose(writer);
  EXPECT_EQ(Marked(2), "{818 - ERROR: }Can't read DIALMAP.DAT (in use by another program)");
  EXPECT_EQ(Marked(3), "");
  EXPECT_EQ(program().cursorRow, 4);

  std::remove("dmcity.dat");
  ClearScreen();
  ListAreaCode("818");
  EXPECT_EQ(Marked(1), "");
  EXPECT_EQ(Marked(2), "{818 - ERROR: }Can't read DMCITY.DAT (file not found)");
  EXPECT_EQ(Marked(3), "");
  EXPECT_TRUE(pager.pages.empty());
  dir.Write("dmcity.dat", "");
  ExpectBothClosed();  // the prefix file, opened first, was closed again
}

}  // namespace
}  // namespace dm
