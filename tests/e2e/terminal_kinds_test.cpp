// The program on the terminals people have: --plain on a terminal, a type
// that cannot address the cursor (dumb), NO_COLOR, the mouse (SGR reports,
// and the mode switched off on every way out), and the bottom-right cell on
// a type that wraps at once.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/harness.h"

namespace dm::e2e {
namespace {

constexpr const char* kMenuLast = "9) Exit to DOS";
constexpr const char* kPrompt = "Press any key to continue";
constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1000l";

bool MenuShown(const Terminal& t) {
  return t.Contains(kMenuLast) && t.CharAt(t.rows(), 80) == 0xB0;
}

// What xterm sends for a left click at 1-based (row, col): press and release.
std::string Click(int row, int col) {
  const std::string at = std::to_string(col) + ";" + std::to_string(row);
  return "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
}

std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The SGR parameters in `output` that set a colour (30-49, 90-107, 38/48 forms).
std::vector<std::string> ColourParameters(const std::string& output) {
  std::vector<std::string> found;
  for (size_t at = output.find("\x1b["); at != std::string::npos;
       at = output.find("\x1b[", at + 2)) {
    size_t end = at + 2;
    while (end < output.size() && ((output[end] >= '0' && output[end] <= '9') ||
                                   output[end] == ';' || output[end] == ':')) {
      end++;
    }
    if (end >= output.size() || output[end] != 'm') continue;
    const std::string params = output.substr(at + 2, end - at - 2);
    size_t from = 0;
    while (from <= params.size()) {
      size_t stop = params.find_first_of(";:", from);
      if (stop == std::string::npos) stop = params.size();
      const std::string p = params.substr(from, stop - from);
      const int n = p.empty() ? 0 : std::stoi(p);
      if ((n >= 30 && n <= 49) || (n >= 90 && n <= 107)) found.push_back(params);
      from = stop + 1;
    }
  }
  return found;
}

class TerminalKindsTest : public ::testing::Test {
 protected:
  void Start(Terminal& t, const std::vector<std::string>& args,
             const std::vector<std::string>& env = {}) {
    std::string error;
    ASSERT_TRUE(t.Start(args, data_.path(), env, DialmapPath(), &error)) << error;
  }
  void StartMenu(Terminal& t, const std::vector<std::string>& env = {},
                 const std::vector<std::string>& args = {}) {
    Start(t, args, env);
    ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); })) << t.Screen();
  }
  void Expect(Terminal& t, const std::string& text, int line = __builtin_LINE()) {
    ASSERT_TRUE(t.WaitForText(text)) << "line " << line << "\n" << t.Screen();
  }
  void BackToMenu(Terminal& t, const std::string& key = " ") {
    t.Send(key);
    ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); })) << t.Screen();
  }
  DataDir data_;
};

TEST_F(TerminalKindsTest, PlainOnATerminalWritesThePipedBytesAndWaitsForNothing) {
  const std::vector<std::string> queries = {"818-555-1234", "818", "BURBANK", "12"};
  const RunResult piped = RunPlain(queries, data_.path());
  ASSERT_EQ(piped.status, 1);  // 12 is an error line
  std::vector<std::string> args = {"--plain"};
  args.insert(args.end(), queries.begin(), queries.end());
  Terminal t;
  t.Prefill("$ dialmap --plain ...\r\n");
  const std::string stty = t.SttyState();
  Start(t, args);
  EXPECT_EQ(t.WaitExit(), piped.status);  // no key was sent
  EXPECT_EQ(t.Output(), WithCrLf(piped.out));
  EXPECT_FALSE(t.AltScreen());
  EXPECT_EQ(t.SttyState(), stty);
  EXPECT_TRUE(t.Contains("12 - ERROR: Prefix too low"));  // left in view
}

