// The full-screen console on a terminal: the one module that owns the
// terminal. ncursesw sets the terminal up and gives it back; the frames are
// drawn by our own encoder (frame_encoder), which renders video memory as
// CP437 glyphs in the terminal's ANSI colours and sends only the cells that
// changed, one write per frame. It decodes key input itself (key_decoder),
// keeps the terminal's size in view (a notice while it is too small), and
// gives the terminal back exactly as it found it on every way out.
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
#include "screen/frame_encoder.h"
#include "screen/key_decoder.h"
#include "screen/terminal_console_signals.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>  // last: it defines a macro for every capability name

namespace dm {
namespace {

using Clock = std::chrono::steady_clock;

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

// A capability's text without its padding ("$<5>"): the frames go out in
// one write, and today's terminals need no delays.
std::string WithoutPadding(const char* text) {
  std::string out;
  for (const char* p = text; *p; p++) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end != nullptr) {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

std::string Capability(const char* name) {
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return "";
  return WithoutPadding(s);
}

std::string Param(const std::string& cap, int a, int b = 0) {
  if (cap.empty()) return "";
  const char* s = tiparm(cap.c_str(), a, b);
  return s ? WithoutPadding(s) : "";
}

// What the encoder needs to know of the terminal curses was set up for.
TerminalFacts FactsOfTerminal(bool utf8) {
  TerminalFacts f;
  const std::string setaf = Capability("setaf"), setab = Capability("setab");
  const int colors = tigetnum("colors");
  f.colors = colors >= 8 && !setaf.empty() && !setab.empty() ? colors : 0;
  f.bold = Capability("bold");
  f.reverse = Capability("rev");
  // The combined SGR only where every sequence it replaces is the ANSI one.
  bool ansi = true;
  if (f.colors > 0) {
    ansi = Param(setaf, 1) == "\x1b[31m" && Param(setab, 1) == "\x1b[41m" &&
           Param(setaf, 7) == "\x1b[37m" && Param(setab, 7) == "\x1b[47m";
  }
  if (f.colors >= 16) {
    const std::string fg9 = Param(setaf, 9), bg9 = Param(setab, 9);
    if (fg9 == "\x1b[91m" && bg9 == "\x1b[101m") {
      f.bright = TerminalFacts::Bright::kAixterm;
    } else if (f.colors >= 256 && fg9 == "\x1b[38;5;9m" && bg9 == "\x1b[48;5;9m") {
      f.bright = TerminalFacts::Bright::kIndexed;
    } else {
      ansi = false;
    }
  }
  if (f.colors < 16 && f.bold != "\x1b[1m") ansi = false;
  if (f.colors == 0 && f.reverse != "\x1b[7m") ansi = false;
  f.ansiSgr = ansi;
  f.setFg = [setaf](int color) { return Param(setaf, color); };
  f.setBg = [setab](int color) { return Param(setab, color); };
  const std::string cup = Capability("cup"), cuf = Capability("cuf");
  f.moveTo = [cup](int row, int col) { return Param(cup, row, col); };
  if (!cuf.empty()) f.moveRight = [cuf](int n) { return Param(cuf, n); };
  const std::string ech = Capability("ech");
  if (!ech.empty()) f.eraseChars = [ech](int n) { return Param(ech, n); };
  f.clearToEnd = Capability("el");
  f.clearToBottom = Capability("ed");
  f.eraseInPen = tigetflag("bce") > 0;
  f.utf8 = utf8;
  f.narrow = [](char32_t cp) { return wcwidth(static_cast<wchar_t>(cp)) == 1; };
  f.autoMargins = tigetflag("am") > 0;
  f.wrapPending = tigetflag("xenl") > 0;
  f.termRows = LINES;
  f.termCols = COLS;
  f.clearScreen = Capability("clear");
  f.sgr0 = Capability("sgr0") + Capability("op");
  f.smacs = Capability("smacs");
  f.rmacs = Capability("rmacs");
  f.acsc = Capability("acsc");
  f.civis = Capability("civis");
  f.cnorm = Capability("cnorm");
  return f;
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
  std::vector<TextLine> Notice() const;
  bool TooSmall() const { return COLS < kColumns || LINES < rows_; }
  bool UpdateSize();
  void Show(bool full);
  void Flush(const std::string& frame);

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
  bool cursesDue_ = true;  // curses' own output (the set-up, a resume) goes with the next frame
  std::unique_ptr<FrameEncoder> encoder_;
  std::string leave_;  // the pen, line-drawing set and cursor given back before curses leaves

  VideoMemory shown_;  // the screen to show, when the terminal is large enough
  int rows_ = 25;
  bool repaintAll_ = true;
  bool small_ = false;
  int fg_ = 7, bg_ = 0;
  int cursorRow_ = 1, cursorCol_ = 1;
  bool cursorVisible_ = true;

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
  encoder_ = std::make_unique<FrameEncoder>(FactsOfTerminal(utf8_));
  leave_ = Capability("sgr0") + Capability("op") + (utf8_ ? "" : Capability("rmacs")) +
           Capability("cnorm");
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

// The too-small notice, centred: the size needed, the size there is, the way out.
std::vector<TextLine> TerminalConsole::Notice() const {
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
  std::vector<TextLine> text;
  for (size_t i = 0; i < notice.size() && top + static_cast<int>(i) < LINES; i++) {
    const int width = static_cast<int>(notice[i].size());
    const int col = width < COLS ? (COLS - width) / 2 : 0;
    text.push_back({top + static_cast<int>(i), col, notice[i]});
  }
  return text;
}

bool TerminalConsole::UpdateSize() {
  winsize ws{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
  if (ws.ws_row == LINES && ws.ws_col == COLS) return false;
  resize_term(ws.ws_row, ws.ws_col);
  TerminalFacts facts = FactsOfTerminal(utf8_);
  encoder_->SetFacts(std::move(facts));  // a new size: the next frame repaints all
  return true;
}

// Brings the terminal up to date with shown_ (or the notice) and the cursor.
void TerminalConsole::Show(bool full) {
  full = UpdateSize() || full || repaintAll_;
  repaintAll_ = false;
  if (full) encoder_->Invalidate();
  if (TooSmall()) {
    small_ = true;
    Flush(encoder_->TextFrame(static_cast<uint8_t>((bg_ << 4) | fg_), Notice()));
    return;
  }
  small_ = false;
  const int row = cursorRow_ < 1 ? 0 : cursorRow_ > rows_ ? rows_ - 1 : cursorRow_ - 1;
  const int col = cursorCol_ < 1 ? 0 : cursorCol_ > kColumns ? kColumns - 1 : cursorCol_ - 1;
  // A hidden cursor stays wherever the frame's output leaves it: moving it
  // would cost bytes in every frame for nothing to see.
  Flush(encoder_->Frame(shown_, rows_, row, col, cursorVisible_));
}

// One frame, one write. When curses has output of its own due (its set-up
// at start, its return after a stop), curses writes it into frameFd_, and it
// goes out in the same write, before the frame.
void TerminalConsole::Flush(const std::string& frame) {
  std::string out;
  if (cursesDue_) {
    cursesDue_ = false;
    bool gathered = false;
    if (frameFd_ >= 0 && ftruncate(frameFd_, 0) == 0 && lseek(frameFd_, 0, SEEK_SET) == 0) {
      gathered = dup2(frameFd_, cursesFd_) >= 0;
    }
    wnoutrefresh(stdscr);
    doupdate();
    if (gathered) {
      dup2(ttyFd_, cursesFd_);
      const off_t size = lseek(frameFd_, 0, SEEK_CUR);
      if (size > 0) {
        out.resize(static_cast<size_t>(size));
        if (pread(frameFd_, out.data(), out.size(), 0) != size) out.clear();
      }
    }
  }
  out += frame;
  if (out.empty()) return;
  if (!WriteAll(STDOUT_FILENO, out.data(), out.size())) failedReads_ = kReadsBeforeLost;
}

void TerminalConsole::Present(const VideoMemory& video) {
  if (!active_) return;
  HandleSignals();
  shown_ = video;
  Show(false);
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
  // curses knows nothing of our pen or cursor: they are given back first.
  WriteAll(STDOUT_FILENO, leave_.data(), leave_.size());
  endwin();
  tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_);
  StopForTstp();
  // Continued: curses goes back into its own modes with the next refresh.
  repaintAll_ = true;
  cursesDue_ = true;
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
  WriteAll(STDOUT_FILENO, leave_.data(), leave_.size());
  endwin();  // leaves the alternate screen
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
