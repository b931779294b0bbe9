// The number report on the scripted console with a small data directory:
// lines, colours, order of several queries, and data files that fail.
#include "lookup/number_lookup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/file_routines.h"
#include "data/reference_tables.h"
#include "screen/cell_writer.h"
#include "screen/program_state.h"
#include "support/marked_rows.h"
#include "support/page_recorder.h"
#include "support/scripted_console.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

using testing::Marked;

// Runs LookupNumber against two small data files and checks the screen it leaves, row by row, with
// the highlighted parts marked. The fixture writes both files and clears the screen before each
// test, so the first answer begins on row 1 and later calls within a test carry on below it.
// Expected row numbers follow from the layout: an answer normally takes one row, and an empty row
// closes each query. Some tests then shorten, remove or hold open a data file to see which error
// or answer takes the place of the normal line.
std::vector<std::string> Cities() {
  std::vector<std::string> names(34);
  names[0] = "BURBANK";
  names[1] = "glendale";
  names[3] = "VAN NUYS";
  names[4] = "Smalltown";  // in no rating row: long distance
  names[26] = "SANTA MONICA";
  // City number 32, which is also the code of a space: if a missing prefix byte were read as a
  // space, this name would show up in the short-file test instead of NOT ASSIGNED.
  names[31] = "CITY THIRTYTWO";
  names[33] = "LOS ANGELES 5";
  return names;  // record 3 and the others are blank
}

class NumberLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string prefixes = testing::MakePrefixFile();
    // City numbers count from 1, so 1 is names[0], 27 is names[26] and 34 is names[33], the last
    // record. The 3, 250 and 0 cover three ways to be unassigned: a blank record, a number past
    // the 34 records, and no city at all.
    const int cityOf555[] = {1, 34, 3, 250, 5, 0, 27};  // per area index 1..7
    for (int a = 1; a <= 7; a++) testing::AssignPrefix(prefixes, a, 555, cityOf555[a - 1]);
    dir.Write("dialmap.dat", prefixes);
    dir.Write("dmcity.dat", testing::MakeCityFile(Cities()));
    testing::ResetProgram(console);
    ClearScreen();
  }

  // Rows first..last, marked.
  std::vector<std::string> Rows(int first, int last) {
    // Marked puts braces round the text in the highlight colour and drops the blanks at the end of
    // a row, so an empty row compares equal to "".
    std::vector<std::string> rows;
    for (int r = first; r <= last; r++) rows.push_back(Marked(r));
    return rows;
  }

  // The file can be opened for writing: no reader holds it any more.
  void ExpectClosed(const char* name) {
    // Starting error at -9 means that only a DosOpen that really reports success can give the 0
    // expected below.
    int16_t handle = 0, error = -9;
    DosOpen(name, kAccessReadWrite, kShareCompatibility, handle, error);
    EXPECT_EQ(error, 0) << name << " is still held open";
    DosClose(handle);
  }
  void ExpectBothClosed() {
    ExpectClosed("dialmap.dat");
    ExpectClosed("dmcity.dat");
  }

  // The tests open and remove the data files by bare name, so they depend on this directory being
  // the current one.
  testing::TempDir dir;
  testing::ScriptedConsole console;
};

TEST_F(NumberLookupTest, BarePrefixGivesOneLinePerAreaCodeInOrder) {
  LookupNumber("555");
  EXPECT_EQ(
      Rows(1, 9),
      (std::vector<std::string>{
          "The prefix {555} is assigned to {BURBANK} in the {818} area code{ (LOCAL)}",
          "The prefix {555} is assigned to {LOS ANGELES 5} in the {213} area code{ (TOLL)}",
          "The prefix {555} is {NOT ASSIGNED} in the {714} area code",  // blank record
          "The prefix {555} is {NOT ASSIGNED} in the {619} area code",  // past the last record
          "The prefix {555} is assigned to {SMALLTOWN} in the {805} area code{ (LD)}",
          "The prefix {555} is {NOT ASSIGNED} in the {602} area code",  // city number 0
          "The prefix {555} is assigned to {SANTA MONICA} in the {310} area code{ (LOCAL)}",
          "",
          "",
      }));
  // Seven answers fill rows 1 to 7 and the empty line that ends the query takes row 8, which
  // leaves the cursor at the start of row 9.
  EXPECT_EQ(program().cursorRow, 9);
  EXPECT_EQ(program().cursorCol, 1);
  ExpectBothClosed();
}

