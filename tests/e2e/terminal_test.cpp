// The real program on a pseudo-terminal: what the terminal shows (glyphs,
// colours, bright backgrounds, cursor), how keys arrive (Esc alone and in
// sequences, UTF-8), the too-small notice, and that the terminal is given
// back as it was found on every way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/harness.h"

namespace dm::e2e {
namespace {

constexpr const char* kMenuLast = "9) Exit to DOS";
constexpr const char* kPrompt = "Press any key to continue";
// What the user's terminal showed before the program started: the cursor
// is at the start of the line below the command, as after Enter.
constexpr const char* kEarlier = "$ earlier output\r\n$ dialmap\r\n";

// The menu is all there: its last line and the backdrop's last cell (a
// frame can take more than one read to arrive).
bool MenuShown(const Terminal& t) {
  return t.Contains(kMenuLast) && t.CharAt(t.rows(), 80) == 0xB0;
}

class TerminalTest : public ::testing::Test {
 protected:
  // Stores the four settings bytes of the prefix file.
  void SetSettings(int highlight, int foreground, int background, int lines) {
    std::string file = data_.Read("dialmap.dat");
    ASSERT_EQ(file.size(), 5604u);
    file[5600] = static_cast<char>(highlight);
    file[5601] = static_cast<char>(foreground);
    file[5602] = static_cast<char>(background);
    file[5603] = static_cast<char>(lines);
    data_.Write("dialmap.dat", file);
  }

  // Starts the program with args and waits for `text`.
  void Start(Terminal& t, const std::vector<std::string>& args, const std::string& text) {
    std::string error;
    ASSERT_TRUE(t.Start(args, data_.path(), {}, DialmapPath(), &error)) << error;
    ASSERT_TRUE(t.WaitForText(text)) << t.Screen();
  }
  void StartMenu(Terminal& t) {
    std::string error;
    ASSERT_TRUE(t.Start({}, data_.path(), {}, DialmapPath(), &error)) << error;
    ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); })) << t.Screen();
  }

  // Starts the program with args as a parent would that has `sig` blocked
  // (0: none): the mask is inherited across fork and exec.
  void StartBlocking(Terminal& t, const std::vector<std::string>& args, int sig) {
    sigset_t block, old;
    sigemptyset(&block);
    if (sig != 0) sigaddset(&block, sig);
    pthread_sigmask(SIG_BLOCK, &block, &old);
    std::string error;
    const bool started = t.Start(args, data_.path(), {}, DialmapPath(), &error);
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    ASSERT_TRUE(started) << error;
  }

  // The terminal as the user had it: modes, primary screen, cursor.
  void ExpectGivenBack(const Terminal& t, const std::string& stty) {
    EXPECT_EQ(t.SttyState(), stty);
    EXPECT_FALSE(t.AltScreen());
    EXPECT_TRUE(t.CursorVisible());
    // Shown by the program itself: leaving the alternate screen gives the
    // emulator back the cursor it had, which a terminal need not do.
    const std::string& out = t.Output();
    const size_t hidden = out.rfind("\x1b[?25l");
    EXPECT_TRUE(hidden == std::string::npos || out.find("\x1b[?25h", hidden) != std::string::npos);
    EXPECT_EQ(t.Row(1).substr(0, 16), "$ earlier output");
    EXPECT_EQ(t.Row(2).substr(0, 10), "$ dialmap ");
    int row = 0, col = 0;
    t.Cursor(row, col);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(col, 1);
  }

  DataDir data_;
};

TEST_F(TerminalTest, BatchAnswerShowsInItsColoursAndWaitsForAKey) {
  Terminal t;
  Start(t, {"818-555-1234"}, kPrompt);
  EXPECT_EQ(t.Row(1).substr(0, 12), "DIALMAP v3.1");
  EXPECT_EQ(t.CellAt(1, 1).fg, 14);  // highlight on the sample's blue
  EXPECT_EQ(t.CellAt(1, 1).bg, 1);
  const std::string answer = t.Row(3);
  ASSERT_EQ(answer.find("The number 555-1234 is assigned to"), 0u) << t.Screen();
  EXPECT_EQ(t.CellAt(3, 1).fg, 7);    // connecting words in the normal colour
  EXPECT_EQ(t.CellAt(3, 12).fg, 14);  // the echoed number highlighted
  EXPECT_EQ(t.CellAt(3, 12).bg, 1);
  EXPECT_EQ(t.Row(25).find(kPrompt), 27u);
  EXPECT_TRUE(t.AltScreen());
  EXPECT_TRUE(t.Running());  // waiting for the key
  t.Send("x");
  EXPECT_EQ(t.WaitExit(), 0);
}

