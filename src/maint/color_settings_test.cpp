/*
 * Drives the colour screen with scripted keys and clicks, then checks the screen cells, the
 * settings in memory and the bytes of the prefix file. The fixture gives each test a fresh 25-row
 * screen, known colours and a newly written file. A run works on the global settings, so what
 * Enter stores carries over to the next run in the same test, while Esc lets the next run start
 * from the same colours. A script has to end in Esc or Enter, because the screen loops until it
 * gets one of them. The click targets are also checked directly, without a screen.
 */
#include "maint/color_settings.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <functional>

#include "data/file_routines.h"
#include "data/prefix_file.h"
#include "data/save_copy.h"
#include "screen/cell_writer.h"
#include "screen/click_keys.h"
#include "screen/program_state.h"
#include "support/scripted_console.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

using testing::AttrAt;
using testing::CharAt;
using testing::RowText;

// An arrow key is two characters, a NUL and a letter. The explicit length 2 is needed because a
// string built from the bare literal would end at the NUL and be empty.
const std::string kRight("\0M", 2);
const std::string kLeft("\0K", 2);
const std::string kDown("\0P", 2);
const std::string kUp("\0H", 2);
const std::string kEnter = "\r";
const std::string kEsc = "\x1b";

class ColorSettingsTest : public ::testing::Test {
 protected:
  // The colours are highlight 14, foreground 7 and background 1. The 43 ends up at offset 5603,
  // right behind the three colour bytes, where a save that wrote too much would overwrite it.
  void SetUp() override {
    testing::ResetProgram(console, 14, 7, 1, 25);
    file = testing::MakePrefixFile(0, 0, 0, 43);
    testing::AssignPrefix(file, 1, 555, 9);
    dir.Write(kPrefixFileName, file);
  }

  // Queues the keys before opening the screen, since ChooseColors returns only when the dialogue
  // is over. A key left over means the screen closed too early or skipped a prompt.
  void Run(const std::vector<std::string>& keys) {
    console.AddKeys(keys);
    Settings& s = settings();
    ChooseColors(s);
    EXPECT_TRUE(console.keys.empty()) << "keys left over";
  }

  // The order is that of the bytes in the file, highlight first, not that of the categories on the
  // screen, where foreground is first. Only the settings in memory change; the file keeps its
  // bytes until Enter.
  void SetColors(int highlight, int foreground, int background) {
    settings().highlightColor = static_cast<int16_t>(highlight);
    settings().foregroundColor = static_cast<int16_t>(foreground);
    settings().backgroundColor = static_cast<int16_t>(background);
  }

  // The text of row `row` from column `col`, `length` characters.
  static std::string At(int row, int col, size_t length) {
    // Screen columns count from 1 and string positions from 0, so column 34 is read from position
    // 33.
    return RowText(row).substr(static_cast<size_t>(col - 1), length);
  }

  testing::TempDir dir;
  testing::ScriptedConsole console;
  // The file image as SetUp wrote it. Tests patch a copy to get the expected contents, so this one
  // must stay unchanged.
  std::string file;
};