TEST_F(NumberLookupTest, TenDigitNumberShowsItsSevenDigits) {
  LookupNumber("818-555-1234");
  const std::string line =
      "The number 555-1234 is assigned to BURBANK in the 818 area code (LOCAL)";
  // RowText gives all 80 columns without marks, so this also proves that the rest of the row is
  // blank.
  EXPECT_EQ(testing::RowText(1), line + std::string(80 - line.size(), ' '));
  EXPECT_EQ(Marked(1),
            "The number {555-1234} is assigned to {BURBANK} in the {818} area code{ (LOCAL)}");
  EXPECT_EQ(Marked(2), "");
  EXPECT_EQ(program().cursorRow, 3);
}

TEST_F(NumberLookupTest, SeveralQueriesAreAnsweredInOrder) {
  std::string line = "  555-1234   818 602-555  213-555_12 BURBANK 555-CALL  ";
  LookupNumber(line);
  EXPECT_EQ(
      Rows(1, 19),
      (std::vector<std::string>{
          "The number {555-1234} is assigned to {BURBANK} in the {818} area code{ (LOCAL)}",
          "The number {555-1234} is assigned to {LOS ANGELES 5} in the {213} area code{ (TOLL)}",
          "The number {555-1234} is {NOT ASSIGNED} in the {714} area code",
          "The number {555-1234} is {NOT ASSIGNED} in the {619} area code",
          "The number {555-1234} is assigned to {SMALLTOWN} in the {805} area code{ (LD)}",
          "The number {555-1234} is {NOT ASSIGNED} in the {602} area code",
          "The number {555-1234} is assigned to {SANTA MONICA} in the {310} area code{ (LOCAL)}",
          "",
          "{818 - ERROR: } This is an area code, not a phone number!",
          "",
          "The prefix {555} is {NOT ASSIGNED} in the {602} area code",
          "",
          "{213-555 12 - ERROR: }Unrecognized format",
          "",
          "{BURBANK - ERROR: } This is a city, not a phone number!",
          "",
          "{555-CALL - ERROR: }Mixing numbers and letters",
          "",
          "",
      }));
  // The seven answers and their empty line use 8 rows, and the five queries after them use 2 each:
  // 8 + 10 = 18, so the cursor stands on row 19.
  EXPECT_EQ(program().cursorRow, 19);
  EXPECT_EQ(line, "  555-1234   818 602-555  213-555_12 BURBANK 555-CALL  ");
}

TEST_F(NumberLookupTest, CommandWordWithASpaceIsSplitAgain) {
  LookupNumber("555-12 4");  // the command word 555-12_4, of kind "2"
  // The space makes two queries, each with its own error line and empty line, hence four rows.
  EXPECT_EQ(Rows(1, 4), (std::vector<std::string>{"{555-12 - ERROR: }Unrecognized format", "",
                                                  "{4 - ERROR: }Prefix too low", ""}));
}

TEST_F(NumberLookupTest, AreaCodeWithPrefixShowsOnlyThePrefix) {
  LookupNumber("213-555");
  EXPECT_EQ(Marked(1),
            "The prefix {555} is assigned to {LOS ANGELES 5} in the {213} area code{ (TOLL)}");
  EXPECT_EQ(Marked(3), "");
}

TEST_F(NumberLookupTest, ByteMissingFromAShortPrefixFileIsUnassigned) {
  // Position 355 (818-555) lies past the end; a buffer starting as a space
  // would read as city 32.
  dir.Write("dialmap.dat", std::string(100, '\0'));
  LookupNumber("818-555");
  EXPECT_EQ(Marked(1), "The prefix {555} is {NOT ASSIGNED} in the {818} area code");
}

