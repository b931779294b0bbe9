// The terminal console's drawing half: taking the terminal and giving it
// back, its size, the too-small notice, and the frames, each sent in one
// write together with the enter sequence when that is due.
#include "terminal/terminal_console.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "terminal/consoles.h"
#include "terminal/terminal_console_signals.h"

namespace dm {
namespace {

constexpr int kDefaultEscDelayMs = 40;

int EscDelayFromEnvironment() {
  const char* text = std::getenv("ESCDELAY");
  if (text && *text) {
    char* end = nullptr;
    long ms = std::strtol(text, &end, 10);
    if (*end == '\0' && ms >= 0 && ms <= 10000) return static_cast<int>(ms);
  }
  return kDefaultEscDelayMs;
}

// How long the way out waits for a terminal that takes no output: it must
// end even then.
constexpr int kLeavePatienceMs = 1000;

// The modes the console runs in: bytes as they come (Ctrl+C is key 3, Ctrl+S
// and Ctrl+Z too), no echo, CR not turned into LF, LF not into CR LF.
termios RawModeOf(termios t) {
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | BRKINT | PARMRK | ICRNL | INLCR | IGNCR);
  t.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON | ISIG | IEXTEN | ECHO | ECHONL);
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  return t;
}

}  // namespace

bool TerminalConsole::Open(const TerminalOptions& options, std::string& error) {
  // The modes of standard input, read at the program's start or here:
  // reading them is the test of a terminal there too. Likewise the size of
  // standard output: only a terminal has one (0 x 0 when it cannot tell).
  winsize ws{};
  const bool outputIsTerminal = ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0;
  const bool inputIsTerminal = options.inputModes || tcgetattr(STDIN_FILENO, &saved_) == 0;
  if (options.inputModes) saved_ = *options.inputModes;
  if (!inputIsTerminal || !outputIsTerminal) {
    error = "standard input and output must be a terminal";
    return false;
  }
  const char* term = std::getenv("TERM");
  if (!LoadTerminalType(term, error)) return false;
  if (!CanDrawScreens()) {
    error = std::string("the terminal type \"") + term +
            "\" cannot move the cursor or clear the screen; the menu needs one that can";
    UnloadTerminalType();
    return false;
  }
  options_ = options;
  mouse_ = options.mouse && ReportsMouse();
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  decoder_ = KeyDecoder(utf8_, mouse_);
  escDelayMs_ = EscDelayFromEnvironment();
  if (ws.ws_row > 0 && ws.ws_col > 0) {
    termRows_ = ws.ws_row;
    termCols_ = ws.ws_col;
    sizeJustRead_ = true;
  } else {
    SizeOfTerminal(ws.ws_row, ws.ws_col, termRows_, termCols_);
  }
  if (!InstallTerminalSignals(saved_, STDOUT_FILENO, error)) {
    UnloadTerminalType();
    return false;
  }
  active_ = true;
  EnterRawMode();
  encoder_ = std::make_unique<FrameEncoder>(
      FactsOfTerminal(utf8_, termRows_, termCols_, !options_.monochrome));
  modes_ = ModesOfTerminal(utf8_, termRows_, mouse_, !options_.monochrome);
  return true;
}

void TerminalConsole::EnterRawMode() {
  const termios raw = RawModeOf(saved_);
  tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
}

void TerminalConsole::SetRows(int rows) {
  if (rows == rows_) return;
  rows_ = rows < 1 ? 1 : rows > kMaxRows ? kMaxRows : rows;
  repaintAll_ = true;  // a mode switch: the program draws the screen anew
}

int TerminalConsole::RowsAvailable() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0) {
    // Open read the size before the console took its signals: a resize in
    // between came with no signal, and only a look like this one sees it.
    // Open's size serves the first frame only where it is still the size.
    if (ws.ws_row != termRows_ || ws.ws_col != termCols_) sizeJustRead_ = false;
    return ws.ws_col >= kColumns ? ws.ws_row : 0;
  }
  return termCols_ >= kColumns ? termRows_ : 0;
}

// The too-small notice, centred: the size needed, the size there is, the way out.
std::vector<TextLine> TerminalConsole::Notice() const {
  const std::string need = "dialmap needs a terminal of 80 x " + std::to_string(rows_) + ";";
  const std::string now =
      "this one is " + std::to_string(termCols_) + " x " + std::to_string(termRows_) + ".";
  std::vector<std::string> notice;
  if (static_cast<int>(need.size() + 1 + now.size()) <= termCols_) {
    notice = {need + " " + now};
  } else {
    notice = {need, now};
  }
  // A batch run need not wait for a larger terminal: plain text needs none.
  if (options_.batch) notice.push_back("dialmap --plain prints the answers as text.");
  notice.push_back("Ctrl+C ends dialmap.");
  const int lines = static_cast<int>(notice.size());
  const int top = termRows_ > lines ? (termRows_ - lines) / 2 : 0;
  std::vector<TextLine> text;
  for (int i = 0; i < lines && top + i < termRows_; i++) {
    const std::string& line = notice[static_cast<size_t>(i)];
    const int width = static_cast<int>(line.size());
    const int col = width < termCols_ ? (termCols_ - width) / 2 : 0;
    text.push_back({top + i, col, line});
  }
  return text;
}

