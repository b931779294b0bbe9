// The terminfo facts the console builds its modes and frames from, on the
// types every Debian system has (ncurses-base) and on types of the test's
// own compiled with tic: mouse reports, frames without colour, the insert
// that draws the bottom-right cell, dumb types, padding, a terminal's own
// strings where they are not the ANSI ones.
#include "terminal/terminal_caps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "screen/video_memory.h"
#include "support/temp_dir.h"
#include "terminal/colour_lines.h"

namespace dm {
namespace {

constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1000l";

class TerminalCapsTest : public ::testing::Test {
 protected:
  void Load(const char* type) {
    std::string error;
    ASSERT_TRUE(LoadTerminalType(type, error)) << error;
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

TEST_F(TerminalCapsTest, ShortMovesAndErasesAreTheTypesOwn) {
  // xterm moves right and erases characters in the pen's background; vt100
  // moves right only, and an erase there leaves the terminal's own background.
  Load("xterm-256color");
  const TerminalFacts xterm = FactsOfTerminal(true, 25, 80);
  ASSERT_TRUE(xterm.moveRight);
  EXPECT_EQ(xterm.moveRight(24), "\x1b[24C");
  ASSERT_TRUE(xterm.eraseChars);
  EXPECT_EQ(xterm.eraseChars(30), "\x1b[30X");
  EXPECT_TRUE(xterm.eraseInPen);
  Load("vt100");
  const TerminalFacts vt100 = FactsOfTerminal(true, 24, 80);
  ASSERT_TRUE(vt100.moveRight);
  EXPECT_EQ(vt100.moveRight(2), "\x1b[2C");
  EXPECT_FALSE(vt100.eraseChars);
  EXPECT_FALSE(vt100.eraseInPen);
}

TEST_F(TerminalCapsTest, WithoutATypeNothingIsLoaded) {
  for (const char* type : {static_cast<const char*>(nullptr), ""}) {
    std::string error;
    EXPECT_FALSE(LoadTerminalType(type, error));
    EXPECT_EQ(error, "TERM is not set, so the terminal type is unknown");
  }
}

TEST_F(TerminalCapsTest, ADumbTypeCannotDrawScreens) {
  Load("dumb");
  EXPECT_FALSE(CanDrawScreens());
  EXPECT_FALSE(ReportsMouse());
  UnloadTerminalType();
  Load("xterm-256color");
  EXPECT_TRUE(CanDrawScreens());
}

TEST_F(TerminalCapsTest, PaddingIsNeverPartOfWhatIsSent) {
  Load("vt100");  // pads bold, rev, sgr0, clear, cup, el and ed ("$<2>" ...)
  const TerminalFacts f = FactsOfTerminal(true, 24, 80);
  const std::string sent[] = {f.sgr0,
                              f.bold,
                              f.reverse,
                              f.clearScreen,
                              f.clearToEnd,
                              f.clearToBottom,
                              f.moveTo(3, 4),
                              f.moveRight ? f.moveRight(2) : "",
                              ModesOfTerminal(true, 24).enter,
                              ModesOfTerminal(true, 24).leave};
  for (const std::string& s : sent) EXPECT_FALSE(Has(s, "$<")) << s;
  EXPECT_EQ(f.moveTo(3, 4), "\x1b[4;5H");
  EXPECT_EQ(f.bold, "\x1b[1m");
}

TEST_F(TerminalCapsTest, TheLineDrawingSetIsTakenOnlyWithoutUtf8AndAlwaysLeft) {
  Load("vt100");  // enacs \E(B\E)0, smacs ^N, rmacs ^O
  const TerminalModes eightBit = ModesOfTerminal(false, 24);
  EXPECT_TRUE(Has(eightBit.enter, "\x1b)0"));
  EXPECT_TRUE(Has(eightBit.leave, "\x0f"));  // the shell gets its own characters back
  const TerminalModes utf8 = ModesOfTerminal(true, 24);
  EXPECT_FALSE(Has(utf8.enter, "\x1b)0"));
}

TEST_F(TerminalCapsTest, AnotherTypeOnTheSameTerminalIsLoadedAnew) {
  Load("xterm-256color");
  EXPECT_EQ(FactsOfTerminal(true, 25, 80).colors, 256);
  Load("vt100");
  EXPECT_EQ(FactsOfTerminal(true, 24, 80).colors, 0);
  EXPECT_FALSE(ReportsMouse());
}

// Types compiled into a terminfo directory of the test's own: xterm (8
// colours) whose bold is another string, and one whose reverse is.
class OwnTypesTest : public TerminalCapsTest {
 protected:
  void SetUp() override {
    dir_.Write(
        "types.src",
        "dm-bold|xterm with a bold of its own,\n\tbold=\\E[5m, use=xterm,\n"
        "dm-rev|xterm with a reverse of its own,\n\trev=\\E[3m, use=xterm,\n"
        "dm-bold16|sixteen colours and a bold of its own,\n"
        "\tcolors#16, bold=\\E[5m, use=xterm-256color,\n"
        "dm-acs|vt100 whose reset leaves the line-drawing set on,\n\tsgr0=\\E[m, use=vt100,\n"
        "dm-indexed|256 colours whose bright ones go by their number,\n"
        "\tsetaf=\\E[%?%p1%{8}%<%t3%p1%d%e38;5;%p1%d%;m,\n"
        "\tsetab=\\E[%?%p1%{8}%<%t4%p1%d%e48;5;%p1%d%;m, use=xterm-256color,\n");
    const std::string tic = "tic -o '" + dir_.path() + "/terminfo' '" + dir_.path() + "/types.src'";
    ASSERT_EQ(std::system(tic.c_str()), 0) << tic;
    const char* old = std::getenv("TERMINFO");
    if (old != nullptr) oldTerminfo_ = old;
    hadTerminfo_ = old != nullptr;
    setenv("TERMINFO", (dir_.path() + "/terminfo").c_str(), 1);
  }
  void TearDown() override {
    TerminalCapsTest::TearDown();
    if (hadTerminfo_) {
      setenv("TERMINFO", oldTerminfo_.c_str(), 1);
    } else {
      unsetenv("TERMINFO");
    }
  }
  // The frame that changes one cell of a screen of dots to `attr`.
  static std::string ChangeOneCell(const TerminalFacts& facts, uint8_t attr) {
    VideoMemory v;
    v.cells.fill(MakeCell('.', 0x07));
    FrameEncoder e(facts);
    e.Frame(v, 24, 0, 0, false);
    v.at(2, 2) = MakeCell('a', attr);
    return e.Frame(v, 24, 0, 0, false);
  }
  testing::TempDir dir_;
  std::string oldTerminfo_;
  bool hadTerminfo_ = false;
};

TEST_F(OwnTypesTest, ABoldOrReverseOfItsOwnIsSentAsTheTypeHasIt) {
  Load("dm-bold");
  const TerminalFacts bold = FactsOfTerminal(true, 24, 80);
  EXPECT_EQ(bold.colors, 8);
  EXPECT_FALSE(bold.ansiSgr);
  // Yellow on blue: bright is bold on eight colours, in the type's own string.
  const std::string yellow = ChangeOneCell(bold, 0x1E);
  EXPECT_TRUE(Has(yellow, "\x1b[5m")) << yellow;
  EXPECT_FALSE(Has(yellow, "\x1b[1")) << yellow;
  EXPECT_TRUE(Has(yellow, "\x1b[33m")) << yellow;
  UnloadTerminalType();
  Load("dm-rev");
  // Without colours: blue on light grey is reversed, in the type's own string.
  const TerminalFacts mono = FactsOfTerminal(true, 24, 80, false);
  EXPECT_FALSE(mono.ansiSgr);
  const std::string reversed = ChangeOneCell(mono, 0x71);
  EXPECT_TRUE(Has(reversed, "\x1b[3m")) << reversed;
  EXPECT_FALSE(Has(reversed, "\x1b[7")) << reversed;
  // In colour its reverse is never sent, nor bold where bright colours are
  // colours of their own: the combined SGR is still right.
  EXPECT_TRUE(FactsOfTerminal(true, 24, 80).ansiSgr);
  UnloadTerminalType();
  Load("dm-bold16");
  const TerminalFacts sixteen = FactsOfTerminal(true, 24, 80);
  EXPECT_EQ(sixteen.colors, 16);
  EXPECT_TRUE(sixteen.ansiSgr);
  // xterm's own bold and reverse: the combined SGR.
  UnloadTerminalType();
  Load("xterm");
  EXPECT_TRUE(FactsOfTerminal(true, 24, 80).ansiSgr);
}

TEST_F(OwnTypesTest, TheLineDrawingSetIsLeftThoughTheResetLeavesItOn) {
  Load("dm-acs");
  const std::string leave = ModesOfTerminal(false, 24).leave;
  EXPECT_TRUE(Has(leave, "\x0f")) << leave;  // rmacs: the shell gets its own characters back
}

// Colour lines send colours 8-15 as 90-97 and 100-107: only to types that take them so.
TEST_F(OwnTypesTest, ColourLinesOnlyWhereBrightColoursAreNinetyToNinetySeven) {
  Load("dm-indexed");
  const TerminalFacts indexed = FactsOfTerminal(true, 25, 80);
  EXPECT_TRUE(indexed.ansiSgr);
  EXPECT_EQ(indexed.bright, TerminalFacts::Bright::kIndexed);
  UnloadTerminalType();
  EXPECT_FALSE(TakesAnsiColourLines("dm-indexed"));
  EXPECT_TRUE(TakesAnsiColourLines("xterm-256color"));
  EXPECT_FALSE(TakesAnsiColourLines("linux"));  // eight colours
}

}  // namespace
}  // namespace dm