TEST_F(NumberLookupTest, MissingOrLockedFileGivesAnErrorLineAndGoesOn) {
  std::remove("dmcity.dat");
  LookupNumber("555-1234 818");
  EXPECT_EQ(Marked(1), "{555-1234 - ERROR: }Can't read DMCITY.DAT (file not found)");
  EXPECT_EQ(Marked(2), "");
  EXPECT_EQ(Marked(3), "{818 - ERROR: } This is an area code, not a phone number!");
  // The prefix file had opened before the city file failed, so this catches a handle left behind
  // on the failure path.
  ExpectClosed("dialmap.dat");  // opened first, and closed again

  // With the city file back, the prefix file held by writer is the only cause of the next errors.
  dir.Write("dmcity.dat", testing::MakeCityFile(Cities()));
  int16_t writer = 0, error = 0;
  DosOpen("dialmap.dat", kAccessReadWrite, kShareCompatibility, writer, error);
  ASSERT_EQ(error, 0);
  LookupNumber("818-555-1234 818-555");
  // The screen was not cleared: the first call used rows 1 to 4, so these two words report on rows
  // 5 and 7. Both fail, since one failed open does not end the run.
  EXPECT_EQ(Marked(5),
            "{818-555-1234 - ERROR: }Can't read DIALMAP.DAT (in use by another program)");
  EXPECT_EQ(Marked(7), "{818-555 - ERROR: }Can't read DIALMAP.DAT (in use by another program)");
  DosClose(writer);

  // Succeeds only because writer was closed first; it shows that an earlier failure does not stick
  // to later calls.
  LookupNumber("818-555");
  EXPECT_EQ(Marked(9),
            "The prefix {555} is assigned to {BURBANK} in the {818} area code{ (LOCAL)}");
}

TEST_F(NumberLookupTest, WordsPastTheTwoHundredthAreAnsweredToo) {
  testing::PageRecorder pager;
  testing::ResetProgram(pager, 14, 7, 1, 50);
  ClearScreen();
  std::string line;
  for (int i = 1; i <= 450; i++) line += "ABC ";
  line += "818-555-1234";
  LookupNumber(line);

  int errors = 0;
  // The recorder keeps a page when it stops, so the last page, still on the screen, has to be
  // added before counting.
  pager.pages.push_back(program().video);
  for (const auto& page : pager.pages) {
    for (int r = 1; r <= 50; r++) errors += Marked(page, r) == "{ABC - ERROR: }Unrecognized format";
  }
  EXPECT_EQ(errors, 450);
  // The cursor is two rows below the final answer: one for the answer's own line end, one for the
  // empty line.
  const int last = program().cursorRow - 2;
  EXPECT_EQ(Marked(last),
            "The number {555-1234} is assigned to {BURBANK} in the {818} area code{ (LOCAL)}");
}

TEST_F(NumberLookupTest, LongWordKeepsTheFlowCursorOnTheScreen) {
  // The echo passes column 80 twice: one flow-printer call could not follow it.
  const std::string word(200, '9');
  LookupNumber(word + " 818-555");
  EXPECT_EQ(Marked(1), "{" + std::string(80, '9') + "}");
  EXPECT_EQ(Marked(2), "{" + std::string(80, '9') + "}");
  // The word and " - ERROR: " make 210 characters: two full rows of 80, then 40 digits and the
  // 10-character suffix. Row 4 is the empty line, so the next answer lands on row 5 only if the
  // cursor followed both wraps.
  EXPECT_EQ(Marked(3), "{" + std::string(40, '9') + " - ERROR: }Unrecognized format");
  EXPECT_EQ(Marked(5),
            "The prefix {555} is assigned to {BURBANK} in the {818} area code{ (LOCAL)}");
}

}  // namespace
}  // namespace dm