TEST_F(ColorSettingsTest, DrawsFrameSwatchesLabelsNamesAndHint) {
  Run({kEsc});
  // Background 1 is not above 7, so the frame colour is 15. The background goes in the high four
  // bits, giving 0x1F, and the selected value swaps the two, giving 0xF1.
  const int frame = 0x1F;     // white on blue
  const int selected = 0xF1;  // blue on white
  EXPECT_EQ(CharAt(2, 14), 218);
  EXPECT_EQ(CharAt(2, 40), 196);
  EXPECT_EQ(CharAt(2, 65), 191);
  EXPECT_EQ(CharAt(5, 14), 192);
  EXPECT_EQ(CharAt(5, 65), 217);
  EXPECT_EQ(AttrAt(2, 14), frame);
  EXPECT_EQ(AttrAt(5, 65), frame);

  // Row 3 is drawn over the swatches: only its two edges change.
  EXPECT_EQ(CharAt(3, 14), 179);
  // The row is an edge, 50 inner cells and an edge, so from column 14 it ends at 14 + 51 = 65.
  EXPECT_EQ(CharAt(3, 65), 179);
  EXPECT_EQ(AttrAt(3, 65), frame);
  for (int i = 0; i < 16; i++) {
    for (int c = 16 + 3 * i; c < 19 + 3 * i; c++) {
      EXPECT_EQ(CharAt(3, c), 219) << "column " << c;
      // Background 1 in the high bits, the swatch's own colour in the low ones. This also shows
      // that the 50 spaces of the frame row, written after the swatches, did not wipe them out.
      EXPECT_EQ(AttrAt(3, c), 0x10 | i) << "column " << c;
    }
  }
  // The swatches fill columns 16 to 63, which leaves one blank cell inside each edge.
  EXPECT_EQ(CharAt(3, 15), ' ');
  EXPECT_EQ(CharAt(3, 64), ' ');

  // The marker stands under the middle of the foreground's swatch (7: columns 37-39).
  EXPECT_EQ(At(4, 15, 50), std::string(23, ' ') + '\x1E' + std::string(26, ' '));
  EXPECT_EQ(AttrAt(4, 38), frame);
  // The first drawing only adds the marker: the rest of row 4 inside the
  // frame keeps the frame attribute that the frame row gave it.
  EXPECT_EQ(AttrAt(4, 16), frame);
  EXPECT_EQ(AttrAt(4, 62), frame);

  EXPECT_EQ(At(7, 28, 25), "Current foreground color:");
  EXPECT_EQ(At(10, 28, 25), "Current background color:");
  EXPECT_EQ(At(13, 28, 24), "Current highlight color:");
  EXPECT_EQ(AttrAt(7, 28), frame);
  // Each name is read with one cell more on both sides, so a wrong start column or a stray
  // character next to it fails too. LIGHT GREY takes columns 35 to 44.
  EXPECT_EQ(At(8, 34, 12), " LIGHT GREY ");
  EXPECT_EQ(At(11, 37, 6), " BLUE ");
  EXPECT_EQ(At(14, 36, 8), " YELLOW ");
  EXPECT_EQ(AttrAt(8, 35), selected);
  EXPECT_EQ(AttrAt(8, 44), selected);
  EXPECT_EQ(AttrAt(11, 38), frame);
  EXPECT_EQ(AttrAt(14, 37), frame);

  const std::string hint =
      "Use \x1B\x1A to change color, \x18\x19 to change category, <ENTER> to save";
  // The hint is 62 characters long and starts in column 10, so it ends in column 71.
  EXPECT_EQ(At(18, 9, 64), ' ' + hint + ' ');
  EXPECT_EQ(AttrAt(18, 10), frame);
  EXPECT_EQ(AttrAt(18, 71), frame);
  for (int r : {1, 6, 19, 25}) EXPECT_EQ(RowText(r), std::string(80, ' ')) << "row " << r;
}

TEST_F(ColorSettingsTest, BrightBackgroundGivesBlackFrameAndReverseSelection) {
  SetColors(14, 7, 12);
  Run({kEsc});
  EXPECT_EQ(AttrAt(2, 14), MakeAttr(0, 12));
  EXPECT_EQ(AttrAt(11, 36), MakeAttr(0, 12));  // "LIGHT RED", not selected
  EXPECT_EQ(AttrAt(8, 35), MakeAttr(12, 0));   // the selected value: background colour on black
  EXPECT_EQ(AttrAt(3, 16), MakeAttr(0, 12));   // the black swatch on the background in force
}

TEST_F(ColorSettingsTest, TheFrameIsWhiteUpToLightGreyAndBlackFromDarkGrey) {
  // The frame colour switches between backgrounds 7 and 8, so both neighbours of that limit are
  // here along with the two ends of the range.
  const struct {
    int background, frame;
  } cases[] = {{0, 15}, {6, 15}, {7, 15}, {8, 0}, {9, 0}, {15, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.background);
    SetColors(14, 7, c.background);
    Run({kEsc});
    EXPECT_EQ(AttrAt(2, 14), MakeAttr(c.frame, c.background));   // the frame
    EXPECT_EQ(AttrAt(7, 28), MakeAttr(c.frame, c.background));   // a label
    EXPECT_EQ(AttrAt(8, 35), MakeAttr(c.background, c.frame));   // the selected value
    EXPECT_EQ(AttrAt(18, 10), MakeAttr(c.frame, c.background));  // the hint
  }
}

