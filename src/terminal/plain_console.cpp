// The console of batch runs whose output is not a terminal: each page the
// program would wait on is written as plain UTF-8 text and every wait is
// answered at once. No escape sequences, no pager prompt, no blocking.
#include "terminal/plain_console.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "screen/exit_status.h"
#include "screen/keys.h"
#include "screen/program_state.h"
#include "terminal/consoles.h"
#include "text/cp437.h"

namespace dm {

WriteOutcome WriteFully(int fd, std::string_view text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EPIPE) {
      return WriteOutcome::kClosed;
    } else {
      const char* why = n < 0 ? std::strerror(errno) : "nothing written";
      std::fprintf(stderr, "dialmap: cannot write the output: %s\n", why);
      return WriteOutcome::kFailed;
    }
  }
  return WriteOutcome::kWritten;
}

void WriteAll(int fd, const std::string& text) {
  switch (WriteFully(fd, text)) {
    case WriteOutcome::kWritten:
      return;
    case WriteOutcome::kClosed:
      EndProgram(program().statusSoFar);
    case WriteOutcome::kFailed:
      EndProgram(ExitStatus::kTrouble);
  }
}

std::string PageConsole::PollKey() {
  TakePage(PageText());
  return std::string(kEnterKey);
}

std::string PageConsole::PageText() {
  return PlainPage(program().video, program().cursorRow, heldBlankRows_);
}

namespace {

// The pages written on a descriptor as they fill. A write into a regular
// file waits for no reader; one into a pipe or onto a terminal may block
// for as long as the reader likes, a wait like any other.
class PlainConsole : public PageConsole {
 public:
  explicit PlainConsole(int fd) : fd_(fd) {
    struct stat st {};
    intoFile_ = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  }
  bool AnswersAtOnce() const override { return intoFile_; }

 private:
  void TakePage(const std::string& text) override { WriteAll(fd_, text); }

  int fd_;
  bool intoFile_ = false;
};

}  // namespace

namespace {

// Code 0, 32 and 255 all show as blank space.
bool IsBlank(uint16_t cell) {
  const uint8_t c = CellChar(cell);
  return c == 0 || c == ' ' || c == 0xFF;
}

// The loops over a whole row have no early way out, so that they run on
// vectors: a page is mostly cleared rows and rows of plain ASCII.

// The row's length without its trailing blanks; a cleared row (one blank
// cell repeated) is found so at once.
int TextEnd(const uint16_t* row) {
  unsigned differ = 0;
  for (int c = 0; c < kColumns; c++) differ |= static_cast<unsigned>(row[c] ^ row[0]);
  if (differ == 0 && IsBlank(row[0])) return 0;
  int end = kColumns;
  while (end > 0 && IsBlank(row[end - 1])) end--;
  return end;
}

// True when every byte of the row is printable ASCII, its own glyph.
bool AllPrintableAscii(const uint16_t* row) {
  int outside = 0;  // negative once a byte lies outside ' ' .. '~'
  for (int c = 0; c < kColumns; c++) {
    const int byte = CellChar(row[c]);
    outside |= (byte - ' ') | ('~' - byte);
  }
  return outside >= 0;
}

// The first `end` glyphs of the row as UTF-8 in `line`; their byte count.
size_t RowText(const uint16_t* row, int end, char* line) {
  if (AllPrintableAscii(row)) {
    for (int c = 0; c < kColumns; c++) line[c] = static_cast<char>(CellChar(row[c]));
    return static_cast<size_t>(end);
  }
  size_t n = 0;
  for (int c = 0; c < end; c++) {
    const uint8_t byte = CellChar(row[c]);
    if (byte >= ' ' && byte < 0x7F) {
      line[n++] = static_cast<char>(byte);
    } else {
      std::string glyph;
      AppendUtf8(glyph, Cp437ToUnicode(byte));
      for (char g : glyph) line[n++] = g;
    }
  }
  return n;
}

}  // namespace

std::string PlainPage(const VideoMemory& video, int cursorRow, int& heldBlankRows) {
  const int rows = video.rows < 1 ? 1 : video.rows > kMaxRows ? kMaxRows : video.rows;
  std::string text;
  text.reserve(static_cast<size_t>(rows) * kColumns);
  int blank = 0;  // blank rows since the last row with text
  for (int r = 1; r < rows; r++) {
    const uint16_t* row = &video.cells[static_cast<size_t>(r - 1) * kColumns];
    const int end = TextEnd(row);
    if (end == 0) {
      blank++;
      continue;
    }
    // Blank rows between two texts are part of the output, also across a page stop.
    text.append(static_cast<size_t>(heldBlankRows + blank), '\n');
    heldBlankRows = 0;
    blank = 0;
    // Every byte three UTF-8 bytes at most, and the line end.
    char line[kColumns * 3 + 1];
    size_t n = RowText(row, end, line);
    line[n++] = '\n';
    text.append(line, n);
  }
  // The blank rows at the page end count only above the flow cursor: its row
  // and those below it are where the next text goes, not rows printed yet.
  const int trailingStart = rows - blank;  // the first of the trailing blank rows
  const int limit = std::min(cursorRow, rows);
  if (limit > trailingStart) heldBlankRows += limit - trailingStart;
  return text;
}

std::unique_ptr<Console> OpenPlainConsole(int fd) {
  // A closed pipe must show up as EPIPE from write, not kill the run.
  std::signal(SIGPIPE, SIG_IGN);
  return std::make_unique<PlainConsole>(fd);
}

}  // namespace dm