TEST_F(TerminalTest, MenuShowsCp437GlyphsAndHidesTheCursor) {
  Terminal t;
  StartMenu(t);
  EXPECT_EQ(t.CharAt(1, 1), 0xB0);  // the shaded backdrop
  EXPECT_EQ(t.CellAt(1, 1).fg, 1);  // background colour on black
  EXPECT_EQ(t.CellAt(1, 1).bg, 0);
  EXPECT_EQ(t.CharAt(6, 18), 0xC9);
  EXPECT_EQ(t.CharAt(6, 40), 0xCD);
  EXPECT_EQ(t.CharAt(6, 62), 0xBB);
  EXPECT_EQ(t.CharAt(12, 18), 0xBA);
  EXPECT_EQ(t.CharAt(19, 18), 0xC8);
  EXPECT_EQ(t.CharAt(19, 62), 0xBC);
  EXPECT_EQ(t.CharAt(25, 80), 0xB0);  // the bottom-right cell is drawn too
  EXPECT_EQ(t.CellAt(6, 18).fg, 14);
  EXPECT_FALSE(t.CursorVisible());
  t.Send(keys::kEsc);
  EXPECT_EQ(t.WaitExit(), 0);
}

TEST_F(TerminalTest, BrightBackgroundAndForegroundAreTheBrightColours) {
  SetSettings(15, 0, 9, 25);  // white and black on light blue: attribute bit 7
  Terminal t;
  Start(t, {"818-555-1234"}, kPrompt);
  EXPECT_EQ(t.CellAt(1, 1).fg, 15);
  EXPECT_EQ(t.CellAt(1, 1).bg, 9);
  EXPECT_EQ(t.CellAt(3, 1).fg, 0);
  EXPECT_EQ(t.CellAt(3, 1).bg, 9);
  EXPECT_FALSE(t.CellAt(1, 1).bold);  // 256 colours: no bold stand-in
  t.Send(keys::kEnter);
  EXPECT_EQ(t.WaitExit(), 0);
}

TEST_F(TerminalTest, EightColourTerminalShowsBrightAsBoldAndDarkTwins) {
  SetSettings(14, 7, 9, 25);  // yellow on light blue
  Terminal t;
  std::string error;
  ASSERT_TRUE(t.Start({"818-555-1234"}, data_.path(), {"TERM=xterm"}, DialmapPath(), &error))
      << error;
  ASSERT_TRUE(t.WaitForText(kPrompt)) << t.Screen();
  EXPECT_EQ(t.CellAt(1, 1).fg, 6);  // yellow is bold brown
  EXPECT_TRUE(t.CellAt(1, 1).bold);
  EXPECT_EQ(t.CellAt(1, 1).bg, 1);  // light blue is blue
  EXPECT_EQ(t.CellAt(3, 1).fg, 7);
  EXPECT_FALSE(t.CellAt(3, 1).bold);
  t.Send(keys::kEnter);
  EXPECT_EQ(t.WaitExit(), 0);
}

TEST_F(TerminalTest, WithoutUtf8TheMenuUsesLineDrawing) {
  Terminal t;
  std::string error;
  ASSERT_TRUE(t.Start({}, data_.path(), {"LANG=C", "LC_ALL=C"}, DialmapPath(), &error)) << error;
  // Double lines are drawn single, the light shade as the line-drawing shade.
  ASSERT_TRUE(t.WaitFor([&] { return t.Contains(kMenuLast) && t.CharAt(25, 80) == 0xB1; }))
      << t.Screen();
  EXPECT_EQ(t.CharAt(6, 18), 0xDA);
  EXPECT_EQ(t.CharAt(6, 40), 0xC4);
  EXPECT_EQ(t.CharAt(12, 18), 0xB3);
  EXPECT_EQ(t.CharAt(19, 62), 0xD9);
  t.Send(keys::kEsc);
  EXPECT_EQ(t.WaitExit(), 0);
}

