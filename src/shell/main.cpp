// dialmap: the entry. Parses the command line; help and version end there.
// Then the data is found, and the runs that draw no screen branch off in
// this order: a stream of queries (--input, or a standard input that is no
// terminal), a dial plan, a machine format (--format, --find, --cities).
// The rest saves the user's screen, loads the settings, draws the pictures
// of --map, picks the console and runs the menu or the batch of queries.
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "data/data_search.h"
#include "data/prefix_file.h"
#include "data/reference_tables.h"
#include "data/save_copy.h"
#include "screen/exit_status.h"
#include "screen/program_state.h"
#include "screen/screen_state.h"
#include "shell/call_log_run.h"
#include "shell/command_tail.h"
#include "shell/console_choice.h"
#include "shell/dialplan_run.h"
#include "shell/help_text.h"
#include "shell/machine_run.h"
#include "shell/map_run.h"
#include "shell/options.h"
#include "shell/start_directory.h"
#include "shell/startup.h"
#include "shell/stream_run.h"
#include "terminal/consoles.h"

namespace {

using dm::ExitCode;
using dm::ExitStatus;

// Writes `text` on stdout. Output that is lost is trouble, told on stderr;
// a closed pipe is quiet and leaves the run a success.
int WriteStdout(const std::string& text) {
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    if (errno == EPIPE) return ExitCode(ExitStatus::kOk);
    std::fprintf(stderr, "dialmap: cannot write the output: %s\n", std::strerror(errno));
    return ExitCode(ExitStatus::kTrouble);
  }
  return ExitCode(ExitStatus::kOk);
}