TEST_F(ColorSettingsTest, EveryNameIsCentredOnColumn40) {
  // Listed again instead of taken from the screen's own table, so that a wrong name or order there
  // is noticed. The index is the colour number.
  const char* names[16] = {"BLACK",     "BLUE",          "GREEN",       "CYAN",
                           "RED",       "MAGENTA",       "BROWN",       "LIGHT GREY",
                           "DARK GREY", "LIGHT BLUE",    "LIGHT GREEN", "LIGHT CYAN",
                           "LIGHT RED", "LIGHT MAGENTA", "YELLOW",      "WHITE"};
  for (int v = 0; v < 16; v++) {
    SetColors(14, v, 1);
    Run({kEsc});
    const std::string name = names[v];
    // 40 - length / 2, an exact half going to the even column.
    const int twice = 80 - static_cast<int>(name.size());
    // LIGHT GREY has 10 letters: 70 / 2 = 35 exactly. DARK GREY has 9: 71 / 2 gives 35 with a half
    // left over, and as 35 is odd it moves to 36. LIGHT GREEN has 11: 69 / 2 gives 34, which is
    // even and stays.
    int start = twice / 2;
    if (twice % 2 != 0 && start % 2 != 0) start++;
    EXPECT_EQ(At(8, start - 1, name.size() + 2), ' ' + name + ' ') << name;
  }
  // The longest name once more, in the highlight's row, to show that the start column does not
  // depend on the category.
  SetColors(13, 7, 1);
  Run({kEsc});
  EXPECT_EQ(At(14, 34, 13), "LIGHT MAGENTA");
}

TEST_F(ColorSettingsTest, ArrowsCycleTheValueAndBlankTheField) {
  struct Case {
    int start;
    std::string key;
    int presses;
    std::string name;
    int column;
  };
  // The first two cases wrap at the ends: 15 + 1 gives 0 and 0 - 1 gives 15. From 13 to 14 a long
  // name gives way to a short one, whose field must not keep the old letters. Sixteen steps from 4
  // come round to 4 again.
  const Case cases[] = {
      {15, kRight, 1, "BLACK", 38}, {0, kLeft, 1, "WHITE", 38}, {13, kRight, 1, "YELLOW", 37},
      {10, kLeft, 4, "BROWN", 38},  {4, kRight, 16, "RED", 38},
  };
  for (const Case& c : cases) {
    SetColors(14, c.start, 1);
    std::vector<std::string> keys(static_cast<size_t>(c.presses), c.key);
    keys.push_back(kEsc);
    Run(keys);
    std::string field(23, ' ');
    // The blanked field covers columns 30 to 52, so a name's place in it is its column less 30.
    field.replace(static_cast<size_t>(c.column - 30), c.name.size(), c.name);
    EXPECT_EQ(At(8, 30, 23), field) << c.name;
    EXPECT_EQ(AttrAt(8, c.column), 0xF1) << c.name;
    EXPECT_EQ(AttrAt(8, 30), 0x11) << "the field is blanked in the clearing attribute";
  }
}

TEST_F(ColorSettingsTest, MarkerFollowsTheValueOfTheSelectedCategory) {
  Run({kRight, kEsc});  // foreground 7 -> 8
  // The marker's column is 3 * value + 17: 41 for value 8, and 38 for the 7 it left. Moving it
  // blanks the row in background on background, hence 0x11 at the old place.
  EXPECT_EQ(CharAt(4, 41), 30);
  EXPECT_EQ(CharAt(4, 38), ' ');
  EXPECT_EQ(AttrAt(4, 38), 0x11);
}

TEST_F(ColorSettingsTest, UpAndDownMoveTheSelectionRoundTheThreeCategories) {
  // Up from the foreground selects the highlight (14).
  Run({kUp, kEsc});
  // Up from category 1 gives (1 - 1 - 1 + 3) % 3 + 1 = 3, the highlight. The foreground's name
  // must go back to the frame attribute at the same time.
  EXPECT_EQ(AttrAt(14, 37), 0xF1);
  EXPECT_EQ(AttrAt(8, 35), 0x1F);
  EXPECT_EQ(CharAt(4, 3 * 14 + 17), 30);

  // Down from the highlight comes back to the foreground.
  Run({kDown, kDown, kDown, kEsc});
  EXPECT_EQ(AttrAt(8, 35), 0xF1);
  EXPECT_EQ(AttrAt(14, 37), 0x1F);
  EXPECT_EQ(AttrAt(11, 38), 0x1F);
  EXPECT_EQ(CharAt(4, 38), 30);

  // The background category: the marker goes under the background being
  // edited, and nothing else takes the new background before Enter.
  Run({kDown, kRight, kEsc});
  EXPECT_EQ(At(11, 38, 5), "GREEN");
  EXPECT_EQ(AttrAt(11, 38), 0xF1);
  EXPECT_EQ(CharAt(4, 3 * 2 + 17), 30);
  EXPECT_EQ(CharAt(4, 3 * 1 + 17), ' ');
  EXPECT_EQ(CharAt(4, 38), ' ');
  EXPECT_EQ(AttrAt(2, 14), 0x1F);
  // The black swatch still stands on background 1, though the value being edited is already 2.
  EXPECT_EQ(AttrAt(3, 16), 0x10);
  EXPECT_EQ(AttrAt(7, 28), 0x1F);
}

