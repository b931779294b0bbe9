// The full-screen console on a terminal, the one module that owns the
// terminal: raw mode through termios, the enter and leave sequences and the
// capabilities from terminfo (terminal_caps), frames from our own encoder
// (frame_encoder), keys from our own decoder (key_decoder), the size from
// TIOCGWINSZ. Its drawing half is terminal_console.cpp, its input and signal
// half terminal_console_input.cpp. Private to those two files; the program
// reaches it through OpenTerminalConsole (consoles.h).
#pragma once

#include <termios.h>

#include <chrono>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "screen/console.h"
#include "screen/exit_status.h"
#include "terminal/consoles.h"
#include "terminal/frame_encoder.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal_caps.h"

namespace dm {

class TerminalConsole : public Console {
 public:
  ~TerminalConsole() override { Shutdown(); }

  // Takes the terminal on stdin/stdout: nothing is sent to it until the first
  // frame. False with a one-line reason in `error`, the terminal untouched.
  bool Open(const TerminalOptions& options, std::string& error);

  void SetRows(int rows) override;
  int RowsAvailable() override;
  // All it writes itself is the too-small notice, in the terminal's own colours.
  void SetColors(int, int) override {}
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
  using Clock = std::chrono::steady_clock;
  // Failed reads in a row that mean the terminal is gone.
  static constexpr int kReadsBeforeLost = 3;

  // Drawing (terminal_console.cpp).
  std::vector<TextLine> Notice() const;
  bool TooSmall() const { return termCols_ < kColumns || termRows_ < rows_; }
  bool UpdateSize();
  void Show(bool full);
  void Flush(const std::string& frame);
  // Writes all of `bytes` to the terminal. A lost terminal ends the run as a
  // failure; when `leaving`, one that is lost or takes nothing for a while is
  // left as it is.
  void Send(const std::string& bytes, bool leaving);
  // Waits until the terminal can take output; false on an error or hang-up
  // (or, when leaving, at `giveUp`).
  bool WaitUntilWritable(bool leaving, Clock::time_point giveUp);
  void EnterRawMode();

  // Input and signals (terminal_console_input.cpp).
  void ReadInput();
  void AddKeys(std::vector<std::string>& batch);
  void FlushDecoderIfDue();
  int EscDelayLeftMs() const;
  void HandleSignals();
  // Takes the signals that came while a frame waits to go out: one that ends
  // the run ends it now, the others wait for HandleSignals.
  void TakeSignalsWhileBusy();
  void Suspend();
  // Gives the terminal back and ends the process with `code` (exit_status.h).
  [[noreturn]] void Leave(int code);
  [[noreturn]] void Leave(ExitStatus status) { Leave(ExitCode(status)); }

  TerminalOptions options_;
  bool mouse_ = false;  // click reports asked for (and turned off again by modes_.leave)
  termios saved_{};
  bool active_ = false;
  bool utf8_ = true;
  bool enterDue_ = true;  // the enter sequence goes with the next frame
  bool entered_ = false;  // the terminal is in our modes: leaving must send modes_.leave
  TerminalModes modes_;
  std::unique_ptr<FrameEncoder> encoder_;
  int termRows_ = 24, termCols_ = 80;  // the terminal's size as last read
  bool sizeJustRead_ = false;          // by Open, and found unchanged by the looks since

  VideoMemory shown_;  // the screen to show, when the terminal is large enough
  int rows_ = 25;
  bool repaintAll_ = true;
  bool small_ = false;
  // A resize or a continue came: WaitForInput returns before blocking, so
  // that the program presents its screen (at the rows it chose) first.
  bool presentDue_ = false;
  int cursorRow_ = 1, cursorCol_ = 1;
  bool cursorVisible_ = true;

  std::vector<int> heldSignals_;
  KeyDecoder decoder_;
  std::deque<std::string> keys_;
  Clock::time_point lastByte_{};
  int escDelayMs_ = 40;
  int failedReads_ = 0;
};

}  // namespace dm
