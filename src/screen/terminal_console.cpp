// The full-screen console on a terminal, through ncursesw: the one module
// that owns the terminal. It renders video memory as CP437 glyphs in the
// terminal's ANSI colours, sends only the cells that changed, one write per
// frame; decodes key input itself (key_decoder); keeps the terminal's size in
// view (a notice while it is too small); and gives the terminal back exactly
// as it found it on every way out.
//
// Exit statuses of the program (also in the manual page):
//   0        normal end
//   1        a data file missing or unreadable, or the terminal lost (end of
//            input, hang-up, read errors again and again), or batch output
//            that could not be written
//   2        usage error, no terminal for the interactive mode, or a terminal
//            that cannot be driven (TERM unset or unknown)
//   128 + N  ended by signal N (SIGINT 130, SIGTERM 143, SIGHUP 129); Ctrl+C
//            while the too-small notice shows also ends with 130
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "screen/consoles.h"
#include "screen/cp437.h"
#include "screen/key_decoder.h"
#include "screen/terminal_console_signals.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>  // last: it defines a macro for every capability name

namespace dm {
namespace {

using Clock = std::chrono::steady_clock;

// PC colour 0..7 as the ANSI colour of the same name.
constexpr std::array<short, 8> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7};
// Rough brightness of the PC colours, for terminals without colour.
constexpr std::array<int, 16> kBrightness = {0, 1, 3, 4, 2, 3, 4, 6, 5, 6, 8, 9, 7, 8, 10, 11};
constexpr int kDefaultEscDelayMs = 40;
constexpr int kReadsBeforeLost = 3;

int EscDelayFromEnvironment() {
  const char* text = std::getenv("ESCDELAY");
  if (text && *text) {
    char* end = nullptr;
    long ms = std::strtol(text, &end, 10);
    if (*end == '\0' && ms >= 0 && ms <= 10000) return static_cast<int>(ms);
  }
  return kDefaultEscDelayMs;
}

// Writes all of `text` to the terminal; false when the terminal is gone.
bool WriteAll(int fd, const char* text, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, text, size);
    if (n > 0) {
      text += n;
      size -= static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return false;
    }
  }
  return true;
}

std::string Capability(const char* name) {
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return "";
  return s;
}

class TerminalConsole : public Console {
 public:
  ~TerminalConsole() override { Shutdown(); }

  bool Open(std::string& error);

  void SetRows(int rows) override;
  int RowsAvailable() override;
  void SetColors(int fg, int bg) override {
    fg_ = fg & 15;
    bg_ = bg & 15;
  }
  void PlaceCursor(int row, int col) override {
    cursorRow_ = row;
    cursorCol_ = col;
  }
  void ShowCursor(bool visible) override { cursorVisible_ = visible; }
  void CursorPosition(int& row, int& col) override {
    row = cursorRow_;
    col = cursorCol_;
  }
  void Present(const VideoMemory& video) override;
  std::string PollKey() override;
  void WaitForInput() override;
  void Shutdown() override;

 private:
  struct Pen {
    attr_t attrs;
    short pair;
  };

  Pen PenFor(uint8_t attr);
  short PairFor(short fg, short bg);
  void DrawCell(int index);
  void DrawNotice();
  bool TooSmall() const { return COLS < kColumns || LINES < rows_; }
  bool UpdateSize();
  void Show(bool full);
  void Flush(int cursorVisible);

  void ReadInput();
  void AddKeys(std::vector<std::string>& batch);
  void FlushDecoderIfDue();
  int EscDelayLeftMs() const;
  void HandleSignals();
  void Suspend();
  [[noreturn]] void Leave(int status);

