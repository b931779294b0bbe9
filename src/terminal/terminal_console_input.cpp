// The terminal console's input half: reading and decoding keys (a lone Esc
// after the Esc delay), holding them while the too-small notice shows, the
// signals the self-pipe brings (resize, stop and continue, the ones that
// end the run), and the way out: a lost terminal ends the run as a failure,
// a signal that ends it with that signal's status (Ctrl+C while the notice
// shows as SIGINT would).
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include "screen/exit_status.h"
#include "screen/keys.h"
#include "terminal/terminal_console.h"
#include "terminal/terminal_console_signals.h"

namespace dm {

void TerminalConsole::AddKeys(std::vector<std::string>& batch) {
  for (auto& key : batch) {
    // Ctrl+C is the way out while keys are held.
    if (small_ && key.size() == 1 && key[0] == kCtrlCCode) Leave(SignalExitCode(SIGINT));
    keys_.push_back(std::move(key));
  }
  batch.clear();
}

// Reads what the terminal has sent, without blocking.
void TerminalConsole::ReadInput() {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  std::vector<std::string> batch;
  while (poll(&p, 1, 0) > 0) {
    if (p.revents & POLLNVAL) Leave(ExitStatus::kTrouble);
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
    if (++failedReads_ >= kReadsBeforeLost) Leave(ExitStatus::kTrouble);
    break;
  }
  if (failedReads_ >= kReadsBeforeLost) Leave(ExitStatus::kTrouble);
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

namespace {

// A signal that ends the run, as opposed to those the console answers.
bool EndsTheRun(int sig) { return sig != SIGWINCH && sig != SIGCONT && sig != SIGTSTP; }

}  // namespace

void TerminalConsole::TakeSignalsWhileBusy() {
  for (int sig : TakeTerminalSignals()) {
    if (EndsTheRun(sig)) Leave(SignalExitCode(sig));
    heldSignals_.push_back(sig);  // answered once the frame is out
  }
}

// A resize, a stop or a continue draws nothing here: the program is to
// present its screen again first (WaitForInput returns for it), having
// chosen its rows for the terminal's new size.
void TerminalConsole::HandleSignals() {
  std::vector<int> signals = std::move(heldSignals_);
  heldSignals_.clear();
  for (int sig : TakeTerminalSignals()) signals.push_back(sig);
  for (int sig : signals) {
    switch (sig) {
      case SIGWINCH:
        repaintAll_ = presentDue_ = true;
        break;
      case SIGCONT:
        EnterRawMode();  // whoever stopped us may have changed the modes
        repaintAll_ = presentDue_ = true;
        break;
      case SIGTSTP:
        Suspend();
        presentDue_ = true;
        break;
      default:  // every other one ends the run: SIGINT, SIGTERM, SIGHUP, ...
        Leave(SignalExitCode(sig));
    }
  }
}

void TerminalConsole::Suspend() {
  if (entered_) Send(modes_.leave, true);
  entered_ = false;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &saved_);
  StopForTstp();
  // Continued: our modes again, and the enter sequence with the next frame.
  EnterRawMode();
  enterDue_ = true;
  repaintAll_ = true;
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
  // A resize or a continue: the program presents its screen first.
  if (presentDue_) return;
  int timeout = -1;  // no timer while idle: only a pending lone Esc has one
  if (decoder_.Pending()) timeout = EscDelayLeftMs() > 0 ? EscDelayLeftMs() : 0;
  pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {TerminalSignalFd(), POLLIN, 0}};
  const int ready = poll(fds, 2, timeout);
  if (ready < 0) return;  // interrupted: the signal's byte is in the pipe
  if (fds[1].revents) HandleSignals();
  if (fds[0].revents) ReadInput();
  FlushDecoderIfDue();
}

void TerminalConsole::Leave(int code) {
  Shutdown();
  EndProgram(code);
}

}  // namespace dm
