// Tests of the whole-screen save and restore (ScreenState, SCRSAVE, SCRREST).
#include "screen/screen_state.h"

#include <gtest/gtest.h>

#include "screen/cell_writer.h"
#include "screen/program_state.h"
#include "support/scripted_console.h"

namespace dm {
namespace {

using testing::ResetProgram;
using testing::ScriptedConsole;

// A different cell in every place, so that a shifted copy shows.
uint16_t Pattern(int i) { return static_cast<uint16_t>(i * 7 + 1); }

// Each test starts from a reset program on its own scripted console, with the pattern laid down
// after the reset.
class ScreenStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgram(con);
    for (int i = 0; i < kCellCount; i++) program().video.cells[i] = Pattern(i);
  }
  ScriptedConsole con;
};

TEST_F(ScreenStateTest, SaveAndRestoreOn43RowsBringBackRows1To25Only) {
  ResetProgram(con, 14, 7, 1, 43);
  SetTextMode(43);
  for (int i = 0; i < kCellCount; i++) program().video.cells[i] = Pattern(i);
  con.cursorRow = 12;
  con.cursorCol = 34;
  int16_t col = 0, row = 0;
  ScreenState(1, col, row);
  EXPECT_EQ(row, 12);
  EXPECT_EQ(col, 34);

  // Overwrites the whole buffer, so a cell showing its pattern again can only have come from the
  // restore.
  program().video.cells.fill(MakeCell('.', 0x07));
  con.cursorRow = 40;
  con.cursorCol = 1;
  ScreenState(0, col, row);
  for (int i = 0; i < 2000; i++) ASSERT_EQ(program().video.cells[i], Pattern(i)) << i;
  // Cells from 2000 on are rows 26 and below (2000 / 80 = 25): they were not saved, so the dots
  // stay.
  for (int i = 2000; i < kCellCount; i++) ASSERT_EQ(program().video.cells[i], MakeCell('.', 7));
  EXPECT_EQ(con.cursorRow, 12);
  EXPECT_EQ(con.cursorCol, 34);
}

TEST_F(ScreenStateTest, SaveWithoutAConsoleTakesTheTopLeft) {
  program().console = nullptr;
  // Starting at 9 shows that the save itself sets both to 1 when there is no console to ask.
  int16_t col = 9, row = 9;
  ScreenState(1, col, row);
  EXPECT_EQ(row, 1);
  EXPECT_EQ(col, 1);
  EXPECT_EQ(program().savedScreen[1999], static_cast<int16_t>(Pattern(1999)));
  EXPECT_EQ(program().savedScreen[2000], 0);  // the spare element is never touched
}

TEST_F(ScreenStateTest, RestoredCursorBelowTheScreenGoesOnTheLastRow) {
  // Nothing was saved here, so zero cells go back; only the clamp of row 48 to 25 matters, and the
  // column is kept.
  int16_t col = 7, row = 48;  // the user's screen had 50 rows
  ScreenState(0, col, row);
  EXPECT_EQ(con.cursorRow, 25);
  EXPECT_EQ(con.cursorCol, 7);
}

TEST_F(ScreenStateTest, RestoreLeavesTheCursorVisibilityAlone) {
  con.cursorVisible = false;
  int16_t col = 1, row = 1;
  ScreenState(0, col, row);
  EXPECT_FALSE(con.cursorVisible);
}

TEST_F(ScreenStateTest, ScrsaveAndScrrestMoveExactly2000Cells) {
  std::array<int16_t, 2001> saved{};
  // A guard just past the block: copying one cell too many would put Pattern(2000), 14001, over
  // it.
  saved[2000] = 0x5A5A;
  SCRSAVE(saved.data());
  for (int i = 0; i < 2000; i++) ASSERT_EQ(saved[i], static_cast<int16_t>(Pattern(i)));
  EXPECT_EQ(saved[2000], 0x5A5A);

  program().video.cells.fill(0);
  // Differs from Pattern(0), which is 1, so cell 0 shows that the data comes from the array.
  saved[0] = 0x1E41;
  SCRREST(saved.data());
  EXPECT_EQ(program().video.cells[0], 0x1E41);
  EXPECT_EQ(program().video.cells[1999], Pattern(1999));
  // Still 0 and not the guard value, so the copy back also stops after cell 1999.
  EXPECT_EQ(program().video.cells[2000], 0);
}

}  // namespace
}  // namespace dm