TEST_F(TerminalTest, LineInputEchoesTypedTextAtTheCursor) {
  Terminal t;
  StartMenu(t);
  t.Send("1");
  ASSERT_TRUE(t.WaitForText("Enter a number: "));
  int row = 0, col = 0;
  ASSERT_TRUE(t.WaitFor([&] {
    t.Cursor(row, col);
    return t.CursorVisible() && col == 17;
  })) << "cursor at "
      << row << "," << col;
  EXPECT_EQ(row, 1);
  t.Send("55\xc3\xa9");  // UTF-8 e acute arrives as its CP437 byte
  ASSERT_TRUE(t.WaitFor([&] { return t.CharAt(1, 19) == 0x82; })) << t.Row(1);
  EXPECT_EQ(t.Row(1).substr(16, 2), "55");
  EXPECT_EQ(t.CellAt(1, 17).fg, 14);  // typed text in the highlight colour
  ASSERT_TRUE(t.WaitFor([&] {
    t.Cursor(row, col);
    return col == 20;
  }));
  t.Send(keys::kBackspace);
  ASSERT_TRUE(t.WaitFor([&] { return t.CharAt(1, 19) == ' '; }));
  t.Send(keys::kEsc);  // an empty answer: back to the menu
  ASSERT_TRUE(t.WaitForText(kMenuLast));
  t.Send(keys::kEsc);
  EXPECT_EQ(t.WaitExit(), 0);
}

// A frame carries what changed: a typed character costs a few bytes, not a
// repaint, and a frame of one byte goes out like any other.
TEST_F(TerminalTest, ATypedCharacterCostsItsOwnBytesNotARepaint) {
  Terminal t;
  StartMenu(t);
  t.Send("1");
  ASSERT_TRUE(t.WaitForText("Enter a number: "));
  for (int col = 17; col <= 19; col++) {
    SCOPED_TRACE(col);
    t.Settle(milliseconds(50));
    t.Mark();
    t.Send("5");
    int row = 0, cursor = 0;
    ASSERT_TRUE(t.WaitFor([&] {
      t.Cursor(row, cursor);
      return t.CharAt(1, col) == '5' && cursor == col + 1;
    })) << t.Row(1);
    EXPECT_LT(t.BytesSinceMark(), 16u) << t.OutputSinceMark();
  }
  t.Signal(SIGTERM);
  EXPECT_EQ(t.WaitExit(), 143);
}

TEST_F(TerminalTest, EscAloneIsEscButNotWhenItStartsAKeySequence) {
  Terminal t;
  StartMenu(t);
  // Each of these begins with ESC; none of them may end the menu.
  for (std::string_view key : {keys::kUp, keys::kF1, keys::kPgDn, std::string_view("\x1bOA")}) {
    t.Send(key);
  }
  t.Send("1");
  ASSERT_TRUE(t.WaitForText("Enter a number: ")) << t.Screen();
  t.Send(keys::kEsc);
  ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); }));
  t.Send(keys::kEsc);  // a lone Esc, taken once the delay has passed
  EXPECT_EQ(t.WaitExit(), 0);
}

TEST_F(TerminalTest, ALoneEscActsWithinTheDefaultDelay) {
  // ESCDELAY is unset: a lone Esc is Esc once a short delay has passed
  // (tens of milliseconds), not the second that some programs wait. The
  // fastest of three is taken, so that a busy machine cannot make it fail.
  Terminal t;
  StartMenu(t);
  auto fastest = std::chrono::steady_clock::duration::max();
  for (int round = 0; round < 3; round++) {
    t.Send("1");
    ASSERT_TRUE(t.WaitForText("Enter a number: ")) << t.Screen();
    t.Settle(milliseconds(50));
    const auto sent = std::chrono::steady_clock::now();
    t.Send(keys::kEsc);
    ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); })) << t.Screen();
    fastest = std::min(fastest, std::chrono::steady_clock::now() - sent);
  }
  EXPECT_LT(fastest, milliseconds(300));
  t.Send(keys::kEsc);
  EXPECT_EQ(t.WaitExit(), 0);
}

