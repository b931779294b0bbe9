// Start-up after the settings are loaded, the batch run over the command
// words, and the one orderly exit.
#include "shell/startup.h"

#include "data/prefix_file.h"
#include "lookup/area_listing.h"
#include "lookup/city_prefix_listing.h"
#include "lookup/query_dispatch.h"
#include "lookup/number_lookup.h"
#include "lookup/report_errors.h"
#include "screen/cell_writer.h"
#include "screen/exit_status.h"
#include "screen/flow_printer.h"
#include "screen/program_state.h"
#include "screen/screen_state.h"
#include "shell/main_menu.h"
#include "shell/session_rows.h"
#include "shell/title.h"
#include "text/strip.h"
#include "text/tokenizer.h"

namespace dm {
namespace {

// The screen's reports of a command word, as the menu's searches show them.
struct ScreenReports {
  void Number(const std::string& word) { LookupNumber(word); }
  void AreaCode(const std::string& word) { ListAreaCode(word); }
  void City(const std::string& word) {
    std::string city = word;
    ListCityPrefixes(city);
  }
  void Error(const std::string& word, const std::string& text) { PrintErrorLine(word, text); }
};

void AnswerWord(const std::string& word) { DispatchQuery(word, ScreenReports{}); }

}  // namespace

bool IsMenuTail(const std::string& commandTail) { return IsAllSpaces(commandTail); }

void BatchRun(const std::string& commandTail) {
  const Settings& s = settings();
  FlowPrint(std::string(kTitle) + "  ", s.highlightColor, s.backgroundColor, kFlowStay);
  FlowPrint(kCreditLine, s.foregroundColor, s.backgroundColor, kFlowNewLine);
  FlowPrint("", s.foregroundColor, s.backgroundColor, kFlowNewLine);

  ForEachWord(commandTail, AnswerWord);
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
  // The rows are chosen once, for the session; byte 5604 keeps its value.
  s.screenLines = static_cast<int16_t>(SessionRows(s.screenLines, console().RowsAvailable()));
  SetTextMode(s.screenLines);
  SetConsoleColors(s.foregroundColor, s.backgroundColor);
  SetBlink(0);
  program().cursorCol = 1;
  program().cursorRow = 1;
  ClearScreen();
  if (IsMenuTail(commandTail)) {
    MainMenu(s.screenLines);
  } else {
    BatchRun(commandTail);
  }
  ExitProgram();
  return ExitCode(ExitStatus::kOk);
}

}  // namespace dm