TEST_F(TerminalKindsTest, ADumbTerminalGetsPlainAnswersAndNoMenu) {
  const RunResult piped = RunPlain({"818-555-1234"}, data_.path());
  // Besides dumb, xterm without its cursor addressing and xterm without its
  // clear, compiled into a terminfo directory of the test's own.
  const std::string terminfo = data_.path() + "/terminfo";
  data_.Write("types.src",
              "dm-nocup|xterm without cursor addressing,\n\tcup@, use=xterm,\n"
              "dm-noclear|xterm without clear,\n\tclear@, use=xterm,\n");
  const std::string tic = "tic -o '" + terminfo + "' '" + data_.path() + "/types.src'";
  ASSERT_EQ(std::system(tic.c_str()), 0) << tic;
  for (const std::string name : {"dumb", "dm-nocup", "dm-noclear"}) {
    SCOPED_TRACE(name);
    const std::vector<std::string> env = {"TERM=" + name, "TERMINFO=" + terminfo};
    {
      Terminal t;
      Start(t, {"818-555-1234"}, env);
      EXPECT_EQ(t.WaitExit(), 0);
      EXPECT_EQ(t.Output(), WithCrLf(piped.out));
    }
    Terminal t;
    const std::string stty = t.SttyState();
    Start(t, {}, env);
    EXPECT_EQ(t.WaitExit(), 2);
    EXPECT_EQ(t.Output(), "dialmap: the terminal type \"" + name +
                              "\" cannot move the cursor or clear the screen; the menu needs one "
                              "that can (a query is answered as text)\r\n");
    EXPECT_EQ(t.SttyState(), stty);
  }
}

TEST_F(TerminalKindsTest, WithoutTermAQueryIsAnsweredAsTextAndTheMenuRefused) {
  const RunResult piped = RunPlain({"818-555-1234"}, data_.path());
  for (const std::string env : {"TERM", "TERM="}) {  // unset, empty
    SCOPED_TRACE(env);
    {
      Terminal t;
      Start(t, {"818-555-1234"}, {env});
      EXPECT_EQ(t.WaitExit(), 0);
      EXPECT_EQ(t.Output(), WithCrLf(piped.out));
    }
    Terminal t;
    const std::string stty = t.SttyState();
    Start(t, {}, {env});
    EXPECT_EQ(t.WaitExit(), 2);
    EXPECT_EQ(t.Output(),
              "dialmap: TERM is not set, so the terminal type is unknown; the menu needs it set to "
              "your terminal's type (a query is answered as text)\r\n");
    EXPECT_EQ(t.SttyState(), stty);
  }
}

TEST_F(TerminalKindsTest, AnUnknownTerminalTypeTellsABatchRunOfPlain) {
  // A type the terminfo database lacks (a newer terminal on an older host):
  // the queries can still be answered as text, and the refusal says how.
  Terminal t;
  const std::string stty = t.SttyState();
  Start(t, {"818-555-1234"}, {"TERM=no-such-terminal-type"});
  EXPECT_EQ(t.WaitExit(), 2);
  EXPECT_EQ(t.Output(),
            "dialmap: the terminal type \"no-such-terminal-type\" is unknown; set TERM to your "
            "terminal's type\r\ndialmap --plain prints the answers as text.\r\n");
  EXPECT_EQ(t.SttyState(), stty);
  Terminal menu;
  Start(menu, {}, {"TERM=no-such-terminal-type"});
  EXPECT_EQ(menu.WaitExit(), 2);
  EXPECT_EQ(menu.Output().find("--plain"), std::string::npos) << menu.Output();
}

TEST_F(TerminalKindsTest, PlainWithoutAQueryIsAUsageError) {
  Terminal t;
  Start(t, {"--plain"});
  EXPECT_EQ(t.WaitExit(), 2);
  EXPECT_TRUE(t.Contains("--plain answers queries as text")) << t.Screen();
  EXPECT_EQ(t.Output().find('\x1b'), std::string::npos);
}

// Numbers as dialed and a call log are read from an input: with only the
// terminal to read from, no menu opens in their place.
TEST_F(TerminalKindsTest, DialedOrAColumnWithoutAnInputIsAUsageError) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--dialed"},
                                               {"--dialed", "--no-header"},
                                               {"--column", "dialed"}}) {
    Terminal t;
    Start(t, args);
    EXPECT_EQ(t.WaitExit(), 2) << args[0];
    EXPECT_NE(t.Output().find("with --input FILE or on standard input"), std::string::npos)
        << t.Output();
    EXPECT_EQ(t.Output().find('\x1b'), std::string::npos) << args[0];
  }
}

