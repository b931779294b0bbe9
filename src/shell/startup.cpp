// Start-up after the settings are loaded, the batch run over the command
// words, and the one orderly exit.
#include "shell/startup.h"

#include "data/prefix_file.h"
#include "lookup/area_listing.h"
#include "lookup/city_prefix_listing.h"
#include "lookup/classify.h"
#include "lookup/number_lookup.h"
#include "screen/cell_writer.h"
#include "screen/flow_printer.h"
#include "screen/program_state.h"
#include "screen/screen_state.h"
#include "shell/main_menu.h"
#include "shell/tokenizer.h"

namespace dm {
namespace {

bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// The text after the first `count` words of a squeezed, trimmed text.
std::string AfterWords(const std::string& squeezed, int count) {
  size_t pos = 0;
  for (int i = 0; i < count; i++) {
    pos = squeezed.find(' ', pos);
    if (pos == std::string::npos) return "";
    pos++;
  }
  return squeezed.substr(pos);
}

void AnswerWord(const std::string& word) {
  const Settings& s = settings();
  std::string result = ClassifyQuery(word);
  switch (TextToInt(result)) {
    case 1:
    case 2:
    case 3:
    case 4:
      LookupNumber(word);
      break;
    case 5:
      ListAreaCode(word);
      break;
    case 6: {
      std::string city = word;
      ListCityPrefixes(city);
      break;
    }
    default:
      FlowPrint(word + " - ERROR: ", s.highlightColor, s.backgroundColor, 2);
      FlowPrint(result, s.foregroundColor, s.backgroundColor, 1);
      FlowPrint("", s.foregroundColor, s.backgroundColor, 1);
      break;
  }
}

}  // namespace

void BatchRun(const std::string& commandTail) {
  const Settings& s = settings();
  FlowPrint(std::string(kTitle) + "  ", s.highlightColor, s.backgroundColor, 2);
  FlowPrint(kCreditLine, s.foregroundColor, s.backgroundColor, 1);
  FlowPrint("", s.foregroundColor, s.backgroundColor, 1);

  // The word array holds 200 words; a longer tail is answered in further runs
  // of 200 so that no word goes unanswered.
  std::string rest = commandTail;
  WordList words;
  while (true) {
    int total = ParseCommandLine(rest, words);
    for (int i = 0; i < kMaxWords && !words[i].empty(); i++) AnswerWord(words[i]);
    if (total <= kMaxWords) break;
    rest = AfterWords(rest, kMaxWords);
  }
  PressAnyKey();
}

void ExitProgram() {
  Program& p = program();
  SetTextMode(25);
  ScreenState(0, p.savedCursorCol, p.savedCursorRow);
  console().Shutdown();
}

int RunProgram(const std::string& commandTail) {
  Settings& s = settings();
  SetTextMode(s.screenLines);
  SetConsoleColors(s.foregroundColor, s.backgroundColor);
  SetBlink(0);
  program().cursorCol = 1;
  program().cursorRow = 1;
  ClearScreen();
  if (IsBlank(commandTail)) {
    MainMenu(s.screenLines);
  } else {
    BatchRun(commandTail);
  }
  ExitProgram();
  return 0;
}

}  // namespace dm