// ESCDELAY is how long an Esc waits for the rest of a key: with ten seconds,
// a cursor key whose bytes come in two reads is still that key. A value that
// is not a number of milliseconds up to 10000 leaves the default.
TEST_F(TerminalTest, EscDelayIsHowLongAnEscWaitsForTheRestOfAKey) {
  {
    Terminal t;
    std::string error;
    ASSERT_TRUE(t.Start({}, data_.path(), {"ESCDELAY=10000"}, DialmapPath(), &error)) << error;
    ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); })) << t.Screen();
    const uint64_t before = t.BytesRead();
    if (before == 0) GTEST_SKIP() << "/proc does not count the program's reads here";
    t.Send("\x1b");
    ASSERT_TRUE(
        t.WaitFor([&] { return !t.Running() || (t.BytesRead() > before && t.AsleepInPoll()); }));
    ASSERT_TRUE(t.Running()) << "ended with " << t.WaitExit().value_or(-1);
    t.Send("[B");  // the rest of Down
    t.Send("1");
    ASSERT_TRUE(t.WaitForText("Enter a number: ")) << t.Screen();
    t.Signal(SIGTERM);
    EXPECT_EQ(t.WaitExit(), 143);
  }
  for (const char* delay : {"ESCDELAY=9000ms", "ESCDELAY=20000"}) {
    SCOPED_TRACE(delay);
    Terminal t;
    std::string error;
    ASSERT_TRUE(t.Start({}, data_.path(), {delay}, DialmapPath(), &error)) << error;
    ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); })) << t.Screen();
    t.Send(keys::kEsc);
    EXPECT_EQ(t.WaitExit(milliseconds(5000)), 0);
  }
}

// Waiting for a key the program sleeps: no timer runs but a lone Esc's.
TEST_F(TerminalTest, WaitingForAKeyTheProgramSleeps) {
  Terminal t;
  StartMenu(t);
  EXPECT_TRUE(t.WaitFor([&] { return t.AsleepInPoll(); }));
  t.Send("1");
  ASSERT_TRUE(t.WaitForText("Enter a number: "));
  EXPECT_TRUE(t.WaitFor([&] { return t.AsleepInPoll(); }));
  t.Signal(SIGTERM);
  EXPECT_EQ(t.WaitExit(), 143);
}

// A resize signal at the same size still draws all anew: whatever the
// terminal lost (here, all of it) comes back; then the program sleeps again.
TEST_F(TerminalTest, AResizeSignalAtTheSameSizeRedrawsAll) {
  Terminal t;
  StartMenu(t);
  t.Prefill("\x1b[H\x1b[2J");
  t.Signal(SIGWINCH);
  ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); })) << t.Screen();
  EXPECT_TRUE(t.WaitFor([&] { return t.AsleepInPoll(); }));
  t.Send(keys::kEsc);
  EXPECT_EQ(t.WaitExit(), 0);
}

TEST_F(TerminalTest, ATypeWithoutASizeOnATerminalThatTellsNoneRunsAt80x24) {
  // xterm without lines# and cols#, on a pty that reports 0 x 0: the size is
  // the terminfo default of 80 x 24, so the run goes on at 24 rows.
  const std::string terminfo = data_.path() + "/terminfo";
  data_.Write("types.src",
              "dm-nosize|xterm without a size,\n\tlines@, cols@, use=xterm-256color,\n");
  const std::string tic = "tic -o '" + terminfo + "' '" + data_.path() + "/types.src'";
  ASSERT_EQ(std::system(tic.c_str()), 0) << tic;
  Terminal t(24, 80);
  t.ReportSize(0, 0);
  std::string error;
  ASSERT_TRUE(
      t.Start({}, data_.path(), {"TERM=dm-nosize", "TERMINFO=" + terminfo}, DialmapPath(), &error))
      << error;
  ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); })) << t.Screen();
  EXPECT_FALSE(t.Contains("dialmap needs"));
  EXPECT_EQ(t.CharAt(24, 1), 0xB0);
  t.Send(keys::kEsc);
  EXPECT_EQ(t.WaitExit(), 0);
}

TEST_F(TerminalTest, TooSmallTerminalShowsANoticeHoldsKeysAndRedraws) {
  Terminal t(17, 80);  // below 18 rows: 18 to 24 rows run at their own size
  Start(t, {}, "dialmap needs a terminal of 80 x 25; this one is 80 x 17.");
  t.Send("1");  // held while the notice shows, not lost
  t.Resize(25, 80);
  ASSERT_TRUE(t.WaitForText("Enter a number: ")) << t.Screen();
  EXPECT_FALSE(t.Contains("dialmap needs"));

  t.Send("42");
  ASSERT_TRUE(t.WaitForText("Enter a number: 42"));
  t.Resize(20, 70);
  ASSERT_TRUE(t.WaitForText("this one is 70 x 20.")) << t.Screen();
  for (int r = 1; r <= 20; r++) EXPECT_EQ(t.Row(r).find("Enter a number"), std::string::npos);
  t.Resize(25, 80);
  ASSERT_TRUE(t.WaitForText("Enter a number: 42")) << t.Screen();
  EXPECT_FALSE(t.Contains("dialmap needs"));
  t.Send(keys::kEsc);
  ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); }));
  t.Send(keys::kEsc);
  EXPECT_EQ(t.WaitExit(), 0);
}

