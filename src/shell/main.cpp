// dialmap: the entry. Saves the user's screen, loads the settings, picks the
// console and runs the interactive menu or the batch of queries.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "data/prefix_file.h"
#include "data/reference_tables.h"
#include "screen/consoles.h"
#include "screen/program_state.h"
#include "screen/screen_state.h"
#include "shell/command_tail.h"
#include "shell/startup.h"

namespace {

constexpr const char* kUsage =
    "Usage: dialmap [QUERY...]\n"
    "A telephone prefix directory for the Los Angeles region.\n"
    "\n"
    "With no query, dialmap opens its menu. Each QUERY is answered in turn:\n"
    "  PPP            a prefix, in all seven area codes\n"
    "  PPP-NNNN       a seven-digit number, in all seven area codes\n"
    "  AAA-PPP        a prefix in one area code\n"
    "  AAA-PPP-NNNN   a ten-digit number\n"
    "  AAA            an area code: every prefix and its city\n"
    "  CITY           a city: its prefixes (write _ for a space: SANTA_MONICA)\n"
    "\n"
    "dialmap reads dialmap.dat and dmcity.dat in the current directory.\n"
    "  --help       show this help\n"
    "  --version    show the version\n";

bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("dialmap %s\n", DIALMAP_VERSION);
    return 0;
  }

  const std::string tail = dm::CommandTail(argc, argv);
  dm::Program& p = dm::program();
  dm::Settings& s = p.settings;

  dm::homeExchange = "VAN NUYS";
  dm::ScreenState(1, p.savedCursorCol, p.savedCursorRow);

  std::string failure;
  if (!dm::LoadSettings(s.highlightColor, s.foregroundColor, s.backgroundColor, s.screenLines,
                        failure)) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    return 1;
  }
  // Only these row counts exist; anything else in the file is used as 25 for
  // the run (the file is not rewritten).
  if (s.screenLines != 25 && s.screenLines != 43 && s.screenLines != 50) s.screenLines = 25;

  const bool interactive = IsBlank(tail);
  const bool onTerminal = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
  std::unique_ptr<dm::Console> console;
  if (onTerminal) {
    std::string error;
    console = dm::OpenTerminalConsole(error);
    if (!console) {
      std::fprintf(stderr, "dialmap: %s\n", error.c_str());
      return 2;
    }
    // A row count the terminal cannot show now is used as 25 for the run.
    if (console->RowsAvailable() < s.screenLines) s.screenLines = 25;
  } else if (interactive) {
    std::fprintf(stderr, "dialmap: the menu needs a terminal; give a query to run without one\n");
    return 2;
  } else {
    console = dm::OpenPlainConsole(STDOUT_FILENO);
  }
  p.console = console.get();
  return dm::RunProgram(tail);
}
