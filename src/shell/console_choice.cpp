// The facts of a run and the console choice: refusals first, then plain
// text, then the terminal.
#include "shell/console_choice.h"

#include <unistd.h>

#include <cstring>

namespace dm {

RunFacts FactsOfRun(bool menu, bool plainAsked, bool noMouseAsked, bool stdinIsTerminal,
                    const EnvReader& getEnv) {
  RunFacts facts;
  facts.menu = menu;
  facts.plainAsked = plainAsked;
  facts.noMouseAsked = noMouseAsked;
  facts.onTerminal = stdinIsTerminal && isatty(STDOUT_FILENO);
  // Only a terminal's type is looked up: off a terminal the answers are plain.
  facts.drawsScreens = !facts.onTerminal || TerminalDrawsScreens();
  const char* term = getEnv("TERM");
  facts.terminalType = term != nullptr ? term : "";
  facts.noColor = getEnv("NO_COLOR");
  facts.mouseSetting = getEnv("DIALMAP_MOUSE");
  return facts;
}

ConsoleChoice ChooseConsole(const RunFacts& facts) {
  ConsoleChoice choice;
  using Kind = ConsoleChoice::Kind;
  if (facts.menu) {
    if (!facts.onTerminal) {
      choice.kind = Kind::kRefused;
      choice.refusal = "the menu needs a terminal; give a query to run without one";
      return choice;
    }
    if (facts.plainAsked) {
      choice.kind = Kind::kRefused;
      choice.refusal = "--plain answers queries as text; give a query, or leave --plain out";
      return choice;
    }
    if (facts.terminalType.empty()) {
      choice.kind = Kind::kRefused;
      choice.refusal =
          "TERM is not set, so the terminal type is unknown; the menu needs it set to your "
          "terminal's type (a query is answered as text)";
      return choice;
    }
    if (!facts.drawsScreens) {
      choice.kind = Kind::kRefused;
      choice.refusal = "the terminal type \"" + facts.terminalType +
                       "\" cannot move the cursor or clear the screen; the menu needs one "
                       "that can (a query is answered as text)";
      return choice;
    }
  } else if (!facts.onTerminal || facts.plainAsked || !facts.drawsScreens ||
             facts.terminalType.empty()) {
    // A query needs no cursor control: with TERM unset or empty it is
    // answered as on a dumb terminal.
    choice.kind = Kind::kPlain;
    return choice;
  }
  choice.kind = Kind::kTerminal;
  choice.terminal.batch = !facts.menu;
  choice.terminal.monochrome = facts.noColor != nullptr && *facts.noColor != '\0';
  // The mouse only for the menu: a batch run has nothing to click, and its
  // answers stay selectable with the mouse as any terminal text is.
  choice.terminal.mouse =
      facts.menu && !facts.noMouseAsked &&
      !(facts.mouseSetting != nullptr && std::strcmp(facts.mouseSetting, "0") == 0);
  return choice;
}

}  // namespace dm