// A key typed while the notice shows is held, and the program sleeps until
// the terminal is large enough: 9 at the menu ends the run after the menu is drawn.
TEST_F(TerminalTest, AKeyTypedWhileTheNoticeShowsWaitsAsleepForTheMenu) {
  Terminal t(17, 80);
  Start(t, {}, "this one is 80 x 17.");
  const uint64_t before = t.BytesRead();
  if (before == 0) GTEST_SKIP() << "/proc does not count the program's reads here";
  t.Mark();
  t.Send("9");
  ASSERT_TRUE(
      t.WaitFor([&] { return !t.Running() || (t.BytesRead() > before && t.AsleepInPoll()); }));
  ASSERT_TRUE(t.Running()) << "ended with " << t.WaitExit().value_or(-1);
  t.Resize(25, 80);
  EXPECT_EQ(t.WaitExit(), 0);
  EXPECT_NE(t.OutputSinceMark().find(kMenuLast), std::string::npos);
}

TEST_F(TerminalTest, TooNarrowTerminalShowsTheNoticeInTheTerminalsOwnColours) {
  SetSettings(14, 1, 1, 25);  // blue on blue: legal, and it would hide the notice
  Terminal t(25, 79);
  Start(t, {}, "dialmap needs a terminal of 80 x 25; this one is 79 x 25.");
  ASSERT_TRUE(t.WaitForText("Ctrl+C ends dialmap."));
  int lines = 0;
  for (int row = 1; row <= 25; row++) {
    const int col = static_cast<int>(t.Row(row).find("dialmap needs"));
    if (col < 0) continue;
    lines++;
    EXPECT_EQ(t.CellAt(row, col + 1).fg, -1);
    EXPECT_EQ(t.CellAt(row, col + 1).bg, -1);
  }
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(t.CellAt(1, 1).bg, -1);  // the rest of the screen too
  t.Resize(25, 80);
  ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); })) << t.Screen();
  t.Send(keys::kEsc);
  EXPECT_EQ(t.WaitExit(), 0);
}

TEST_F(TerminalTest, CtrlCEndsTheRunWhileTheNoticeShows) {
  Terminal t(20, 60);
  t.Prefill(kEarlier);
  const std::string stty = t.SttyState();
  Start(t, {}, "this one is 60 x 20.");
  t.Send(keys::kCtrlC);
  EXPECT_EQ(t.WaitExit(), 130);
  ExpectGivenBack(t, stty);
}

TEST_F(TerminalTest, TerminalIsGivenBackAfterANormalExit) {
  // Every ordinary way out: 9 or Esc at the menu, any key or Esc at the end
  // of a batch run; each leaves the cursor visible as the shell had it.
  const struct {
    std::vector<std::string> args;
    const char* shown;
    std::string key;
  } cases[] = {{{}, kMenuLast, "9"},
               {{}, kMenuLast, std::string(keys::kEsc)},
               {{"555"}, kPrompt, " "},
               {{"555"}, kPrompt, std::string(keys::kEsc)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "menu, " + c.key : c.args[0] + ", " + c.key);
    Terminal t;
    t.Prefill(kEarlier);
    const std::string stty = t.SttyState();
    Start(t, c.args, c.shown);
    EXPECT_NE(t.SttyState(), stty);  // the program runs in its own modes
    EXPECT_TRUE(t.AltScreen());
    if (c.args.empty()) {
      EXPECT_FALSE(t.CursorVisible());  // the menu hides it
    }
    t.Send(c.key);
    EXPECT_EQ(t.WaitExit(), 0);
    ExpectGivenBack(t, stty);
  }
}

