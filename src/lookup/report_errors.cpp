// The error line of the reports, the messages for a data file that cannot be
// opened, and the echo of user text that may be longer than a row.
#include "lookup/report_errors.h"

#include "data/file_errors.h"
#include "screen/flow_printer.h"
#include "screen/program_state.h"
#include "screen/video_memory.h"

namespace dm {

void PrintEcho(const std::string& text, int fg, int mode) {
  const int bg = settings().backgroundColor;
  // A typed word has no length limit; in row-sized pieces the pager still
  // stops on its row instead of the text carrying the cursor past it.
  size_t pos = 0;
  while (text.size() - pos > static_cast<size_t>(kColumns)) {
    FlowPrint(text.substr(pos, kColumns), fg, bg, kFlowStay);
    pos += kColumns;
  }
  FlowPrint(text.substr(pos), fg, bg, mode);
}

void PrintErrorLine(const std::string& subject, const std::string& message) {
  const Settings& s = settings();
  PrintEcho(subject + " - ERROR: ", s.highlightColor, kFlowStay);
  FlowPrint(message, s.foregroundColor, s.backgroundColor, kFlowNewLine);
  FlowPrint("", s.foregroundColor, s.backgroundColor, kFlowNewLine);
}

std::string OpenFailureText(const std::string& fileName, int16_t errorCode) {
  return "Can't read " + fileName + " (" + FileErrorWords(errorCode, FailureWording::kReport) + ")";
}

}  // namespace dm
