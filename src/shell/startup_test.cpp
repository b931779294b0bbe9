#include "shell/startup.h"

#include <gtest/gtest.h>

#include "screen/cell_writer.h"
#include "screen/program_state.h"
#include "shell/command_tail.h"
#include "shell/shell_fixture_test.h"
#include "shell/title.h"
#include "support/scripted_console.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

using testing::ResetProgram;
using testing::ScriptedConsole;

class Batch : public testing::ShellFixture {};

TEST_F(Batch, BannerThenEachWordInOrderThenThePromptThenTheScreenComesBack) {
  // What the user's screen held at start comes back at the end.
  program().video.at(1, 1) = MakeCell('$', 0x07);
  program().savedScreen[0] = static_cast<int16_t>(MakeCell('$', 0x07));
  program().savedCursorRow = 7;
  program().savedCursorCol = 3;
  con.AddKeys({"", "x"});
  EXPECT_EQ(RunProgram("12 818-555-1234"), 1);  // 12 is an error line

  ASSERT_EQ(con.frames.size(), 1u);
  const VideoMemory& v = con.frames[0];
  auto row = [&](int r) {
    std::string s;
    for (int c = 1; c <= 80; c++) s += static_cast<char>(CellChar(v.at(r, c)));
    return s.substr(0, s.find_last_not_of(' ') + 1);
  };
  EXPECT_EQ(row(1), std::string("DIALMAP v3.1  ") + kCreditLine);
  EXPECT_EQ(CellAttr(v.at(1, 1)), MakeAttr(14, 1));
  EXPECT_EQ(CellAttr(v.at(1, 15)), MakeAttr(7, 1));
  EXPECT_EQ(row(2), "");
  EXPECT_EQ(row(3), "12 - ERROR: Prefix too low");
  EXPECT_EQ(CellAttr(v.at(3, 1)), MakeAttr(14, 1));
  EXPECT_EQ(CellAttr(v.at(3, 13)), MakeAttr(7, 1));
  EXPECT_EQ(row(4), "");
  EXPECT_EQ(row(5), "The number 555-1234 is assigned to BURBANK in the 818 area code (LOCAL)");
  EXPECT_EQ(row(25), std::string(27, ' ') + "Press any key to continue");

  EXPECT_EQ(con.shutdownCount, 1);
  EXPECT_EQ(con.rows, 25);
  EXPECT_EQ(CellChar(program().video.at(1, 1)), '$');
  EXPECT_EQ(con.cursorRow, 7);
  EXPECT_EQ(con.cursorCol, 3);
}

TEST_F(Batch, WordsPastTheTwoHundredthAreStillAnswered) {
  // 200 rejected words, then one good one: the good one must be answered.
  std::string tail;
  for (int i = 0; i < 200; i++) tail += "12 ";
  tail += "818-555";
  for (int i = 0; i < 40; i++) con.AddKeys({"x"});
  con.recordOnKey = true;
  RunProgram(tail);
  // The last page, shown at the final prompt, holds the answer to the 201st word.
  ASSERT_FALSE(con.frames.empty());
  const VideoMemory& last = con.frames.back();
  bool found = false;
  for (int r = 1; r <= 25; r++) {
    std::string text;
    for (int c = 1; c <= 80; c++) text += static_cast<char>(CellChar(last.at(r, c)));
    if (text.rfind("The prefix 555 is assigned to BURBANK", 0) == 0) found = true;
  }
  EXPECT_TRUE(found);
}

TEST(CommandTailTest, JoinsWithSpacesUpperCasesLettersAndKeepsOtherBytes) {
  EXPECT_EQ(CommandTail({"818-555-1234", "los_angeles_5"}), "818-555-1234 LOS_ANGELES_5");
  EXPECT_EQ(CommandTail({}), "");
  EXPECT_EQ(CommandTail({"caf\xc3\xa9", "\xe2\x94\x80x"}), "CAF\x82 \xC4X");  // é 82h, ─ C4h
}

TEST(CommandTailTest, WhatCp437LacksStaysAsACharacterThatIsNeitherLetterNorDigit) {
  const struct {
    std::string word, tail;
  } kCases[] = {
      // Octal escapes end after three digits: "\377" "818" needs no split.
      {"BUR€BANK", "BUR?BANK"},     // € has no CP437 form
      {"€", "?"},                   // alone it is still a word, not the menu
      {"\377818", "?818"},          // a byte that starts no character
      {"\303818", "?818"},          // a sequence cut short
      {"\342\202", "??"},           // every byte of it
      {"\355\240\200", "???"},      // a surrogate's encoding
      {"\300\261", "??"},           // an overlong "1"
      {"\360\237\230\2005", "?5"},  // one character beyond the BMP
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(CommandTail({c.word}), c.tail) << c.word;
    EXPECT_FALSE(IsMenuTail(CommandTail({c.word}))) << c.word;
  }
  EXPECT_TRUE(IsMenuTail(CommandTail({"  ", ""})));
}

}  // namespace
}  // namespace dm