// Reads the terminal's size; true when it changed.
bool TerminalConsole::UpdateSize() {
  if (std::exchange(sizeJustRead_, false)) return false;
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
  if (ws.ws_row == termRows_ && ws.ws_col == termCols_) return false;
  termRows_ = ws.ws_row;
  termCols_ = ws.ws_col;
  // The next frame repaints all.
  encoder_->SetFacts(FactsOfTerminal(utf8_, termRows_, termCols_, !options_.monochrome));
  modes_ = ModesOfTerminal(utf8_, termRows_, mouse_, !options_.monochrome);
  if (entered_) SetFatalLeaveSequence(modes_.leave);
  return true;
}

// Brings the terminal up to date with shown_ (or the notice) and the cursor.
void TerminalConsole::Show(bool full) {
  full = UpdateSize() || full || repaintAll_;
  repaintAll_ = false;
  if (full) encoder_->Invalidate();
  if (TooSmall()) {
    small_ = true;
    Flush(encoder_->TextFrame(Notice()));
    return;
  }
  small_ = false;
  const int row = cursorRow_ < 1 ? 0 : cursorRow_ > rows_ ? rows_ - 1 : cursorRow_ - 1;
  const int col = cursorCol_ < 1 ? 0 : cursorCol_ > kColumns ? kColumns - 1 : cursorCol_ - 1;
  // A hidden cursor stays wherever the frame's output leaves it: moving it
  // would cost bytes in every frame for nothing to see.
  Flush(encoder_->Frame(shown_, rows_, row, col, cursorVisible_));
}

// One frame, one write: the enter sequence (at start, after a stop) goes in
// the same write, before the frame.
void TerminalConsole::Flush(const std::string& frame) {
  std::string out;
  if (enterDue_) {
    enterDue_ = false;
    entered_ = true;
    SetFatalLeaveSequence(modes_.leave);
    out = modes_.enter;
  }
  out += frame;
  if (!out.empty()) Send(out, false);
}

// A terminal that cannot take more yet (EAGAIN: O_NONBLOCK left on by a
// parent, or a terminal slow to drain) is waited for until it can; only an
// error or a hang-up is a lost terminal. While drawing, the wait has no end
// but the signals that end the run; while leaving it has kLeavePatienceMs.
void TerminalConsole::Send(const std::string& bytes, bool leaving) {
  const auto giveUp = Clock::now() + std::chrono::milliseconds(kLeavePatienceMs);
  const char* text = bytes.data();
  size_t size = bytes.size();
  while (size > 0) {
    const ssize_t n = write(STDOUT_FILENO, text, size);
    if (n > 0) {
      text += n;
      size -= static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitUntilWritable(leaving, giveUp)) {
      continue;
    }
    // Lost, or given up while leaving: the way out goes on without it.
    if (!leaving) Leave(ExitStatus::kTrouble);
    return;
  }
}

bool TerminalConsole::WaitUntilWritable(bool leaving, Clock::time_point giveUp) {
  pollfd fds[2] = {{STDOUT_FILENO, POLLOUT, 0}, {leaving ? -1 : TerminalSignalFd(), POLLIN, 0}};
  while (true) {
    int timeout = -1;
    if (leaving) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - Clock::now()).count();
      if (left <= 0) return false;
      timeout = static_cast<int>(left);
    }
    const int ready = poll(fds, 2, timeout);
    if (ready < 0 && errno != EINTR) return false;
    if (ready <= 0) continue;
    if (fds[1].revents) TakeSignalsWhileBusy();
    if (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return false;
    if (fds[0].revents & POLLOUT) return true;
  }
}

void TerminalConsole::Present(const VideoMemory& video) {
  if (!active_) return;
  presentDue_ = false;
  HandleSignals();
  shown_ = video;
  Show(false);
}

void TerminalConsole::Shutdown() {
  if (!active_) return;
  active_ = false;
  if (entered_) Send(modes_.leave, true);
  entered_ = false;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_);
  RemoveTerminalSignals();
  UnloadTerminalType();
}

std::unique_ptr<Console> OpenTerminalConsole(std::string& error, const TerminalOptions& options) {
  // The character type alone (UTF-8 or not, the width of a glyph): the other
  // categories, loaded as well by LC_ALL, would cost a tenth of a millisecond.
  std::setlocale(LC_CTYPE, "");
  auto console = std::make_unique<TerminalConsole>();
  if (!console->Open(options, error)) return nullptr;
  return console;
}

bool TerminalDrawsScreens() {
  std::string error;
  if (!LoadTerminalType(std::getenv("TERM"), error)) return true;
  // Left loaded: the terminal console, opened next, takes it as it is.
  return CanDrawScreens();
}

}  // namespace dm
