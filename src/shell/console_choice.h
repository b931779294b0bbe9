// Which console a run gets: the full-screen terminal console, plain text, or
// none (the menu where it cannot run). Decided once at start from the
// options, the environment and what the terminal is.
#pragma once

#include <functional>
#include <string>

#include "terminal/consoles.h"

namespace dm {

struct ConsoleChoice {
  enum class Kind { kTerminal, kPlain, kRefused };
  Kind kind = Kind::kTerminal;
  TerminalOptions terminal;  // for kTerminal
  std::string refusal;       // for kRefused: the message, without "dialmap: "
};

// What the run is and what it runs on.
struct RunFacts {
  bool menu = false;                   // no query: the interactive menu
  bool plainAsked = false;             // --plain
  bool noMouseAsked = false;           // --no-mouse
  bool onTerminal = false;             // stdin and stdout are terminals
  bool drawsScreens = true;            // the terminal type can address the cursor and clear
  std::string terminalType;            // TERM, for the refusal
  const char* noColor = nullptr;       // $NO_COLOR, or null when unset
  const char* mouseSetting = nullptr;  // $DIALMAP_MOUSE, or null when unset
};

// The environment as getenv reads it (a table in tests).
using EnvReader = std::function<const char*(const char*)>;

// The facts of this run, the only place that reads what the console choice
// depends on outside the command line: TERM, NO_COLOR and DIALMAP_MOUSE
// through getEnv, whether standard output is a terminal (standard input's
// answer the caller has already), and on a terminal whether its type draws
// screens.
RunFacts FactsOfRun(bool menu, bool plainAsked, bool noMouseAsked, bool stdinIsTerminal,
                    const EnvReader& getEnv);

// The console for `facts`. A batch run gets plain text off a terminal, with
// --plain, or on a type that cannot draw screens; the menu is refused there.
// NO_COLOR set and not empty draws without colour. The mouse is asked for
// only by the menu, and not with --no-mouse or DIALMAP_MOUSE=0.
ConsoleChoice ChooseConsole(const RunFacts& facts);

}  // namespace dm