// The one line after the start-up message when no directory holds the data.
std::string LookedIn(const std::vector<std::string>& dirs) {
  std::string line = "dialmap: no dialmap.dat in ";
  for (size_t i = 0; i < dirs.size(); i++) {
    if (i > 0) line += ", ";
    line += dirs[i] == "." ? "the current directory" : dirs[i];
  }
  // A directory given alone (--data, $DIALMAP_DATA) is where the copy is
  // wanted, unless something else stands there.
  struct stat st {};
  if (dirs.size() == 1 && stat(dirs[0].c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
    return "dialmap: " + dirs[0] + " is not a directory";
  }
  if (dirs.size() == 1 && dirs[0] != ".") {
    return line + "; 'dialmap-data init " + dirs[0] + "' puts a copy of the sample data there";
  }
  const std::string user = dm::UserDataDirectory(std::getenv);
  return line + "; 'dialmap-data init' puts a copy of the sample data in " +
         (user.empty() ? std::string("$XDG_DATA_HOME/dialmap") : user);
}

// Finds the data and makes its directory the working one: the data files are
// opened there by their bare names, per operation. false after the start-up
// message.
bool EnterDataDirectory(const dm::Options& options) {
  // The directory beside the installed program comes last: where the data
  // is found before it, the program's own path is not asked for.
  std::vector<std::string> dirs = dm::DataDirectories(options.dataDir, std::getenv, "");
  std::optional<std::string> found = dm::FindDataDirectory(dirs);
  if (!found) {
    const std::vector<std::string> all =
        dm::DataDirectories(options.dataDir, std::getenv, dm::InstalledDataDirectory());
    if (all.size() > dirs.size()) found = dm::FindDataDirectory({all.back()});
    dirs = all;
  }
  if (!found) {
    // The message the start-up check gives in the first directory, which
    // lacks dialmap.dat: the city file is looked at first.
    const bool cityThere = access((dirs[0] + "/" + dm::kCityFileName).c_str(), F_OK) == 0;
    std::fprintf(stderr, "%s\n%s\n", cityThere ? dm::kPrefixFileMissing : dm::kCityFileMissing,
                 LookedIn(dirs).c_str());
    return false;
  }
  if (*found == ".") return true;
  // The start-up check would tell only that the city file must be "in the
  // same directory": say which directory the search took.
  if (access((*found + "/" + dm::kCityFileName).c_str(), F_OK) != 0) {
    std::fprintf(stderr,
                 "%s\ndialmap: %s holds dialmap.dat but no dmcity.dat; both are taken from the "
                 "one directory\n",
                 dm::kCityFileMissing, found->c_str());
    return false;
  }
  if (chdir(found->c_str()) != 0) {
    std::fprintf(stderr, "dialmap: %s: %s\n", found->c_str(), std::strerror(errno));
    return false;
  }
  if (auto copy = dm::SaveCopyDirectory(dirs, *found, std::getenv)) dm::CopyBeforeFirstSave(*copy);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // Help, version and the messages before the screen go into a pipe that may
  // be closed (| true): that must show as EPIPE, not end the program with
  // SIGPIPE. The terminal console gets the disposition the program found.
  const auto pipeDisposition = std::signal(SIGPIPE, SIG_IGN);
  dm::Options options;
  std::string error;
  if (!dm::ParseOptions(argc, argv, options, error)) return dm::UsageError(error);
  if (options.help) return WriteStdout(dm::HelpText());
  if (options.version) {
    return WriteStdout("dialmap " DIALMAP_VERSION "\n" DIALMAP_COPYRIGHT "\n" DIALMAP_LICENSE "\n");
  }

  // A machine format, --find and --cities draw no screen: they branch off
  // before it is touched, with their own exit statuses.
  const bool machine = dm::IsMachineRun(options);
  // Queries from --input or a standard input that is no terminal: read
  // against a snapshot of the data, never paged.
  // Its modes, read once: the terminal console gives them back at the end.
  termios stdinModes{};
  const bool stdinIsTerminal = tcgetattr(STDIN_FILENO, &stdinModes) == 0;
  const bool stream = dm::IsStreamRun(options, stdinIsTerminal);
  if (options.dialed && !stream && !options.column) {
    return dm::UsageError(
        "--dialed reads numbers as dialed: give them as query words, with --input FILE or on "
        "standard input");
  }
  // Files named on the command line are read from here, not the data directory.
  if (stream || options.column) dm::KeepStartDirectory();
  if (!EnterDataDirectory(options)) return ExitCode(ExitStatus::kTrouble);
  // A CSV call log, rated row by row.
  if (options.column) return dm::CallLogRun(dm::CallLogRequestOf(options));
  if (stream) return dm::StreamRun(options);

  const std::string tail = dm::CommandTail(options.queries);
  if (options.dialPlan)
    return dm::RunDialPlan(*options.dialPlan, tail, STDOUT_FILENO, options.noHeader);
  if (machine) return dm::MachineRun(options, tail);
  dm::Program& p = dm::program();
  dm::Settings& s = p.settings;

  dm::ScreenState(1, p.savedCursorCol, p.savedCursorRow);

  if (!dm::LoadSettings(s, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return ExitCode(ExitStatus::kTrouble);
  }

  // The pictures go out first, as plain lines left in the scrollback; the
  // query words, if any, are answered after them as before.
  int mapStatus = ExitCode(ExitStatus::kOk);
  if (!options.maps.empty()) {
    mapStatus = dm::RunMaps(options.maps, options.plain, s.highlightColor);
    if (dm::IsMenuTail(tail)) return mapStatus;
  }

  const dm::RunFacts facts = dm::FactsOfRun(dm::IsMenuTail(tail), options.plain, options.noMouse,
                                            stdinIsTerminal, std::getenv);
  const dm::ConsoleChoice choice = dm::ChooseConsole(facts);
  std::unique_ptr<dm::Console> console;
  if (choice.kind == dm::ConsoleChoice::Kind::kRefused) {
    std::fprintf(stderr, "dialmap: %s\n", choice.refusal.c_str());
    return ExitCode(ExitStatus::kTrouble);
  }
  if (choice.kind == dm::ConsoleChoice::Kind::kTerminal) {
    std::signal(SIGPIPE, pipeDisposition);
    dm::TerminalOptions terminal = choice.terminal;
    terminal.inputModes = stdinModes;
    console = dm::OpenTerminalConsole(error, terminal);
    if (!console) {
      // Queries need no screen: say how to have them answered anyway.
      std::fprintf(stderr, "dialmap: %s\n%s", error.c_str(),
                   facts.menu ? "" : "dialmap --plain prints the answers as text.\n");
      return ExitCode(ExitStatus::kTrouble);
    }
  } else {
    console = dm::OpenPlainConsole(STDOUT_FILENO);
  }
  p.console = console.get();

  // The menu or the batch of query words (plain text with --plain or off a
  // terminal). RunProgram picks the session's rows. The status is the worse
  // of the pictures' and the answers'.
  return std::max(dm::RunProgram(tail), mapStatus);
}