TEST_F(TerminalTest, TerminalIsGivenBackWhenSignalled) {
  struct {
    int sig;
    int status;
  } cases[] = {{SIGTERM, 143},
               {SIGHUP, 129},
               {SIGINT, 130},
               {SIGSEGV, 128 + SIGSEGV},
               {SIGABRT, 128 + SIGABRT},
               // Every other signal whose default action ends the process.
               {SIGQUIT, 128 + SIGQUIT},
               {SIGUSR1, 128 + SIGUSR1},
               {SIGUSR2, 128 + SIGUSR2},
               {SIGALRM, 128 + SIGALRM},
               {SIGPIPE, 128 + SIGPIPE},
               {SIGXCPU, 128 + SIGXCPU},
               {SIGXFSZ, 128 + SIGXFSZ},
               {SIGVTALRM, 128 + SIGVTALRM},
               {SIGPROF, 128 + SIGPROF},
               {SIGTRAP, 128 + SIGTRAP},
               {SIGSYS, 128 + SIGSYS},
               {SIGIO, 128 + SIGIO},
               {SIGPWR, 128 + SIGPWR},
               {SIGSTKFLT, 128 + SIGSTKFLT},
               {SIGRTMIN + 2, 128 + SIGRTMIN + 2},
               {SIGRTMAX, 128 + SIGRTMAX}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sig);
    Terminal t;
    t.Prefill(kEarlier);
    const std::string stty = t.SttyState();
    StartMenu(t);
    t.Signal(c.sig);
    EXPECT_EQ(t.WaitExit(), c.status);
    ExpectGivenBack(t, stty);
  }
}

TEST_F(TerminalTest, StopGivesTheTerminalBackAndContinueRepaints) {
  Terminal t;
  t.Prefill(kEarlier);
  const std::string stty = t.SttyState();
  StartMenu(t);
  const std::string running = t.SttyState();
  // Twice: the second stop must find the console's handler in place again.
  for (int cycle = 1; cycle <= 2; cycle++) {
    SCOPED_TRACE(cycle);
    t.Signal(SIGTSTP);
    ASSERT_TRUE(t.WaitFor([&] { return !t.AltScreen() && t.SttyState() == stty && t.Stopped(); }));
    EXPECT_TRUE(t.CursorVisible());
    t.Signal(SIGCONT);
    ASSERT_TRUE(t.WaitFor([&] { return t.AltScreen() && MenuShown(t); })) << t.Screen();
    EXPECT_EQ(t.CharAt(6, 18), 0xC9);
    EXPECT_TRUE(t.WaitFor([&] { return t.SttyState() == running; }));
  }
  t.Send(keys::kEsc);
  EXPECT_EQ(t.WaitExit(), 0);
}

TEST_F(TerminalTest, AfterAStopFromOutsideContinueTakesTheModesAndTheScreenBack) {
  // SIGSTOP cannot be caught: the program is stopped in its own modes, and
  // whoever stopped it may set the terminal sane and write over the screen.
  // Also when the parent left SIGCONT blocked (a mask outlives exec).
  for (const bool blocked : {false, true}) {
    SCOPED_TRACE(blocked ? "SIGCONT blocked" : "SIGCONT as usual");
    Terminal t;
    StartBlocking(t, {}, blocked ? SIGCONT : 0);
    ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); })) << t.Screen();
    const std::string running = t.SttyState();
    t.Signal(SIGSTOP);
    ASSERT_TRUE(t.WaitFor([&] { return t.Stopped(); }));
    const std::string sane = "stty sane < '" + t.DevicePath() + "'";
    ASSERT_EQ(std::system(sane.c_str()), 0) << sane;
    ASSERT_NE(t.SttyState(), running);
    t.Prefill("\x1b[H\x1b[2J$ stty sane\r\n$ kill -CONT %1\r\n");
    t.Signal(SIGCONT);
    ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); })) << t.Screen();
    EXPECT_EQ(t.CharAt(6, 18), 0xC9);
    EXPECT_FALSE(t.Contains("stty sane"));
    EXPECT_TRUE(t.WaitFor([&] { return t.SttyState() == running; }));
    t.Send("1");  // a key, not an echo and a line
    ASSERT_TRUE(t.WaitForText("Enter a number: ")) << t.Screen();
    t.Send(keys::kEsc);
    ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); })) << t.Screen();
    t.Send(keys::kEsc);
    EXPECT_EQ(t.WaitExit(), 0);
  }
}