  SCREEN* screen_ = nullptr;
  FILE* out_ = nullptr;  // curses' output stream, on cursesFd_
  int cursesFd_ = -1;    // where curses writes: the terminal, or the frame buffer while drawing
  int ttyFd_ = -1;       // a spare handle on the terminal, to point cursesFd_ back at
  int frameFd_ = -1;     // an in-memory file that gathers one frame for one write
  termios saved_{};
  bool active_ = false;
  bool utf8_ = true;
  bool colors_ = false;
  bool sixteen_ = false;
  std::array<wchar_t, 256> glyphs_{};
  std::array<attr_t, 256> glyphAttrs_{};
  std::array<short, 256> pairs_{};  // by ANSI fg * 16 + bg; 0 not made yet, -1 none left
  short nextPair_ = 1;

  VideoMemory shown_;  // what the terminal shows, when it is large enough
  int rows_ = 25;
  bool repaintAll_ = true;
  bool small_ = false;
  int fg_ = 7, bg_ = 0;
  int cursorRow_ = 1, cursorCol_ = 1;
  bool cursorVisible_ = true;
  int cursorShown_ = -1;  // the curs_set state last sent

  KeyDecoder decoder_;
  std::deque<std::string> keys_;
  Clock::time_point lastByte_{};
  int escDelayMs_ = kDefaultEscDelayMs;
  int failedReads_ = 0;
};

bool TerminalConsole::Open(std::string& error) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    error = "standard input and output must be a terminal";
    return false;
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    error = "TERM is not set, so the terminal type is unknown";
    return false;
  }
  // The type is looked up on its own first: newterm keeps memory it took
  // when the type is unknown.
  int found = 0;
  if (setupterm(term, STDOUT_FILENO, &found) != OK) {
    error = std::string("the terminal type \"") + term +
            "\" is unknown; set TERM to your terminal's type";
    return false;
  }
  del_curterm(cur_term);
  if (tcgetattr(STDIN_FILENO, &saved_) != 0) {
    error = std::string("cannot read the terminal modes: ") + std::strerror(errno);
    return false;
  }
  utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  decoder_ = KeyDecoder(utf8_);
  escDelayMs_ = EscDelayFromEnvironment();

  // Our handlers go in first: curses then leaves the signals alone.
  if (!InstallTerminalSignals(saved_, STDOUT_FILENO, error)) return false;
  cursesFd_ = dup(STDOUT_FILENO);
  ttyFd_ = dup(STDOUT_FILENO);
  out_ = cursesFd_ >= 0 ? fdopen(cursesFd_, "w") : nullptr;
  if (out_ != nullptr) screen_ = newterm(nullptr, out_, stdin);
  if (screen_ == nullptr) {
    error = out_ == nullptr ? std::string("cannot open the terminal: ") + std::strerror(errno)
                            : std::string("the terminal type \"") + term +
                                  "\" is unknown; set TERM to your terminal's type";
    if (out_ != nullptr) std::fclose(out_);
    if (out_ == nullptr && cursesFd_ >= 0) close(cursesFd_);
    if (ttyFd_ >= 0) close(ttyFd_);
    RemoveTerminalSignals();
    return false;
  }
  active_ = true;
  fcntl(cursesFd_, F_SETFD, FD_CLOEXEC);
  fcntl(ttyFd_, F_SETFD, FD_CLOEXEC);
  frameFd_ = memfd_create("dialmap-frame", MFD_CLOEXEC);  // without it frames go out directly

  raw();  // Ctrl+C is key 3
  noecho();
  nonl();
  typeahead(-1);  // a frame is never broken off for pending input
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  if (has_colors()) {
    start_color();
    colors_ = true;
    sixteen_ = COLORS >= 16;
    use_default_colors();  // pair 0 becomes the terminal's own colours, for the margins
  }
  for (int b = 0; b < 256; b++) {
    const auto byte = static_cast<uint8_t>(b);
    const auto glyph = static_cast<wchar_t>(Cp437ToUnicode(byte));
    if (utf8_ && wcwidth(glyph) == 1) {
      glyphs_[b] = glyph;
    } else if (char line = Cp437LineDrawing(byte); line != 0 && !utf8_) {
      glyphs_[b] = static_cast<wchar_t>(line);
      glyphAttrs_[b] = A_ALTCHARSET;
    } else {
      glyphs_[b] = static_cast<wchar_t>(Cp437Ascii(byte));
    }
  }
  SetFatalLeaveSequence(Capability("sgr0") + Capability("rmcup") + Capability("cnorm"));
  return true;
}

