/*
 * Runs ChooseTextMode on a scripted console and checks three results together: the rows drawn,
 * settings().screenLines and the bytes of the prefix file. The number of rows the console claims
 * to have decides whether 43 or 50 is accepted. Each run starts on a cleared screen, so the prompt
 * lands on row 6 and a message on row 8. Loops reset the program before each case, because an
 * accepted choice changes the settings.
 */
#include "maint/text_mode.h"

#include <gtest/gtest.h>

#include "data/file_routines.h"
#include "data/prefix_file.h"
#include "screen/cell_writer.h"
#include "screen/program_state.h"
#include "support/scripted_console.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

using testing::AttrAt;
using testing::RowText;

std::string Padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

class TextModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ResetProgram(console, 14, 7, 1, 25);
    file = testing::MakePrefixFile(14, 7, 1, 0);  // 0: a write of any choice shows
    testing::AssignPrefix(file, 7, 999, 5);
    dir.Write(kPrefixFileName, file);
  }

  // Types the answer and Enter (plus `more` keys), runs the screen.
  void Run(const std::string& answer, const std::vector<std::string>& more = {}) {
    // The answer carries its own Enter or Esc; `more` holds the key that dismisses a message.
    // Clearing also sends the flow cursor to row 1, column 1, on which the row numbers in the
    // tests depend.
    console.Type(answer);
    console.AddKeys(more);
    ClearScreen();  // as the menu does before it calls the screen
    ChooseTextMode(settings());
    EXPECT_TRUE(console.keys.empty()) << "keys left over";
  }

  testing::TempDir dir;
  testing::ScriptedConsole console;
  std::string file;
};

TEST_F(TextModeTest, OffersTheThreeChoices) {
  Run("\r");
  EXPECT_EQ(RowText(1), Padded(""));
  EXPECT_EQ(RowText(2), Padded("1) 25 Lines"));
  EXPECT_EQ(RowText(3), Padded("2) 43 Lines (EGA needed)"));
  EXPECT_EQ(RowText(4), Padded("3) 50 Lines (VGA needed)"));
  EXPECT_EQ(RowText(6), Padded("Choose text mode: "));
  EXPECT_EQ(AttrAt(2, 1), 0x17);
}

TEST_F(TextModeTest, ValidChoiceSetsTheRowsAndWritesByte5604Only) {
  struct Case {
    std::string answer;
    int rowsAvailable;
    int16_t rows;
  };
  // 43 rows are accepted both on a display with exactly 43 and on one with 50. Choice 1 asks
  // nothing of the display.
  const Case cases[] = {{"1\r", 25, 25}, {" 2 \r", 50, 43}, {"2\r", 43, 43}, {"3\r", 50, 50}};
  for (const Case& c : cases) {
    testing::ResetProgram(console, 14, 7, 1, 25);
    console.rowsAvailable = c.rowsAvailable;
    dir.Write(kPrefixFileName, file);
    Run(c.answer);  // no message, so no key prompt
    EXPECT_EQ(settings().screenLines, c.rows) << c.answer;
    std::string expected = file;
    // File positions count from 1 and the string from 0, so byte 5604 is index 5603.
    expected[5603] = static_cast<char>(c.rows);
    EXPECT_EQ(dir.Read(kPrefixFileName), expected) << c.answer;
    EXPECT_EQ(RowText(8), Padded("")) << c.answer;
  }
}

TEST_F(TextModeTest, OtherAnswersAreNotValidChoices) {
  // Answers are compared as text after the outer spaces are removed: "02" is not "2", "25" is a
  // row count and not a choice, and " 1 2 " is shown as "1 2".
  for (const std::string answer : {"4", "25", "02", "x", " 1 2 "}) {
    testing::ResetProgram(console, 14, 7, 1, 25);
    Run(answer + "\r", {" "});
    std::string shown = answer;
    shown.erase(0, shown.find_first_not_of(' '));
    shown.erase(shown.find_last_not_of(' ') + 1);
    EXPECT_EQ(RowText(8), Padded(shown + " is not a valid choice!")) << answer;
    EXPECT_EQ(AttrAt(8, 1), 0x1E) << answer;
    // The echo ends in column n and a space follows, so column n + 2 is the first letter in the
    // normal colour.
    EXPECT_EQ(AttrAt(8, static_cast<int>(shown.size()) + 2), 0x17) << answer;
    EXPECT_EQ(RowText(25).substr(27, 25), "Press any key to continue");
    EXPECT_EQ(settings().screenLines, 25);
    EXPECT_EQ(dir.Read(kPrefixFileName), file);
  }
}