TEST_F(TerminalTest, AResizeRedrawsThoughTheParentIgnoresOrBlocksIt) {
  // An ignored SIGWINCH stays ignored across exec, a blocked one blocked:
  // the program must take it back, or it would never hear of the new size.
  for (const bool blocked : {false, true}) {
    SCOPED_TRACE(blocked ? "blocked" : "ignored");
    Terminal t;
    if (blocked) {
      StartBlocking(t, {}, SIGWINCH);
    } else {
      std::string error;
      ASSERT_TRUE(t.Start({"-c", "trap '' WINCH; exec '" + DialmapPath() + "'"}, data_.path(), {},
                          "/bin/sh", &error))
          << error;
    }
    ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); })) << t.Screen();
    t.Resize(17, 80);
    ASSERT_TRUE(t.WaitForText("this one is 80 x 17.")) << t.Screen();
    t.Resize(25, 80);
    ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t) && !t.Contains("dialmap needs"); }))
        << t.Screen();
    t.Send(keys::kEsc);
    EXPECT_EQ(t.WaitExit(), 0);
  }
}

TEST_F(TerminalTest, ASignalTheParentIgnoredStaysIgnored) {
  // An ending signal the parent set to be ignored (nohup, trap '') ends
  // nothing; the same signal not ignored ends the run with 128 + N.
  for (const bool ignored : {true, false}) {
    SCOPED_TRACE(ignored ? "ignored" : "not ignored");
    Terminal t;
    std::string error;
    const std::string trap = ignored ? "trap '' USR1 HUP " + std::to_string(SIGRTMIN + 3) + " " +
                                           std::to_string(SIGRTMAX) + "; "
                                     : std::string();
    ASSERT_TRUE(
        t.Start({"-c", trap + "exec '" + DialmapPath() + "'"}, data_.path(), {}, "/bin/sh", &error))
        << error;
    ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); })) << t.Screen();
    if (!ignored) {
      t.Signal(SIGUSR1);
      EXPECT_EQ(t.WaitExit(), 128 + SIGUSR1);
      continue;
    }
    for (int sig : {SIGUSR1, SIGHUP, SIGRTMIN + 3, SIGRTMAX}) t.Signal(sig);
    t.Settle(std::chrono::milliseconds(300));
    EXPECT_TRUE(MenuShown(t)) << t.Screen();
    t.Send(keys::kEsc);
    EXPECT_EQ(t.WaitExit(), 0);
  }
}

TEST_F(TerminalTest, UnknownTerminalTypeIsToldAndLeavesTheTerminalAlone) {
  struct {
    const char* env;
    const char* message;
  } cases[] = {{"TERM=no-such-terminal", "the terminal type \"no-such-terminal\" is unknown"},
               {"TERM=", "TERM is not set"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.env);
    Terminal t;
    const std::string stty = t.SttyState();
    std::string error;
    ASSERT_TRUE(t.Start({}, data_.path(), {c.env}, DialmapPath(), &error)) << error;
    EXPECT_EQ(t.WaitExit(), 2);
    EXPECT_TRUE(t.Contains(c.message)) << t.Screen();
    EXPECT_EQ(t.SttyState(), stty);
    EXPECT_FALSE(t.AltScreen());
  }
}

// A parent may leave O_NONBLOCK on the terminal, and a terminal may be slow
// to drain: a write that would block is waited for, not taken for a lost
// terminal; and the way out completes even while the terminal takes nothing.
TEST_F(TerminalTest, TerminalThatCannotTakeOutputYetIsWaitedFor) {
  Terminal t;
  t.Prefill(kEarlier);
  const std::string stty = t.SttyState();
  t.SetNonBlocking();
  t.HoldOutput(true);  // the first frame cannot go out
  std::string error;
  ASSERT_TRUE(t.Start({}, data_.path(), {}, DialmapPath(), &error)) << error;
  ASSERT_TRUE(t.WaitFor([&] { return !t.Running() || t.AsleepInPoll(); }));
  ASSERT_TRUE(t.Running()) << "ended with " << t.WaitExit().value_or(-1);
  t.HoldOutput(false);
  ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); })) << t.Screen();
  t.Send("2");
  ASSERT_TRUE(t.WaitForText("Enter Area Code: "));
  t.Send("818\r");
  ASSERT_TRUE(t.WaitForText(kPrompt)) << t.Screen();
  t.Send(" ");  // the listing goes on
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(1).compare(0, 7, " 258 - ") == 0; })) << t.Screen();

  t.HoldOutput(true);
  t.Signal(SIGTERM);
  EXPECT_EQ(t.WaitExit(), 143);
  EXPECT_EQ(t.SttyState(), stty);
  t.HoldOutput(false);
}

