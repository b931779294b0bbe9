// The text-mode selection: offers 25, 43 and 50 rows, tests the display for
// the larger two, and records a valid choice in screenLines, storedLines and
// byte 5604 of the prefix file. The menu switches the screen when it draws
// itself again.
#include "maint/text_mode.h"

#include "data/file_names.h"
#include "data/prefix_file.h"
#include "lookup/report_errors.h"
#include "maint/file_failure.h"
#include "maint/prefix_write.h"
#include "screen/cell_writer.h"
#include "screen/flow_printer.h"
#include "screen/line_input.h"
#include "screen/program_state.h"
#include "text/strip.h"

namespace dm {
namespace {

void PrintLine(const std::string& text, int fg, int mode = kFlowNewLine) {
  FlowPrint(text, fg, settings().backgroundColor, mode);
}

// A message in the highlight colour after an empty line, then the key prompt.
void Refuse(const std::string& message) {
  PrintLine("", settings().foregroundColor);
  PrintLine(message, settings().highlightColor);
  PressAnyKey();
}

}  // namespace

void ChooseTextMode(Settings& settings) {
  const int fg = settings.foregroundColor;
  PrintLine("", fg);
  PrintLine("1) 25 Lines", fg);
  PrintLine("2) 43 Lines (EGA needed)", fg);
  PrintLine("3) 50 Lines (VGA needed)", fg);
  PrintLine("", fg);

  const std::string answer = WithoutOuterSpaces(LineInput("Choose text mode: "));

  int16_t rows = 0;
  if (answer.empty()) return;
  if (answer == "1") {
    rows = 25;
  } else if (answer == "2") {
    if (HasEGA() == 0) {
      Refuse("EGA Video Card not installed!");
      return;
    }
    rows = 43;
  } else if (answer == "3") {
    if (HasVGA() == 0) {
      Refuse("VGA Video Card not installed!");
      return;
    }
    rows = 50;
  } else {
    PrintLine("", fg);
    PrintEcho(answer, settings.highlightColor, kFlowStay);
    PrintLine(" is not a valid choice!", fg);
    PressAnyKey();
    return;
  }

  // The byte is written before the row count changes, so that a failure is
  // told on the screen as it is now; the new count is in force either way.
  const int16_t error = WritePrefixBytes(kLinesPosition, std::string(1, static_cast<char>(rows)));
  if (error != 0) {
    PrintLine("", fg);
    PrintErrorLine(kPrefixFileTitle, SaveFailureText(error));
    PressAnyKey();
  }
  settings.screenLines = rows;
  program().storedLines = rows;
}

}  // namespace dm
