// A fixture for tests of the screen layer: a fresh program state on a
// scripted console, a cleared screen, and rows past the screen in use marked
// so that a test can show nothing was written there.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "screen/cell_writer.h"
#include "screen/program_state.h"
#include "support/scripted_console.h"

namespace dm::testing {

class ScreenFixture : public ::testing::Test {
 protected:
  void SetUp() override { Reset(25); }
  void Reset(int lines) {
    ResetProgram(con, 14, 7, 1, lines);
    ClearScreen();
    for (int r = lines + 1; r <= kMaxRows; r++) PutText(std::string(80, '~'), r, 1, 0x07);
  }
  // Puts the flow cursor at (row, col).
  void At(int row, int col) {
    program().cursorRow = static_cast<int16_t>(row);
    program().cursorCol = static_cast<int16_t>(col);
  }
  void ExpectFlow(int row, int col) {
    EXPECT_EQ(program().cursorRow, row);
    EXPECT_EQ(program().cursorCol, col);
  }
  void ExpectConsole(int row, int col) {
    EXPECT_EQ(con.cursorRow, row);
    EXPECT_EQ(con.cursorCol, col);
  }
  void ExpectBelowUntouched(int lines) {
    for (int r = lines + 1; r <= kMaxRows; r++) EXPECT_EQ(RowText(r), std::string(80, '~')) << r;
  }
  ScriptedConsole con;
};

}  // namespace dm::testing
