// Tests of key reading, the key wait and the line-input field.
#include "screen/keyboard.h"

#include <gtest/gtest.h>

#include <string>

#include "screen/cell_writer.h"
#include "screen/click_keys.h"
#include "screen/line_input.h"
#include "screen/program_state.h"
#include "support/screen_fixture.h"
#include "support/scripted_console.h"

namespace dm {
namespace {

using testing::AttrAt;
using testing::CharAt;
using testing::ResetProgram;
using testing::RowText;
using testing::ScriptedConsole;

const std::string kUp("\0H", 2);
const std::string kF1("\0;", 2);

class KeyboardTest : public testing::ScreenFixture {};

TEST_F(KeyboardTest, ReadKeyGivesWhatTheConsoleHasWithoutWaiting) {
  con.AddKeys({"a", kUp, std::string(1, '\xe4')});
  EXPECT_EQ(ReadKey(), "a");
  EXPECT_EQ(ReadKey(), kUp);
  EXPECT_EQ(ReadKey(), "\xe4");
  EXPECT_EQ(ReadKey(), "");
  EXPECT_EQ(con.waits, 0);
}

TEST_F(KeyboardTest, WaitForKeyPresentsOnlyBeforeBlocking) {
  con.Type("q");
  EXPECT_EQ(WaitForKey(), "q");
  EXPECT_EQ(con.waits, 0);
  EXPECT_TRUE(con.frames.empty());

  PutText("on screen", 3, 1, 0x17);
  con.AddKeys({"", "", kF1});
  EXPECT_EQ(WaitForKey(), kF1);
  EXPECT_EQ(con.waits, 2);
  ASSERT_EQ(con.frames.size(), 2u);
  EXPECT_EQ(con.frames[0].cells, program().video.cells);
  EXPECT_EQ(con.polls, 4);
}

TEST_F(KeyboardTest, AClickIsNoKeyExceptWhereClicksAreTaken) {
  con.AddKeys({ClickKey(9, 30), "a", ClickKey(3, 4), "", "b"});
  EXPECT_EQ(WaitForKey(), "a");  // a click at a page stop or in a field is passed over
  std::optional<Click> click;
  EXPECT_EQ(WaitForKeyOrClick(click), "");
  ASSERT_TRUE(click.has_value());
  EXPECT_EQ(click->row, 3);
  EXPECT_EQ(click->col, 4);
  EXPECT_EQ(WaitForKeyOrClick(click), "b");
  EXPECT_FALSE(click.has_value());
  EXPECT_EQ(con.waits, 1);
}

TEST_F(KeyboardTest, EnterReturnsTheTextAndMovesTheFlowCursorBelow) {
  con.cursorVisible = false;
  con.Type("Abc d\r");
  EXPECT_EQ(LineInput("Name: "), "Abc d");
  EXPECT_EQ(RowText(1).substr(0, 12), "Name: Abc d ");
  EXPECT_EQ(AttrAt(1, 1), 0x17);  // the prompt in the normal colours
  EXPECT_EQ(AttrAt(1, 7), 0x1E);  // the typed text in the highlight attribute
  EXPECT_EQ(AttrAt(1, 11), 0x1E);
  EXPECT_EQ(AttrAt(1, 12), 0x17);
  ExpectFlow(2, 1);
  ExpectConsole(1, 12);  // stays at the end of the input
  EXPECT_TRUE(con.cursorVisible);
  EXPECT_EQ(con.waits, 0);  // typed-ahead keys are taken in order, no wait
}

TEST_F(KeyboardTest, EnterOnAnEmptyFieldReturnsEmptyOnTheNextRow) {
  At(4, 10);
  con.Type("\r");
  EXPECT_EQ(LineInput("? "), "");
  ExpectFlow(5, 1);
}

TEST_F(KeyboardTest, EscReturnsEmptyAndLeavesTheTypedText) {
  At(3, 1);
  con.Type("abc\x1b");
  EXPECT_EQ(LineInput("City: "), "");
  EXPECT_EQ(RowText(3).substr(0, 10), "City: abc ");
  ExpectFlow(3, 7);  // where the prompt left it
  EXPECT_TRUE(con.keys.empty());
}

TEST_F(KeyboardTest, Backspace) {
  con.recordOnKey = true;  // frame i: the screen as key i is taken
  con.AddKeys({"\b", "a", "b", "c", "\b", "\b", "X", "\r"});
  EXPECT_EQ(LineInput("> "), "aX");
  // At the start nothing changed: the prompt's last cell is untouched.
  EXPECT_EQ(RowText(1).substr(0, 6), "> aX  ");
  EXPECT_EQ(AttrAt(1, 5), 0x1E);  // the erased cell is a space in the highlight attribute
  EXPECT_EQ(AttrAt(1, 2), 0x17);
  ExpectConsole(1, 5);
  // The screen as the second Backspace was taken: c erased, b still there.
  ASSERT_EQ(con.frames.size(), 8u);
  program().video = con.frames[5];
  EXPECT_EQ(RowText(1).substr(0, 6), "> ab  ");
}

TEST_F(KeyboardTest, ExtendedKeysAreIgnored) {
  con.AddKeys({"a", kUp, kF1, std::string("\0\x85", 2), "b", "\r"});
  EXPECT_EQ(LineInput(""), "ab");
  EXPECT_EQ(RowText(1).substr(0, 3), "ab ");
}

TEST_F(KeyboardTest, ControlCodesAreStoredAndShown) {
  con.AddKeys({"\x01", "\x03", "\t", "\x7f", "\xff", "\r"});
  EXPECT_EQ(LineInput(""), "\x01\x03\t\x7f\xff");
  EXPECT_EQ(CharAt(1, 1), 1);
  EXPECT_EQ(CharAt(1, 2), 3);
  EXPECT_EQ(CharAt(1, 3), 9);
  EXPECT_EQ(CharAt(1, 4), 0x7f);
  EXPECT_EQ(CharAt(1, 5), 0xff);
}

TEST_F(KeyboardTest, TheFieldWrapsAtColumn80AndBackspacesBackOverIt) {
  At(5, 71);
  con.recordOnKey = true;  // frame i: the screen as key i is taken
  con.Type("0123456789A\b\b\r");
  EXPECT_EQ(LineInput(""), "012345678");
  ASSERT_EQ(con.frames.size(), 14u);
  program().video = con.frames[11];  // before the first Backspace
  EXPECT_EQ(RowText(5).substr(70), "0123456789");
  EXPECT_EQ(RowText(6).substr(0, 2), "A ");
  program().video = con.frames[12];  // after it: column 1 erased
  EXPECT_EQ(RowText(6).substr(0, 1), " ");
  EXPECT_EQ(RowText(5).substr(79), "9");
  program().video = con.frames[13];  // after the second: column 80 of the row above
  EXPECT_EQ(RowText(5).substr(70), "012345678 ");
  ExpectConsole(5, 80);
  ExpectFlow(6, 1);  // the row below the input position's row
}

TEST_F(KeyboardTest, APromptEndingOnRow24StopsThePageFirst) {
  At(23, 70);
  con.Type("k");  // ends the page stop
  con.Type("hi\r");
  EXPECT_EQ(LineInput("Enter a number: "), "hi");
  EXPECT_EQ(RowText(1).substr(0, 3), "hi ");
  EXPECT_EQ(RowText(24), std::string(80, ' '));
  ExpectFlow(2, 1);
}

TEST_F(KeyboardTest, AnInputWrappingOntoRow24EndsOnTheLastRowWithoutAStop) {
  At(23, 79);
  con.Type("abc\r");
  EXPECT_EQ(LineInput(""), "abc");
  ExpectFlow(25, 1);
  EXPECT_EQ(RowText(24).substr(0, 2), "c ");
  EXPECT_EQ(RowText(25), std::string(80, ' '));
  EXPECT_EQ(con.polls, 4);
}

TEST_F(KeyboardTest, TheFieldEndsAtTheLastCellOfTheScreen) {
  At(25, 75);
  con.recordOnKey = true;  // frame i: the screen as key i is taken
  con.Type("ABCDEFGHIJ");  // six fit; G to J are refused
  con.AddKeys({"\b", "Z", "Y", "\r"});
  EXPECT_EQ(LineInput(""), "ABCDEZ");
  ASSERT_EQ(con.frames.size(), 14u);
  program().video = con.frames[10];  // full, before the Backspace
  EXPECT_EQ(RowText(25).substr(74), "ABCDEF");
  program().video = con.frames[11];  // the last cell erased
  EXPECT_EQ(RowText(25).substr(74), "ABCDE ");
  ExpectBelowUntouched(25);
  program().video = con.frames[13];  // Y refused
  EXPECT_EQ(RowText(25).substr(74), "ABCDEZ");
  ExpectBelowUntouched(25);
}

TEST_F(KeyboardTest, EnterOnTheLastRowScrollsSoTheAnswerStaysVisible) {
  PutText("top", 1, 1, 0x17);
  PutText("second", 2, 1, 0x17);
  At(25, 75);
  con.Type("ABCDEFGH\r");
  EXPECT_EQ(LineInput(""), "ABCDEF");
  EXPECT_EQ(RowText(1).substr(0, 6), "second");
  EXPECT_EQ(RowText(24).substr(74), "ABCDEF");
  EXPECT_EQ(RowText(25), std::string(80, ' '));
  ExpectFlow(25, 1);
  ExpectConsole(24, 80);
  ExpectBelowUntouched(25);
}

TEST_F(KeyboardTest, BackspaceOnAFullFieldThatStartsAtTheLastCell) {
  At(25, 80);
  con.Type("ab\b\bc\r");
  EXPECT_EQ(LineInput(""), "c");
  EXPECT_EQ(RowText(24).substr(79), "c");
}

TEST_F(KeyboardTest, ALongTypedTextIsBoundedByTheScreen) {
  Reset(43);
  At(41, 1);
  con.Type(std::string(500, 'w') + "\r");
  const std::string got = LineInput("");
  EXPECT_EQ(got, std::string(240, 'w'));
  for (int r = 40; r <= 42; r++) EXPECT_EQ(RowText(r), std::string(80, 'w')) << r;
  EXPECT_EQ(RowText(43), std::string(80, ' '));  // moved up by the Enter on the last row
  ExpectFlow(43, 1);
  ExpectBelowUntouched(43);
}

}  // namespace
}  // namespace dm