void TerminalConsole::SetRows(int rows) {
  if (rows == rows_) return;
  rows_ = rows < 1 ? 1 : rows > kMaxRows ? kMaxRows : rows;
  repaintAll_ = true;  // a mode switch: the program draws the screen anew
}

int TerminalConsole::RowsAvailable() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0) {
    return ws.ws_col >= kColumns ? ws.ws_row : 0;
  }
  return COLS >= kColumns ? LINES : 0;
}

short TerminalConsole::PairFor(short fg, short bg) {
  short& pair = pairs_[static_cast<size_t>(fg * 16 + bg)];
  if (pair == 0) {
    if (nextPair_ < COLOR_PAIRS && nextPair_ <= 256 && init_pair(nextPair_, fg, bg) == OK) {
      pair = nextPair_++;
    } else {
      pair = -1;
    }
  }
  return pair < 0 ? 0 : pair;
}

TerminalConsole::Pen TerminalConsole::PenFor(uint8_t attr) {
  const int fg = attr & 15;
  const int bg = attr >> 4;  // bit 7 is a bright background, never blink
  if (!colors_) {
    attr_t attrs = (fg & 8) ? A_BOLD : A_NORMAL;
    if (kBrightness[bg] > kBrightness[fg]) attrs |= A_REVERSE;
    return {attrs, 0};
  }
  short f = kAnsi[fg & 7];
  short b = kAnsi[bg & 7];
  attr_t attrs = A_NORMAL;
  if (sixteen_) {
    f = static_cast<short>(f + (fg & 8));
    b = static_cast<short>(b + (bg & 8));
  } else if (fg & 8) {
    attrs = A_BOLD;  // eight colours: bright is bold, a bright background its dark twin
  }
  return {attrs, PairFor(f, b)};
}

void TerminalConsole::DrawCell(int index) {
  const int row = index / kColumns;
  const int col = index % kColumns;
  if (row >= LINES || col >= COLS) return;
  const uint16_t cell = shown_.cells[static_cast<size_t>(index)];
  const uint8_t ch = CellChar(cell);
  const Pen pen = PenFor(CellAttr(cell));
  const wchar_t text[2] = {glyphs_[ch], L'\0'};
  cchar_t cc;
  setcchar(&cc, text, pen.attrs | glyphAttrs_[ch], pen.pair, nullptr);
  mvwadd_wch(stdscr, row, col, &cc);  // the bottom-right cell reports ERR; it is drawn all the same
}

void TerminalConsole::DrawNotice() {
  const Pen pen = PenFor(static_cast<uint8_t>((bg_ << 4) | fg_));
  cchar_t blank;
  setcchar(&blank, L" ", pen.attrs, pen.pair, nullptr);
  wbkgrndset(stdscr, &blank);
  werase(stdscr);
  const std::string need = "dialmap needs a terminal of 80 x " + std::to_string(rows_) + ";";
  const std::string now =
      "this one is " + std::to_string(COLS) + " x " + std::to_string(LINES) + ".";
  std::vector<std::string> notice;
  if (static_cast<int>(need.size() + 1 + now.size()) <= COLS) {
    notice = {need + " " + now};
  } else {
    notice = {need, now};
  }
  notice.push_back("Ctrl+C ends dialmap.");
  const int top =
      LINES > static_cast<int>(notice.size()) ? (LINES - static_cast<int>(notice.size())) / 2 : 0;
  for (size_t i = 0; i < notice.size() && top + static_cast<int>(i) < LINES; i++) {
    const int width = static_cast<int>(notice[i].size());
    const int col = width < COLS ? (COLS - width) / 2 : 0;
    mvwaddnstr(stdscr, top + static_cast<int>(i), col, notice[i].c_str(), COLS - col);
  }
}

