// The error line of the reports, the messages for a data file that cannot be
// opened, and the echo of user text that may be longer than a row.
#include "lookup/report_errors.h"

#include <algorithm>

#include "data/file_errors.h"
#include "screen/flow_printer.h"
#include "screen/program_state.h"
#include "screen/video_memory.h"

namespace dm {

void PrintEcho(const std::string& text, int fg, int mode) {
  const int bg = settings().backgroundColor;
  const int lines = std::clamp<int>(settings().screenLines, 1, kMaxRows);
  const int stopRow = lines - 1;
  // One text is one FlowPrint call, with one page check after it: an echo
  // that ends on row stopRow stops the page there, its tail on that row. Only
  // a typed word that would run on past the end of that row is cut there, so
  // that the page is full when it stops and nothing runs past unseen; the rest
  // goes on at the top of the next page.
  size_t pos = 0;
  while (true) {
    const int row = std::clamp<int>(program().cursorRow, 1, lines);
    const int col = std::clamp<int>(program().cursorCol, 1, kColumns);
    const size_t room = static_cast<size_t>((stopRow - row + 1) * kColumns - (col - 1));
    if (row >= stopRow || text.size() - pos <= room) break;
    FlowPrint(text.substr(pos, room), fg, bg, kFlowStay);
    pos += room;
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
