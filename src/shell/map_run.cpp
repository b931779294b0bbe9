// The --map run mode: pictures written straight to the output as lines.
#include "shell/map_run.h"

#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "lookup/area_map.h"
#include "lookup/map_picture.h"
#include "screen/exit_status.h"
#include "screen/program_state.h"
#include "shell/command_tail.h"
#include "terminal/colour_lines.h"
#include "terminal/plain_console.h"
#include "text/cp437.h"
#include "text/tokenizer.h"

namespace dm {
namespace {

// The error line of the reports in the picture's form: in colour the subject
// and " - ERROR: " in the highlight colour, the message in the default one.
std::string ErrorLine(const MapFailure& failure, MapForm form, int highlightColor) {
  const std::string head = failure.subject + " - ERROR: ";
  if (form == MapForm::kPlain) return Cp437ToUtf8(head + failure.message) + "\n";
  MapRow row;
  for (char c : head) row.push_back({static_cast<uint8_t>(c), MapInk::kOwn, MapInk::kDefault});
  for (char c : failure.message) row.push_back({static_cast<uint8_t>(c)});
  return EncodeColourLine(ColourCellsOf(row, highlightColor)) + "\n";
}

std::string Picture(const MapPicture& picture, MapForm form, int highlightColor) {
  std::string text;
  if (form == MapForm::kPlain) {
    for (const std::string& line : PlainMapLines(picture)) text += Cp437ToUtf8(line) + "\n";
  } else {
    for (const MapRow& row : ColourMapRows(picture)) {
      text += EncodeColourLine(ColourCellsOf(row, highlightColor)) + "\n";
    }
  }
  return text;
}

}  // namespace

MapForm ChooseMapForm(bool plainAsked, bool stdoutIsTerminal, const char* noColor, const char* term,
                      bool utf8Locale) {
  const bool noColorSet = noColor != nullptr && noColor[0] != '\0';
  const bool colourTerm = term != nullptr && term[0] != '\0' && std::strcmp(term, "dumb") != 0;
  if (plainAsked || !stdoutIsTerminal || noColorSet || !colourTerm || !utf8Locale) {
    return MapForm::kPlain;
  }
  // The picture is sent in ANSI SGR form, grey and the bright half included:
  // only where the terminal's own description says that is what it takes.
  return TakesAnsiColourLines(term) ? MapForm::kColour : MapForm::kPlain;
}

std::string MapWord(const std::string& argument) {
  return UnderscoresAsSpaces(CommandTail({argument}));
}

std::string DrawMaps(const std::vector<std::string>& words, MapForm form, int highlightColor,
                     ExitStatus& status) {
  status = ExitStatus::kOk;
  std::string text;
  for (const std::string& word : words) {
    MapPicture picture;
    MapFailure failure;
    QueryStatus query;
    if (MapOfWord(word, picture, failure, &query)) {
      text += Picture(picture, form, highlightColor);
    } else {
      text += ErrorLine(failure, form, highlightColor);
    }
    status = Worse(status, query.Status());
    text += "\n";
  }
  return text;
}

int RunMaps(const std::vector<std::string>& arguments, bool plainAsked, int highlightColor) {
  const bool stdoutIsTerminal = isatty(STDOUT_FILENO) != 0;
  // Into a pipe or a file, or with --plain, the picture is plain whatever the
  // locale says: it is loaded (some 80 system calls) only where it can matter.
  bool utf8 = false;
  if (stdoutIsTerminal && !plainAsked) {
    std::setlocale(LC_CTYPE, "");  // the codeset is all it asks
    utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  }
  const MapForm form = ChooseMapForm(plainAsked, stdoutIsTerminal, std::getenv("NO_COLOR"),
                                     std::getenv("TERM"), utf8);
  std::vector<std::string> words;
  for (const std::string& argument : arguments) words.push_back(MapWord(argument));
  ExitStatus status = ExitStatus::kOk;
  const std::string text = DrawMaps(words, form, highlightColor, status);
  // A closed pipe must show up as EPIPE from write, not kill the run; it
  // ends the run with the pictures' status.
  std::signal(SIGPIPE, SIG_IGN);
  program().statusSoFar = Worse(program().statusSoFar, status);
  WriteAll(STDOUT_FILENO, text);
  return ExitCode(status);
}

}  // namespace dm