TEST_F(TerminalKindsTest, NoColorDrawsEveryScreenWithoutAColourSequence) {
  Terminal t;
  StartMenu(t, {"NO_COLOR=1"});
  // Monochrome: the shade in the default colours, the highlight bold.
  EXPECT_EQ(t.CellAt(1, 1).ch, 0xB0);
  EXPECT_EQ(t.CellAt(1, 1).fg, -1);
  EXPECT_EQ(t.CellAt(1, 1).bg, -1);
  EXPECT_TRUE(t.CellAt(6, 18).bold);  // the box in the highlight colour
  EXPECT_FALSE(t.CellAt(9, 28).bold);
  t.Send("1");
  Expect(t, "Enter a number: ");
  t.Send("818-555-1234\r");
  Expect(t, kPrompt);
  EXPECT_TRUE(t.CellAt(3, 12).bold);  // the echoed number highlighted
  BackToMenu(t);
  t.Send("2");
  Expect(t, "Enter Area Code: ");
  t.Send("818\r");
  Expect(t, kPrompt);
  BackToMenu(t, std::string(20, ' '));
  t.Send("3");
  Expect(t, "Enter a city: ");
  t.Send("burbank\r");
  Expect(t, kPrompt);
  BackToMenu(t);
  // The colour screen: the selected value in reverse video; a change is saved.
  t.Send("4");
  Expect(t, "Current foreground color:");
  EXPECT_TRUE(t.CellAt(8, 35).reverse) << t.Screen();
  EXPECT_FALSE(t.CellAt(11, 38).reverse);
  t.Send(std::string(keys::kRight) + std::string(keys::kDown) + std::string(keys::kUp) + "\r");
  ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); })) << t.Screen();
  EXPECT_EQ(data_.Read("dialmap.dat")[5601], 8);
  t.Send("5");
  Expect(t, "Choose text mode: ");
  BackToMenu(t, "\r");
  t.Send("6");
  Expect(t, kPrompt);
  BackToMenu(t, std::string(10, ' '));
  t.Send("7");
  Expect(t, "Enter area code: ");
  t.Send("818\r");
  Expect(t, "Enter prefix: ");
  t.Send("207\r");
  Expect(t, "Change to [CR skips]: ");
  BackToMenu(t, "\r");
  t.Send("9");
  EXPECT_EQ(t.WaitExit(), 0);
  EXPECT_EQ(ColourParameters(t.Output()), std::vector<std::string>{});

  // Without NO_COLOR (or with it empty) the same start has colours.
  Terminal coloured;
  StartMenu(coloured, {"NO_COLOR="});
  EXPECT_FALSE(ColourParameters(coloured.Output()).empty());
  coloured.Send("9");
  EXPECT_EQ(coloured.WaitExit(), 0);
}

TEST_F(TerminalKindsTest, NoColorBatchRunHasNoColourEither) {
  Terminal t;
  Start(t, {"818-555-1234", "12"}, {"NO_COLOR=yes"});
  Expect(t, kPrompt);
  EXPECT_TRUE(t.CellAt(1, 1).bold);  // the title in the highlight colour
  t.Send(" ");
  EXPECT_EQ(t.WaitExit(), 1);  // 12 is an error line
  EXPECT_EQ(ColourParameters(t.Output()), std::vector<std::string>{});
}

TEST_F(TerminalKindsTest, ClicksChooseMenuLinesAndSwatchesAndTheWheelTurnsPages) {
  Terminal t;
  StartMenu(t);
  EXPECT_EQ(t.MouseMode(), 1);  // press and release reports
  t.Send(Click(3, 5));          // outside the box: nothing
  t.Send(Click(14, 40));        // "6) List DIALMAP cities"
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(25).find(kPrompt) == 27; })) << t.Screen();
  const std::string firstPage = t.Row(1);
  t.Send(Click(10, 10));      // a click at a page stop is no key
  t.Send("\x1b[<65;40;10M");  // the wheel turned down: the next page
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(1) != firstPage; })) << t.Screen();
  BackToMenu(t, std::string(10, ' '));

  t.Send(Click(12, 30));  // "4) Change colors"
  Expect(t, "Current foreground color:");
  t.Send(Click(3, 29));  // the red swatch, for the foreground
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(8).substr(37, 3) == "RED"; })) << t.Screen();
  t.Send(Click(13, 30));  // the highlight's label
  t.Send(Click(3, 41));   // dark grey, for the highlight
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(14).substr(35, 9) == "DARK GREY"; })) << t.Screen();
  EXPECT_EQ(t.CellAt(14, 36).fg, 1);  // selected: the background colour on white
  EXPECT_EQ(t.Row(8).substr(37, 3), "RED");
  t.Send("\r");
  ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); })) << t.Screen();
  const std::string file = data_.Read("dialmap.dat");
  EXPECT_EQ(file[5600], 8);
  EXPECT_EQ(file[5601], 4);
  EXPECT_EQ(file[5602], 1);

  t.Mark();
  t.Send(Click(17, 30));  // "9) Exit to DOS"
  EXPECT_EQ(t.WaitExit(), 0);
  EXPECT_EQ(t.MouseMode(), 0);
  EXPECT_NE(t.OutputSinceMark().find(kMouseOff), std::string::npos);
}

