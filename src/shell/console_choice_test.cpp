/*
 * Checks which console a run gets, mostly from facts built by hand, so that neither a terminal nor
 * the real environment decides the result. Two starting sets of facts, a batch run and a menu run
 * on a capable terminal, are copied, changed and passed to ChooseConsole, whose kind, refusal text
 * or terminal options are then compared. The last test covers the step before that choice: it
 * calls FactsOfRun with a table in place of the environment and looks at the facts themselves.
 */
#include "shell/console_choice.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace dm {
namespace {

using Kind = ConsoleChoice::Kind;

// Both fields have to be set: their defaults, false and empty, would each turn a batch run to
// plain text on their own.
RunFacts Batch() {
  RunFacts f;
  f.onTerminal = true;
  f.terminalType = "xterm";
  return f;
}

// Differs from Batch() in the menu flag alone, so the same change to both shows plain text for the
// one and a refusal for the other.
RunFacts Menu() {
  RunFacts f = Batch();
  f.menu = true;
  return f;
}

TEST(ConsoleChoiceTest, PlainTextOffATerminalWithPlainOrOnADumbOne) {
  struct Case {
    const char* name;
    RunFacts facts;
    Kind kind;
  };
  RunFacts piped = Batch(), plain = Batch(), dumb = Batch(), menuPiped = Menu(), menuPlain = Menu(),
           menuDumb = Menu();
  piped.onTerminal = menuPiped.onTerminal = false;
  plain.plainAsked = menuPlain.plainAsked = true;
  dumb.drawsScreens = menuDumb.drawsScreens = false;
  RunFacts noTerm = Batch(), menuNoTerm = Menu();
  // drawsScreens stays true here, so the empty type alone has to bring about the answer.
  noTerm.terminalType = menuNoTerm.terminalType = "";  // TERM unset or empty
  const std::vector<Case> cases = {
      {"batch on a terminal", Batch(), Kind::kTerminal},
      {"menu on a terminal", Menu(), Kind::kTerminal},
      {"batch piped", piped, Kind::kPlain},
      {"batch with --plain", plain, Kind::kPlain},
      {"batch on a dumb terminal", dumb, Kind::kPlain},
      {"menu piped", menuPiped, Kind::kRefused},
      {"menu with --plain", menuPlain, Kind::kRefused},
      {"menu on a dumb terminal", menuDumb, Kind::kRefused},
      {"batch without TERM", noTerm, Kind::kPlain},
      {"menu without TERM", menuNoTerm, Kind::kRefused},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseConsole(c.facts).kind, c.kind) << c.name;
}

TEST(ConsoleChoiceTest, TheRefusalNamesWhatIsMissing) {
  RunFacts dumb = Menu();
  dumb.drawsScreens = false;
  // The type must not be empty, since that is refused earlier with the TERM message.
  dumb.terminalType = "dumb";
  EXPECT_NE(ChooseConsole(dumb).refusal.find("\"dumb\" cannot move the cursor"), std::string::npos);
  RunFacts noTerm = Menu();
  noTerm.terminalType = "";
  // rfind from position 0 can match only at the start, so this asks for a message that begins with
  // the text.
  EXPECT_EQ(ChooseConsole(noTerm).refusal.rfind("TERM is not set", 0), 0u);
  RunFacts piped = Menu();
  piped.onTerminal = false;
  EXPECT_EQ(ChooseConsole(piped).refusal,
            "the menu needs a terminal; give a query to run without one");
}

TEST(ConsoleChoiceTest, NoColorAndTheMouseSettings) {
  struct Case {
    const char* noColor;
    const char* mouse;
    bool noMouseAsked;
    bool monochrome, mouseOn;
  };
  // Any text in NO_COLOR but the empty one drops colour, even "no". Only exactly "0" turns the
  // mouse off, so "" and "00" leave it on, and --no-mouse wins over a setting of "1".
  const Case cases[] = {
      {nullptr, nullptr, false, false, true}, {"", nullptr, false, false, true},
      {"1", nullptr, false, true, true},      {"no", nullptr, false, true, true},
      {nullptr, "0", false, false, false},    {nullptr, "1", false, false, true},
      {nullptr, "", false, false, true},      {nullptr, "00", false, false, true},
      {nullptr, nullptr, true, false, false}, {nullptr, "1", true, false, false},
  };
  for (const Case& c : cases) {
    RunFacts f = Menu();
    f.noColor = c.noColor;
    f.mouseSetting = c.mouse;
    f.noMouseAsked = c.noMouseAsked;
    const ConsoleChoice choice = ChooseConsole(f);
    EXPECT_EQ(choice.terminal.monochrome, c.monochrome) << (c.noColor ? c.noColor : "unset");
    EXPECT_EQ(choice.terminal.mouse, c.mouseOn) << (c.mouse ? c.mouse : "unset");
    EXPECT_FALSE(choice.terminal.batch);
  }
  EXPECT_TRUE(ChooseConsole(Batch()).terminal.batch);
}

TEST(ConsoleChoiceTest, ABatchRunLeavesTheMouseToTheTerminal) {
  // Its answers are selected with the mouse as any text; its page stops take keys.
  RunFacts f = Batch();
  f.mouseSetting = "1";
  // The kind is compared too, because the mouse option is worked out only on the way to a terminal
  // console.
  const ConsoleChoice choice = ChooseConsole(f);
  EXPECT_EQ(choice.kind, ConsoleChoice::Kind::kTerminal);
  EXPECT_FALSE(choice.terminal.mouse);
}

// The environment reaches the choice only through FactsOfRun, each variable
// by its own name; the tests run without a terminal.
TEST(ConsoleChoiceTest, TheFactsOfARunComeFromTheOptionsAndTheEnvironment) {
  const std::map<std::string, const char*> env = {
      {"TERM", "vt100"}, {"NO_COLOR", "1"}, {"DIALMAP_MOUSE", "0"}};
  // FactsOfRun keeps the pointers for NO_COLOR and DIALMAP_MOUSE, not copies; these point to
  // string literals and so outlive the facts.
  const auto getEnv = [&](const char* name) -> const char* {
    const auto it = env.find(name);
    return it == env.end() ? nullptr : it->second;
  };
  // With standard input given as no terminal, isatty is not reached, so the result is the same
  // wherever the test's output goes.
  const RunFacts f = FactsOfRun(true, false, true, false, getEnv);
  EXPECT_TRUE(f.menu);
  EXPECT_FALSE(f.plainAsked);
  EXPECT_TRUE(f.noMouseAsked);
  EXPECT_EQ(f.terminalType, "vt100");
  EXPECT_STREQ(f.noColor, "1");
  EXPECT_STREQ(f.mouseSetting, "0");
  EXPECT_FALSE(f.onTerminal);
  EXPECT_TRUE(f.drawsScreens);  // no type is looked up off a terminal

  // An unset TERM becomes an empty string, while the other two stay null and so can be told from
  // set but empty.
  const RunFacts bare = FactsOfRun(false, true, false, true, [](const char*) { return nullptr; });
  EXPECT_FALSE(bare.menu);
  EXPECT_TRUE(bare.plainAsked);
  EXPECT_EQ(bare.terminalType, "");
  EXPECT_EQ(bare.noColor, nullptr);
  EXPECT_EQ(bare.mouseSetting, nullptr);
}

}  // namespace
}  // namespace dm