TEST_F(ColorSettingsTest, EnterWritesHighlightForegroundBackgroundAndNothingElse) {
  // One step in each category: foreground 7 to 8, background 1 to 2, highlight 14 to 13. The three
  // results differ, so bytes saved in the wrong order would show.
  Run({kRight, kDown, kRight, kDown, kLeft, kEnter});
  EXPECT_EQ(settings().foregroundColor, 8);
  EXPECT_EQ(settings().backgroundColor, 2);
  EXPECT_EQ(settings().highlightColor, 13);
  std::string expected = file;
  expected[5600] = 13;
  expected[5601] = 8;
  expected[5602] = 2;
  EXPECT_EQ(dir.Read(kPrefixFileName), expected);
}

TEST_F(ColorSettingsTest, EnterWithoutChangeStillWrites) {
  Run({kEnter});
  std::string expected = file;
  expected[5600] = 14;
  expected[5601] = 7;
  expected[5602] = 1;
  EXPECT_EQ(dir.Read(kPrefixFileName), expected);
}

TEST_F(ColorSettingsTest, EscLeavesSettingsAndFileAsTheyWere) {
  // All three values are changed before Esc, which shows that the edits are made in a copy and
  // dropped with it.
  Run({kRight, kDown, kLeft, kDown, kRight, kRight, kEsc});
  EXPECT_EQ(settings().highlightColor, 14);
  EXPECT_EQ(settings().foregroundColor, 7);
  EXPECT_EQ(settings().backgroundColor, 1);
  EXPECT_EQ(dir.Read(kPrefixFileName), file);
}

TEST_F(ColorSettingsTest, StoredColoursOutsideTheRangeAreTakenModulo16) {
  // Only the low four bits count: 200 = 12 * 16 + 8, 23 = 16 + 7 and 17 = 16 + 1.
  SetColors(200, 23, 17);  // 8, 7, 1
  Run({kEsc});
  EXPECT_EQ(At(8, 35, 10), "LIGHT GREY");
  EXPECT_EQ(At(11, 38, 4), "BLUE");
  EXPECT_EQ(At(14, 36, 9), "DARK GREY");
  EXPECT_EQ(CharAt(4, 38), 30);
  EXPECT_EQ(AttrAt(2, 14), 0x1F);
  EXPECT_EQ(settings().highlightColor, 200) << "Esc changes nothing";

  // Enter stores the reduced values even though no arrow was pressed.
  Run({kEnter});
  EXPECT_EQ(settings().highlightColor, 8);
  EXPECT_EQ(settings().foregroundColor, 7);
  EXPECT_EQ(settings().backgroundColor, 1);
  const std::string saved = dir.Read(kPrefixFileName);
  EXPECT_EQ(saved.substr(5600, 3), std::string("\x08\x07\x01", 3));
}

TEST(ColorClicks, SwatchesAndCategoryTextsAreTargets) {
  struct Case {
    int row, col, swatch, category;
  };
  // Swatch cases sit on the borders: (18 - 16) / 3 = 0, (19 - 16) / 3 = 1, (63 - 16) / 3 = 15, and
  // columns 15 and 64 miss. A category answers in columns 28 to 52 of its two rows, so 27 and 53
  // miss, as do the rows between categories.
  const Case cases[] = {
      {3, 16, 0, 0},   {3, 18, 0, 0},   {3, 19, 1, 0},   {3, 38, 7, 0},   {3, 63, 15, 0},
      {3, 15, -1, 0},  {3, 64, -1, 0},  {2, 20, -1, 0},  {4, 38, -1, 0},  {7, 28, -1, 1},
      {7, 52, -1, 1},  {8, 38, -1, 1},  {10, 30, -1, 2}, {11, 40, -1, 2}, {13, 51, -1, 3},
      {14, 36, -1, 3}, {7, 27, -1, 0},  {7, 53, -1, 0},  {9, 40, -1, 0},  {12, 40, -1, 0},
      {15, 40, -1, 0}, {18, 40, -1, 0},
  };
  for (const Case& c : cases) {
    const ColorTarget t = ColorTargetAt(c.row, c.col);
    EXPECT_EQ(t.swatch, c.swatch) << c.row << "," << c.col;
    EXPECT_EQ(t.category, c.category) << c.row << "," << c.col;
  }
}

