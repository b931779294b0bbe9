// dialmap-data: builds dialmap.dat and dmcity.dat from their text form,
// dumps them back to text, checks a pair of data files, and puts a copy of
// the installed sample data where dialmap finds it.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "data/city_file.h"
#include "data/data_search.h"
#include "data/prefix_file.h"
#include "data_check.h"
#include "data_files.h"
#include "text/option_table.h"
#include "text_form.h"

namespace {

using dm::tool::DataImages;

constexpr const char* kUsage =
    "Usage: dialmap-data build CSVDIR OUTDIR\n"
    "       dialmap-data [--force] dump DATADIR CSVDIR\n"
    "       dialmap-data check DATADIR\n"
    "       dialmap-data init [DIR]\n"
    "\n"
    "build  writes OUTDIR/dialmap.dat and OUTDIR/dmcity.dat from CSVDIR/cities.csv\n"
    "       (number,name), CSVDIR/prefixes.csv (area,prefix,city) and\n"
    "       CSVDIR/settings.csv (highlight,foreground,background,lines).\n"
    "       Nothing is written when any line is wrong.\n"
    "dump   writes the three CSV files of DATADIR's data files into CSVDIR;\n"
    "       building them again gives the same bytes. A CSV file already there\n"
    "       is refused (nothing is written) unless --force is given.\n"
    "check  reports everything in DATADIR's data files that breaks their formats\n"
    "       or the numbering of the cities; a prefix pointing at a blank city\n"
    "       record (not assigned) or at a city of another area code, as the\n"
    "       editor may leave them, is a note.\n"
    "init   copies the installed sample data files into DIR (default\n"
    "       $XDG_DATA_HOME/dialmap, i.e. ~/.local/share/dialmap), where dialmap\n"
    "       finds them; it makes DIR and never writes over a file there.\n"
    "\n"
    "Options: --force (dump only), -h (--help), -V (--version).\n"
    "Environment: XDG_DATA_HOME (when absolute), else HOME: init's default DIR.\n"
    "The files of a set are written in full under temporary names, then renamed\n"
    "into place together: a failure or a signal (SIGINT, SIGTERM...) leaves the old\n"
    "set, and a later run finishes or removes what a killed run left. Only regular\n"
    "files are read: the data files of their formats' sizes, CSV files of at most\n"
    "256 KiB. Each byte of a city name is its code-page glyph in the text.\n"
    "Exit status: 0 done; 1 bad input, a problem found, a file that is there\n"
    "already, or a file or output that could not be written; 2 wrong usage.\n"
    "See dialmap-data(1).\n";

// Writes text on stdout; output that is lost is a failure, told on stderr,
// but for a reader that has gone (a closed pipe), which ends nothing.
int Print(const std::string& text) {
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    if (errno == EPIPE) return 0;
    std::fprintf(stderr, "dialmap-data: cannot write the output: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}

void PrintAll(const std::vector<std::string>& messages) {
  // A badly broken file may break every byte: the first hundred tell enough.
  const size_t shown = messages.size() < 100 ? messages.size() : 100;
  for (size_t i = 0; i < shown; i++) std::fprintf(stderr, "%s\n", messages[i].c_str());
  if (shown < messages.size()) std::fprintf(stderr, "... and %zu more\n", messages.size() - shown);
}

// Things that are sound but worth telling, on standard output; 1 when that is lost.
int PrintNotes(const std::vector<std::string>& notes) {
  std::string text;
  for (const std::string& note : notes) text += "note: " + note + "\n";
  return text.empty() ? 0 : Print(text);
}

// Sees to what stopped runs left in dir, each told in a note.
void Tidy(const std::string& dir) { PrintNotes(dm::tool::TidyLeftovers(dir)); }

int Build(const std::string& csvDir, const std::string& outDir) {
  Tidy(outDir);
  // What a killed run left among the inputs may be a mixed set: it is told.
  PrintNotes(dm::tool::LeftoverNotes(csvDir));
  DataImages images;
  std::vector<std::string> errors;
  std::vector<std::string> notes;
  const bool built = dm::tool::BuildFromText(csvDir, images, errors, &notes);
  const int noted = PrintNotes(notes);
  if (!built) {
    PrintAll(errors);
    std::fprintf(stderr, "dialmap-data: nothing written\n");
    return 1;
  }
  std::string error;
  if (!dm::tool::WriteFilesInto(
          outDir, {{dm::kPrefixFileName, images.prefixFile}, {dm::kCityFileName, images.cityFile}},
          error)) {
    std::fprintf(stderr, "dialmap-data: %s\n", error.c_str());
    return 1;
  }
  return noted;
}

int Dump(const std::string& dataDir, const std::string& csvDir, bool force) {
  Tidy(csvDir);
  PrintNotes(dm::tool::LeftoverNotes(dataDir));
  DataImages images;
  std::string error;
  if (!dm::tool::ReadDataFiles(dataDir, images, error)) {
    std::fprintf(stderr, "dialmap-data: %s\n", error.c_str());
    return 1;
  }
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> errors;
  if (!dm::tool::DumpToText(images, files, errors)) {
    PrintAll(errors);
    std::fprintf(stderr, "dialmap-data: nothing written\n");
    return 1;
  }
  if (!dm::tool::WriteFilesInto(csvDir, files, error, force)) {
    // The hint is for a file that is there, not for every failure.
    const bool there = error.ends_with(": is there already; nothing written");
    std::fprintf(stderr, "dialmap-data: %s%s\n", error.c_str(),
                 there && !force ? " (--force writes over it)" : "");
    return 1;
  }
  return 0;
}

int Check(const std::string& dataDir) {
  DataImages images;
  std::string error;
  if (!dm::tool::ReadDataFiles(dataDir, images, error)) {
    std::fprintf(stderr, "dialmap-data: %s\n", error.c_str());
    return 1;
  }
  std::vector<std::string> notes = dm::tool::LeftoverNotes(dataDir);
  size_t assigned = 0;
  std::vector<std::string> problems = dm::tool::CheckImages(images, &notes, &assigned);
  if (PrintNotes(notes) != 0) return 1;
  if (!problems.empty()) {
    PrintAll(problems);
    std::fprintf(stderr, "dialmap-data: %zu problem%s in %s\n", problems.size(),
                 problems.size() == 1 ? "" : "s", dataDir.c_str());
    return 1;
  }
  return Print(dataDir + ": sound, " +
               std::to_string(images.cityFile.size() / dm::kCityRecordSize) + " city records, " +
               std::to_string(assigned) + " prefixes assigned\n");
}

int Init(std::string dir) {
  if (dir.empty()) dir = dm::UserDataDirectory(std::getenv);
  if (dir.empty()) {
    std::fprintf(stderr, "dialmap-data: neither XDG_DATA_HOME nor HOME is set: give DIR\n");
    return 1;
  }
  // An installation into ~/.local puts the sample where the user's copy goes.
  const std::string installed = dm::InstalledDataDirectory();
  std::error_code same;
  if (std::filesystem::equivalent(dir, installed, same)) {
    return Print(dir + " holds the installed sample data itself, where dialmap finds it; nothing " +
                 "to copy\n");
  }
  Tidy(dir);
  DataImages images;
  std::string error;
  if (!dm::tool::ReadDataFiles(installed, images, error)) {
    std::fprintf(stderr, "dialmap-data: the installed sample data: %s\n", error.c_str());
    return 1;
  }
  std::vector<std::pair<std::string, std::string>> files = {
      {dm::kPrefixFileName, images.prefixFile}, {dm::kCityFileName, images.cityFile}};
  // An init stopped between its two files (as earlier versions could be)
  // left one of them: when it is the sample's own, the other joins it.
  std::vector<bool> there;
  for (const auto& [name, bytes] : files) {
    std::error_code ec;
    there.push_back(std::filesystem::symlink_status(dir + "/" + name, ec).type() !=
                    std::filesystem::file_type::not_found);
  }
  if (there[0] != there[1]) {
    const auto& [name, bytes] = files[there[0] ? 0 : 1];
    std::string present;
    std::string unread;
    if (dm::tool::ReadWholeFile(dir + "/" + name, bytes.size(), present, unread) &&
        present == bytes) {
      PrintNotes({dir + "/" + name + " is the sample's own, left by an init that was stopped; " +
                  "the other file is copied beside it"});
      files.erase(files.begin() + (there[0] ? 0 : 1));
    }
  }
  if (!dm::tool::WriteFilesInto(dir, files, error, false)) {
    std::fprintf(stderr, "dialmap-data: %s\n", error.c_str());
    return 1;
  }
  return Print("dialmap.dat and dmcity.dat copied into " + dir + "\n");
}

int Usage(const std::string& reason) {
  std::fprintf(stderr, "dialmap-data: %s\nTry 'dialmap-data --help'.\n", reason.c_str());
  return 2;
}

// The command line: the options, then the command and its arguments.
struct ToolOptions {
  bool help = false;
  bool version = false;
  bool force = false;
};

// Every option of the tool, for the same parser as dialmap's. A new one
// comes here and into the usage text.
constexpr dm::OptionEntry<ToolOptions> kOptions[] = {
    {"help", 'h', &ToolOptions::help, nullptr},
    {"version", 'V', &ToolOptions::version, nullptr},
    {"force", '\0', &ToolOptions::force, nullptr},
};

// Every command, with how many arguments it takes and what they are.
struct Command {
  const char* name;
  size_t fewest, most;
  const char* arguments;
};
constexpr Command kCommands[] = {
    {"build", 2, 2, "CSVDIR and OUTDIR"},
    {"dump", 2, 2, "DATADIR and CSVDIR"},
    {"check", 1, 1, "DATADIR"},
    {"init", 0, 1, "at most DIR"},
};

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe must show up as EPIPE from a write, not end the run by signal.
  std::signal(SIGPIPE, SIG_IGN);
  ToolOptions options;
  std::vector<std::string> words;
  std::string error;
  if (!dm::ParseOptionTable<ToolOptions>(argc, argv, kOptions, options, words, error)) {
    return Usage(error);
  }
  if (options.help) return Print(kUsage);
  if (options.version) {
    return Print("dialmap-data " DIALMAP_VERSION "\n" DIALMAP_COPYRIGHT "\n" DIALMAP_LICENSE "\n");
  }
  if (words.empty()) return Usage("no command (build, dump, check or init)");
  const std::string& command = words[0];
  const Command* known = nullptr;
  for (const Command& c : kCommands) {
    if (command == c.name) known = &c;
  }
  if (known == nullptr) return Usage("unknown command '" + command + "'");
  const size_t given = words.size() - 1;
  if (given < known->fewest || given > known->most) {
    return Usage(command + " takes " + known->arguments);
  }
  if (options.force && command != "dump") return Usage("--force goes with dump only");
  if (command == "build") return Build(words[1], words[2]);
  if (command == "dump") return Dump(words[1], words[2], options.force);
  if (command == "check") return Check(words[1]);
  return Init(given == 1 ? words[1] : "");
}
