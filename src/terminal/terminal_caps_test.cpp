// The terminfo facts the console builds its modes and frames from, on the
// types every Debian system has (ncurses-base): mouse reports, frames
// without colour, the insert that draws the bottom-right cell, dumb types.
#include "terminal/terminal_caps.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace dm {
namespace {

constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1000l";

class TerminalCapsTest : public ::testing::Test {
 protected:
  void Load(const char* type) {
    std::string error;
    ASSERT_TRUE(LoadTerminalType(type, STDOUT_FILENO, error)) << error;
  }
  void TearDown() override { UnloadTerminalType(); }
};

bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(TerminalCapsTest, MouseReportsAreAskedForOnlyWithMouseAndAlwaysTurnedOffAgain) {
  Load("xterm-256color");
  EXPECT_TRUE(ReportsMouse());
  const TerminalModes with = ModesOfTerminal(true, 25, true);
  EXPECT_TRUE(Has(with.enter, kMouseOn));
  EXPECT_TRUE(Has(with.leave, kMouseOff));
  // Off before the alternate screen is left: nothing reaches the shell's screen.
  EXPECT_LT(with.leave.find(kMouseOff), with.leave.find("\x1b[?1049l"));
  const TerminalModes without = ModesOfTerminal(true, 25, false);
  EXPECT_FALSE(Has(without.enter, "\x1b[?1000"));
  EXPECT_FALSE(Has(without.leave, "\x1b[?1000"));
}

TEST_F(TerminalCapsTest, WithoutColoursNothingSetsOrResetsAColour) {
  Load("xterm-256color");
  const TerminalFacts coloured = FactsOfTerminal(true, 25, 80);
  EXPECT_EQ(coloured.colors, 256);
  EXPECT_TRUE(Has(coloured.sgr0, "\x1b[39;49m"));
  const TerminalFacts mono = FactsOfTerminal(true, 25, 80, false);
  EXPECT_EQ(mono.colors, 0);
  EXPECT_TRUE(mono.ansiSgr);  // bold and reverse still go as one SGR
  EXPECT_FALSE(Has(mono.sgr0, "\x1b[39;49m"));
  EXPECT_FALSE(Has(ModesOfTerminal(true, 25, true, false).leave, "\x1b[39;49m"));
}

TEST_F(TerminalCapsTest, TheBottomRightCellIsInsertedOnTypesThatWrapAtOnce) {
  Load("ansi");
  const TerminalFacts ansi = FactsOfTerminal(true, 25, 80);
  EXPECT_TRUE(ansi.autoMargins);
  EXPECT_FALSE(ansi.wrapPending);
  EXPECT_EQ(ansi.insertChar, "\x1b[1@");  // ich with 1: ansi has no ich1
  UnloadTerminalType();
  Load("linux");
  EXPECT_EQ(FactsOfTerminal(true, 25, 80).insertChar, "\x1b[@");  // ich1
}

TEST_F(TerminalCapsTest, ADumbTypeCannotDrawScreens) {
  Load("dumb");
  EXPECT_FALSE(CanDrawScreens());
  EXPECT_FALSE(ReportsMouse());
  UnloadTerminalType();
  Load("xterm-256color");
  EXPECT_TRUE(CanDrawScreens());
}

}  // namespace
}  // namespace dm