TEST_F(TextModeTest, ChoiceTheDisplayCannotShowIsRefused) {
  struct Case {
    std::string answer;
    int rowsAvailable;
    std::string message;
  };
  // 49 rows are one short of the 50 that choice 3 needs, and 43 are enough for choice 2 only.
  const Case cases[] = {{"2\r", 25, "EGA Video Card not installed!"},
                        {"3\r", 43, "VGA Video Card not installed!"},
                        {"3\r", 49, "VGA Video Card not installed!"}};
  for (const Case& c : cases) {
    testing::ResetProgram(console, 14, 7, 1, 25);
    console.rowsAvailable = c.rowsAvailable;
    Run(c.answer, {" "});
    EXPECT_EQ(RowText(7), Padded("")) << c.message;
    EXPECT_EQ(RowText(8), Padded(c.message)) << c.message;
    // The whole refusal is in the highlight colour, unlike an invalid choice, where only the
    // echoed answer is.
    EXPECT_EQ(AttrAt(8, 1), 0x1E);
    EXPECT_EQ(RowText(25).substr(27, 25), "Press any key to continue");
    EXPECT_EQ(settings().screenLines, 25);
    EXPECT_EQ(dir.Read(kPrefixFileName), file);
  }
}

TEST_F(TextModeTest, EmptyAnswerOrEscReturnsAtOnce) {
  // Spaces alone count as an empty answer, and Esc discards the 2 already typed.
  for (const std::string keys : {"\r", "\x1b", "   \r", "2\x1b"}) {
    testing::ResetProgram(console, 14, 7, 1, 25);
    Run(keys);  // a key prompt would find the script empty and fail
    EXPECT_EQ(settings().screenLines, 25);
    EXPECT_EQ(RowText(8), Padded(""));
    EXPECT_EQ(dir.Read(kPrefixFileName), file);
  }
}

TEST_F(TextModeTest, SaveIntoAShortFileIsRefusedWhole) {
  // With 5603 bytes the file ends just before the byte to be written. The write is refused and the
  // file doesn't grow, but the 43 rows are still set for this session.
  dir.Write(kPrefixFileName, file.substr(0, 5603));
  Run("2\r", {" "});
  EXPECT_EQ(settings().screenLines, 43);
  EXPECT_EQ(dir.Read(kPrefixFileName), file.substr(0, 5603));
  EXPECT_EQ(RowText(8), Padded("DIALMAP.DAT - ERROR: Can't save: the file is too short"));
}

TEST_F(TextModeTest, FailedSaveIsToldAndTheNewRowsStay) {
  int16_t held = 0;
  int16_t error = 0;
  // The open handle makes WritePrefixBytes fail at its own open, before it can seek or write.
  DosOpen(kPrefixFileName, kAccessReadWrite, kShareCompatibility, held, error);
  ASSERT_EQ(error, 0);
  Run("2\r", {" "});
  DosClose(held);
  EXPECT_EQ(settings().screenLines, 43);
  EXPECT_EQ(dir.Read(kPrefixFileName), file);
  EXPECT_EQ(RowText(8), Padded("DIALMAP.DAT - ERROR: Can't save: the file is in use"));
  // The file title and "ERROR:" fill columns 1 to 20 in highlight; the reason starts in column 22.
  EXPECT_EQ(AttrAt(8, 1), 0x1E);
  EXPECT_EQ(AttrAt(8, 22), 0x17);
  // The prompt stands on the last row of the screen as it is now.
  EXPECT_EQ(RowText(25).substr(27, 25), "Press any key to continue");
}

}  // namespace
}  // namespace dm