// A resize or a stop that comes while the terminal takes no output is
// answered once the frame is out: the new size drawn, the run stopped.
TEST_F(TerminalTest, AResizeOrAStopWhileTheTerminalTakesNoOutputIsAnsweredAfterTheFrame) {
  for (const bool resize : {true, false}) {
    SCOPED_TRACE(resize ? "resize" : "stop");
    Terminal t;
    t.SetNonBlocking();
    t.HoldOutput(true);  // the first frame cannot go out
    std::string error;
    ASSERT_TRUE(t.Start({}, data_.path(), {}, DialmapPath(), &error)) << error;
    ASSERT_TRUE(t.WaitFor([&] { return !t.Running() || t.AsleepInPoll(); }));
    ASSERT_TRUE(t.Running()) << "ended with " << t.WaitExit().value_or(-1);
    if (resize) {
      t.Resize(17, 80);
    } else {
      t.Signal(SIGTSTP);
    }
    t.HoldOutput(false);
    if (resize) {
      ASSERT_TRUE(t.WaitForText("this one is 80 x 17.")) << t.Screen();
      t.Resize(25, 80);
    } else {
      ASSERT_TRUE(t.WaitFor([&] { return !t.Running() || t.Stopped(); }));
      ASSERT_TRUE(t.Running()) << "ended with " << t.WaitExit().value_or(-1);
      t.Signal(SIGCONT);
    }
    ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); })) << t.Screen();
    t.Send(keys::kEsc);
    EXPECT_EQ(t.WaitExit(), 0);
  }
}

// The way out waits a moment for a terminal that takes no output yet: one
// that drains within it gets its screen back. The moment is a second; the
// terminal here drains as soon as the program waits, and three tries keep a
// stalled machine from making that late.
TEST_F(TerminalTest, TheWayOutWaitsAMomentForATerminalSlowToDrain) {
  bool givenBack = false;
  for (int attempt = 0; attempt < 3 && !givenBack; attempt++) {
    Terminal t;
    t.SetNonBlocking();
    StartMenu(t);
    const uint64_t before = t.BytesRead();
    if (before == 0) GTEST_SKIP() << "/proc does not count the program's reads here";
    t.HoldOutput(true);
    t.Signal(SIGTERM);
    // The signal is read, and the leave sequence waits for the terminal.
    ASSERT_TRUE(
        t.WaitFor([&] { return !t.Running() || (t.BytesRead() > before && t.AsleepInPoll()); }));
    t.HoldOutput(false);
    EXPECT_EQ(t.WaitExit(), 143);
    givenBack = !t.AltScreen() && t.CursorVisible();
  }
  EXPECT_TRUE(givenBack);
}

TEST_F(TerminalTest, LostTerminalEndsTheRun) {
  Terminal t;
  StartMenu(t);
  t.Hangup();
  const auto status = t.WaitExit();
  ASSERT_TRUE(status.has_value()) << "still running after the terminal went away";
  EXPECT_TRUE(*status == 2 || *status == 129) << *status;
}

TEST_F(TerminalTest, StoredRowCountIsUsedWhenTheTerminalCanShowIt) {
  SetSettings(14, 7, 1, 43);
  {
    Terminal t(43, 80);
    StartMenu(t);
    EXPECT_EQ(t.CharAt(16, 18), 0xC9);  // the box's top on 43 rows
    EXPECT_EQ(t.CharAt(43, 1), 0xB0);
    t.Send(keys::kEsc);
    EXPECT_EQ(t.WaitExit(), 0);
  }
  Terminal t(25, 80);  // too small for 43: the run uses 25, without a notice
  StartMenu(t);
  EXPECT_EQ(t.CharAt(6, 18), 0xC9);
  EXPECT_FALSE(t.Contains("dialmap needs"));
  t.Send(keys::kEsc);
  EXPECT_EQ(t.WaitExit(), 0);
  EXPECT_EQ(data_.Read("dialmap.dat")[5603], 43);  // the file is not rewritten
}

}  // namespace
}  // namespace dm::e2e