// Mouse reports are on while the program owns the screen, off after each way out.
void ExpectMouseOffAtTheEnd(const Terminal& t) {
  const std::string& out = t.Output();
  EXPECT_EQ(t.MouseMode(), 0);
  const size_t on = out.rfind(kMouseOn), off = out.rfind(kMouseOff);
  ASSERT_NE(on, std::string::npos);
  ASSERT_NE(off, std::string::npos);
  EXPECT_GT(off, on);
}

TEST_F(TerminalKindsTest, TheMouseModeIsSwitchedOffOnEveryWayOut) {
  {
    SCOPED_TRACE("Esc");
    Terminal t;
    StartMenu(t);
    t.Send(keys::kEsc);
    EXPECT_EQ(t.WaitExit(), 0);
    ExpectMouseOffAtTheEnd(t);
  }
  const struct {
    int sig;
    int status;
  } signals[] = {{SIGTERM, 143},
                 {SIGHUP, 129},
                 {SIGINT, 130},
                 {SIGSEGV, 128 + SIGSEGV},
                 {SIGABRT, 128 + SIGABRT}};
  for (const auto& c : signals) {
    SCOPED_TRACE(c.sig);
    Terminal t;
    StartMenu(t);
    t.Signal(c.sig);
    EXPECT_EQ(t.WaitExit(), c.status);
    ExpectMouseOffAtTheEnd(t);
  }
  {
    SCOPED_TRACE("stop and continue");
    Terminal t;
    StartMenu(t);
    t.Signal(SIGTSTP);
    ASSERT_TRUE(t.WaitFor([&] { return !t.AltScreen() && t.Stopped(); }));
    EXPECT_EQ(t.MouseMode(), 0);
    t.Signal(SIGCONT);
    ASSERT_TRUE(t.WaitFor([&] { return t.AltScreen() && MenuShown(t); })) << t.Screen();
    EXPECT_EQ(t.MouseMode(), 1);
    t.Send("9");
    EXPECT_EQ(t.WaitExit(), 0);
    ExpectMouseOffAtTheEnd(t);
  }
  {
    SCOPED_TRACE("Ctrl+C while the notice shows");
    Terminal t(17, 80);
    Start(t, {});
    Expect(t, "this one is 80 x 17.");
    t.Send(keys::kCtrlC);
    EXPECT_EQ(t.WaitExit(), 130);
    ExpectMouseOffAtTheEnd(t);
  }
}

TEST_F(TerminalKindsTest, ABatchRunLeavesTheMouseToTheTerminalAndItsPagesToTheKeys) {
  Terminal t;
  Start(t, {"818"});
  Expect(t, kPrompt);
  EXPECT_EQ(t.MouseMode(), 0);
  const std::string firstPage = t.Row(1);
  // Had the wheel been asked for, its turn would be a key and turn a page
  // of its own: the space turns the first and only one.
  t.Send("\x1b[<65;40;10M ");
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(1) != firstPage && t.Contains(kPrompt); }))
      << t.Screen();
  EXPECT_TRUE(t.Contains(" 255 - ENCINO")) << t.Screen();
  t.Signal(SIGTERM);
  EXPECT_EQ(t.WaitExit(), 128 + SIGTERM);
  EXPECT_EQ(t.Output().find("\x1b[?1000"), std::string::npos);
}

TEST_F(TerminalKindsTest, NoMouseAndDialmapMouseZeroLeaveTheMouseAlone) {
  for (const auto& [args, env] :
       {std::pair<std::vector<std::string>, std::vector<std::string>>{{"--no-mouse"}, {}},
        {{}, {"DIALMAP_MOUSE=0"}}}) {
    Terminal t;
    StartMenu(t, env, args);
    EXPECT_EQ(t.MouseMode(), 0);
    t.Send(keys::kEsc);
    EXPECT_EQ(t.WaitExit(), 0);
    EXPECT_EQ(t.Output().find("\x1b[?1000"), std::string::npos);
  }
}

TEST_F(TerminalKindsTest, TheBottomRightCellIsDrawnWhereWritingItWouldScroll) {
  // ansi wraps at once (am, no xenl): the cell is put in by inserting the one before it.
  Terminal t;
  StartMenu(t, {"TERM=ansi"});
  EXPECT_EQ(t.CharAt(25, 80), 0xB0);
  EXPECT_EQ(t.CharAt(25, 79), 0xB0);
  EXPECT_EQ(t.CharAt(6, 18), 0xC9);  // nothing scrolled
  EXPECT_EQ(t.CharAt(1, 1), 0xB0);
  t.Send("9");
  EXPECT_EQ(t.WaitExit(), 0);
}

