// Start-up after the settings are loaded, the batch run over the command
// words, and the one orderly exit.
#include "shell/startup.h"

#include <cstdio>

#include "data/prefix_file.h"
#include "lookup/area_listing.h"
#include "lookup/city_prefix_listing.h"
#include "lookup/number_lookup.h"
#include "lookup/query_dispatch.h"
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

bool DataFilesPassStartUpCheck() {
  Settings unused;
  std::string failure;
  if (LoadSettings(unused, failure)) return true;
  std::fprintf(stderr, "%s\n", failure.c_str());
  return false;
}

namespace {

// The screen's reports of a command word, as the menu's searches show them;
// each returns the word's status.
struct ScreenReports {
  ExitStatus Number(const std::string& word) { return LookupNumber(word); }
  ExitStatus AreaCode(const std::string& word) { return ListAreaCode(word); }
  ExitStatus City(const std::string& word) {
    std::string city = word;
    return ListCityPrefixes(city);
  }
  ExitStatus Error(const std::string& word, const std::string& text) {
    PrintErrorLine(word, text);
    return ExitStatus::kNotFound;
  }
};

}  // namespace

ExitStatus AnswerWordOnScreen(const std::string& word) {
  return DispatchQuery(word, ScreenReports{});
}

bool IsMenuTail(const std::string& commandTail) { return IsAllSpaces(commandTail); }

ExitStatus BatchRun(const std::string& commandTail) {
  const Settings& s = settings();
  FlowPrint(std::string(kTitle) + "  ", s.highlightColor, s.backgroundColor, kFlowStay);
  FlowPrint(kCreditLine, s.foregroundColor, s.backgroundColor, kFlowNewLine);
  FlowPrint("", s.foregroundColor, s.backgroundColor, kFlowNewLine);

  ExitStatus& status = program().statusSoFar;
  ForEachWord(commandTail,
              [&](const std::string& word) { status = Worse(status, AnswerWordOnScreen(word)); });
  PressAnyKey();
  return status;
}

void ExitProgram() {
  Program& p = program();
  SetTextMode(25);
  ScreenState(0, p.savedCursorCol, p.savedCursorRow);
  console().Shutdown();
}

int RunProgram(const std::string& commandTail) {
  Settings& s = settings();
  // The rows in use are chosen from the stored setting and the terminal's
  // rows, now and again at every wait (a resize); byte 5604 keeps its value.
  program().storedLines = s.screenLines;
  program().rowsRule = SessionRows;
  s.screenLines = static_cast<int16_t>(SessionRows(s.screenLines, console().RowsAvailable()));
  SetTextMode(s.screenLines);
  SetConsoleColors(s.foregroundColor, s.backgroundColor);
  SetBlink(0);
  program().cursorCol = 1;
  program().cursorRow = 1;
  ClearScreen();
  // The menu's normal end is a success whatever its searches found.
  ExitStatus status = ExitStatus::kOk;
  if (IsMenuTail(commandTail)) {
    MainMenu(s.screenLines);
  } else {
    status = BatchRun(commandTail);
  }
  ExitProgram();
  return ExitCode(status);
}

}  // namespace dm