bool TerminalConsole::UpdateSize() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
  if (ws.ws_row == LINES && ws.ws_col == COLS) return false;
  resize_term(ws.ws_row, ws.ws_col);
  return true;
}

// Brings the terminal up to date with shown_ (or the notice) and the cursor.
void TerminalConsole::Show(bool full) {
  full = UpdateSize() || full || repaintAll_;
  repaintAll_ = false;
  if (TooSmall()) {
    small_ = true;
    DrawNotice();
    if (full) clearok(curscr, TRUE);
    Flush(0);
    return;
  }
  if (small_ || full) {
    small_ = false;
    cchar_t blank;
    setcchar(&blank, L" ", A_NORMAL, 0, nullptr);
    wbkgrndset(stdscr, &blank);
    werase(stdscr);
    for (int i = 0; i < rows_ * kColumns; i++) DrawCell(i);
    if (full) clearok(curscr, TRUE);
  }
  const int row = cursorRow_ < 1 ? 0 : cursorRow_ > rows_ ? rows_ - 1 : cursorRow_ - 1;
  const int col = cursorCol_ < 1 ? 0 : cursorCol_ > kColumns ? kColumns - 1 : cursorCol_ - 1;
  // A hidden cursor stays wherever the frame's output leaves it: moving it
  // would cost bytes in every frame for nothing to see.
  leaveok(stdscr, cursorVisible_ ? FALSE : TRUE);
  wmove(stdscr, row, col);
  Flush(cursorVisible_ ? 1 : 0);
}

// One frame, one write: curses writes the frame into frameFd_, which then
// goes to the terminal in a single write. The cursor's visibility is set in
// the same frame: curses sends that at once, which would be a write of its own.
void TerminalConsole::Flush(int cursorVisible) {
  bool gathered = false;
  if (frameFd_ >= 0 && ftruncate(frameFd_, 0) == 0 && lseek(frameFd_, 0, SEEK_SET) == 0) {
    gathered = dup2(frameFd_, cursesFd_) >= 0;
  }
  if (cursorVisible != cursorShown_) curs_set(cursorVisible);
  cursorShown_ = cursorVisible;
  wnoutrefresh(stdscr);
  doupdate();
  if (!gathered) return;
  dup2(ttyFd_, cursesFd_);
  const off_t size = lseek(frameFd_, 0, SEEK_CUR);
  if (size <= 0) return;
  std::string frame(static_cast<size_t>(size), '\0');
  if (pread(frameFd_, frame.data(), frame.size(), 0) != size) return;
  if (!WriteAll(STDOUT_FILENO, frame.data(), frame.size())) failedReads_ = kReadsBeforeLost;
}

void TerminalConsole::Present(const VideoMemory& video) {
  if (!active_) return;
  HandleSignals();
  const bool full = UpdateSize() || repaintAll_;
  const bool incremental = !full && !small_ && !TooSmall();
  for (int i = 0; i < rows_ * kColumns; i++) {
    const auto k = static_cast<size_t>(i);
    if (video.cells[k] == shown_.cells[k]) continue;
    shown_.cells[k] = video.cells[k];
    if (incremental) DrawCell(i);
  }
  Show(full);
}

void TerminalConsole::AddKeys(std::vector<std::string>& batch) {
  for (auto& key : batch) {
    if (small_ && key == "\x03") Leave(128 + SIGINT);  // the way out while keys are held
    keys_.push_back(std::move(key));
  }
  batch.clear();
}