TEST_F(ColorSettingsTest, ClicksSelectTheSwatchInTheCategoryAndTheCategory) {
  // Red (columns 28-30) for the foreground; then the highlight's label, and
  // dark grey (columns 40-42) for it; a click on the frame changes nothing.
  Run({ClickKey(3, 29), ClickKey(13, 30), ClickKey(3, 42), ClickKey(2, 40), kEnter});
  EXPECT_EQ(settings().foregroundColor, 4);
  EXPECT_EQ(settings().highlightColor, 8);
  EXPECT_EQ(settings().backgroundColor, 1);
  EXPECT_EQ(At(8, 38, 3), "RED");
  EXPECT_EQ(AttrAt(8, 38), 0x1F);  // no longer selected
  EXPECT_EQ(At(14, 36, 9), "DARK GREY");
  EXPECT_EQ(AttrAt(14, 36), 0xF1);
  EXPECT_EQ(CharAt(4, 3 * 8 + 17), 30);  // the marker under the new value
  EXPECT_EQ(CharAt(4, 3 * 4 + 17), ' ');
  // The fourth byte, 0x2B, is the 43 from SetUp: the save stops after the three colours.
  EXPECT_EQ(dir.Read(kPrefixFileName).substr(5600, 4), std::string("\x08\x04\x01\x2B", 4));
}

TEST_F(ColorSettingsTest, FailedSaveIsToldOnceAndTheNewColoursStay) {
  struct Case {
    const char* what;
    std::function<void()> spoil;
    std::string message;
  };
  // Filled by the locked case through its reference capture and needed again after the run, to
  // close the file.
  int16_t held = 0;
  const Case cases[] = {
      {"locked",
       [&] {
         int16_t error = 0;
         DosOpen(kPrefixFileName, kAccessReadWrite, kShareCompatibility, held, error);
         ASSERT_EQ(error, 0);
       },
       "Can't save: the file is in use"},
      {"missing", [&] { std::remove(kPrefixFileName); }, "Can't save: the file is missing"},
      // Room for the first one or two of the three bytes: a save is all or nothing.
      {"5601 bytes", [&] { dir.Write(kPrefixFileName, file.substr(0, 5601)); },
       "Can't save: the file is too short"},
      {"5602 bytes", [&] { dir.Write(kPrefixFileName, file.substr(0, 5602)); },
       "Can't save: the file is too short"},
      {"directory",
       [&] {
         std::remove(kPrefixFileName);
         ASSERT_EQ(mkdir(kPrefixFileName, 0755), 0);
       },
       "Can't save: it is a directory, not a file"},
      // Data in a system place, and no HOME for the user's copy.
      {"no copy", [&] { CopyBeforeFirstSave(""); },
       "Can't save: no copy can be made in your data directory"},
  };
  for (const Case& c : cases) {
    // The case before left the foreground at 8. Starting again from 7 makes the single Right key
    // give 8 in every case.
    testing::ResetProgram(console, 14, 7, 1, 25);
    dir.Write(kPrefixFileName, file);
    c.spoil();
    // Read after the spoiling, so that a shortened file is compared with its shortened contents
    // and not with the full image.
    const std::string before = dir.Read(kPrefixFileName);
    Run({kRight, kEnter, " "});  // the last key answers the prompt
    EXPECT_EQ(settings().foregroundColor, 8) << c.what;
    EXPECT_EQ(RowText(1),
              "DIALMAP.DAT - ERROR: " + c.message + std::string(80 - 21 - c.message.size(), ' '))
        << c.what;
    EXPECT_EQ(AttrAt(1, 1), MakeAttr(14, 1)) << c.what;
    // The file name and " - ERROR: " take 21 columns, so column 22 is the first of the message. It
    // is in foreground 8, as the new colours apply before the save is tried.
    EXPECT_EQ(AttrAt(1, 22), MakeAttr(8, 1)) << c.what;
    EXPECT_EQ(At(25, 28, 25), "Press any key to continue") << c.what;
    EXPECT_EQ(dir.Read(kPrefixFileName), before) << c.what;  // not one byte written
    // The handle has to be released before the next case writes the file anew.
    if (std::string(c.what) == "locked") DosClose(held);
  }
}

}  // namespace
}  // namespace dm