TEST_F(TerminalKindsTest, WithoutAnAlternateScreenTheShellGoesOnBelowTheDrawing) {
  // vt100 and the Linux console have no alternate screen: the drawing stays,
  // and the shell's next line must start on a row of its own, not over the
  // last row of the menu or the final prompt.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"555"}, std::vector<std::string>{}}) {
    Terminal t;
    Start(t, args, {"TERM=vt100"});
    ASSERT_TRUE(t.WaitFor([&] { return t.Contains(args.empty() ? kMenuLast : kPrompt); }))
        << t.Screen();
    t.Send(args.empty() ? "9" : " ");
    ASSERT_EQ(t.WaitExit(), 0);
    int row = 0, col = 0;
    t.Cursor(row, col);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(t.Row(row), std::string(80, ' ')) << "row " << row << "\n" << t.Screen();
    EXPECT_TRUE(t.Contains(args.empty() ? kMenuLast : kPrompt)) << t.Screen();  // it stays
  }
}

TEST_F(TerminalKindsTest, WithoutAnAlternateScreenASignalAfterAResizeLeavesTheShellBelow) {
  // Started too small, then grown: the way out must go below the drawing of
  // the new size, also from the handler of a signal that ends the run at once
  // (SIGQUIT) and not only from the orderly way out (SIGTERM).
  for (const int sig : {SIGQUIT, SIGTERM}) {
    SCOPED_TRACE(sig);
    Terminal t(17, 80);
    Start(t, {}, {"TERM=vt100"});
    Expect(t, "this one is 80 x 17.");
    t.Resize(25, 80);
    ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); })) << t.Screen();
    t.Signal(sig);
    ASSERT_EQ(t.WaitExit(), 128 + sig);
    int row = 0, col = 0;
    t.Cursor(row, col);
    EXPECT_EQ(col, 1);
    EXPECT_EQ(t.Row(row), std::string(80, ' ')) << "row " << row << "\n" << t.Screen();
    EXPECT_TRUE(t.Contains(kMenuLast)) << t.Screen();  // it stays
  }
}

TEST_F(TerminalKindsTest, CtrlZAndCtrlCAreKeysThatContinueAPageStop) {
  Terminal t;
  Start(t, {"818"});
  Expect(t, " 254 - ENCINO");
  t.Send("\x1a");  // Ctrl+Z: the next page, not a stop
  Expect(t, " 255 - ENCINO");
  EXPECT_FALSE(t.Stopped());
  t.Send(keys::kCtrlC);
  Expect(t, " 324 - NOT ASSIGNED");
  EXPECT_TRUE(t.Running());
  t.Signal(SIGTERM);
  EXPECT_EQ(t.WaitExit(), 128 + SIGTERM);
}

TEST_F(TerminalKindsTest, EveryKeyPressEndsAPageStopButOnlyCharactersGoIntoAField) {
  // The euro sign and an emoji, which the code page lacks, and Ctrl+Space (NUL).
  const std::vector<std::string> presses = {"\xe2\x82\xac", std::string(1, '\0'),
                                            "\xf0\x9f\x98\x80"};
  Terminal t;
  Start(t, {"818"});
  Expect(t, kPrompt);
  for (const std::string& key : presses) {
    const std::string page = t.Row(1);
    t.Send(key);
    ASSERT_TRUE(t.WaitFor([&] { return t.Row(1) != page && t.Contains(kPrompt); })) << t.Screen();
  }
  t.Signal(SIGTERM);
  EXPECT_EQ(t.WaitExit(), 128 + SIGTERM);

  Terminal menu;
  StartMenu(menu);
  menu.Send("1");
  Expect(menu, "Enter a number: ");
  menu.Send("5" + presses[0] + "5" + presses[1] + presses[2] + "5-1234\r");
  Expect(menu, "555-1234 is assigned to");
  EXPECT_EQ(menu.Row(1).substr(0, 25), "Enter a number: 555-1234 ");
  menu.Send(" ");
  ASSERT_TRUE(menu.WaitFor([&] { return MenuShown(menu); })) << menu.Screen();
  menu.Send("9");
  EXPECT_EQ(menu.WaitExit(), 0);
}

}  // namespace
}  // namespace dm::e2e