// Reads what the terminal has sent, without blocking.
void TerminalConsole::ReadInput() {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  std::vector<std::string> batch;
  while (poll(&p, 1, 0) > 0) {
    if (p.revents & POLLNVAL) Leave(1);
    char buf[4096];
    const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n > 0) {
      failedReads_ = 0;
      lastByte_ = Clock::now();
      decoder_.Feed(std::string_view(buf, static_cast<size_t>(n)), batch);
      AddKeys(batch);
      if (static_cast<size_t>(n) < sizeof buf) break;
      continue;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) break;
    // End of input or a read error: the terminal is going or gone.
    if (++failedReads_ >= kReadsBeforeLost) Leave(1);
    break;
  }
  if (failedReads_ >= kReadsBeforeLost) Leave(1);
}

int TerminalConsole::EscDelayLeftMs() const {
  const auto waited =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastByte_).count();
  return escDelayMs_ - static_cast<int>(waited);
}

void TerminalConsole::FlushDecoderIfDue() {
  if (!decoder_.Pending() || EscDelayLeftMs() > 0) return;
  std::vector<std::string> batch;
  decoder_.Flush(batch);
  AddKeys(batch);
}

void TerminalConsole::HandleSignals() {
  bool redraw = false;
  for (int sig : TakeTerminalSignals()) {
    switch (sig) {
      case SIGWINCH:
        redraw = true;
        break;
      case SIGCONT:
        reset_prog_mode();  // whoever stopped us may have changed the modes
        repaintAll_ = redraw = true;
        break;
      case SIGTSTP:
        Suspend();
        redraw = true;
        break;
      default:  // SIGINT, SIGTERM, SIGHUP
        Leave(128 + sig);
    }
  }
  if (redraw) Show(true);
}

void TerminalConsole::Suspend() {
  endwin();
  tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_);
  StopForTstp();
  // Continued: curses goes back into its own modes with the next refresh.
  repaintAll_ = true;
  cursorShown_ = -1;
}

std::string TerminalConsole::PollKey() {
  if (!active_) return "";
  HandleSignals();
  ReadInput();
  FlushDecoderIfDue();
  if (small_ || keys_.empty()) return "";
  std::string key = std::move(keys_.front());
  keys_.pop_front();
  return key;
}

void TerminalConsole::WaitForInput() {
  if (!active_) return;
  HandleSignals();
  ReadInput();
  FlushDecoderIfDue();
  if (!small_ && !keys_.empty()) return;
  int timeout = -1;  // no timer while idle: only a pending lone Esc has one
  if (decoder_.Pending()) timeout = EscDelayLeftMs() > 0 ? EscDelayLeftMs() : 0;
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {TerminalSignalFd(), POLLIN, 0}};
  const int ready = poll(fds, 2, timeout);
  if (ready < 0) return;  // interrupted: the signal's byte is in the pipe
  if (fds[1].revents) HandleSignals();
  if (fds[0].revents) ReadInput();
  FlushDecoderIfDue();
}

void TerminalConsole::Leave(int status) {
  Shutdown();
  std::exit(status);
}

void TerminalConsole::Shutdown() {
  if (!active_) return;
  active_ = false;
  if (frameFd_ >= 0) dup2(ttyFd_, cursesFd_);  // never left pointing at the frame buffer
  endwin();                                    // leaves the alternate screen, shows the cursor
  tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_);
  RemoveTerminalSignals();
  delscreen(screen_);
  screen_ = nullptr;
  std::fclose(out_);
  out_ = nullptr;
  close(ttyFd_);
  if (frameFd_ >= 0) close(frameFd_);
  frameFd_ = ttyFd_ = cursesFd_ = -1;
}

}  // namespace

std::unique_ptr<Console> OpenTerminalConsole(std::string& error) {
  std::setlocale(LC_ALL, "");
  auto console = std::make_unique<TerminalConsole>();
  if (!console->Open(error)) return nullptr;
  return console;
}

}  // namespace dm
