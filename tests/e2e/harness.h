// End-to-end test support: the real program in a pseudo-terminal whose
// output feeds a terminal emulator (libvterm), keys written as a real
// terminal sends them, waits on screen conditions with a deadline; a runner
// for batch runs through pipes; fresh data directories.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace dm::e2e {

using std::chrono::milliseconds;
inline constexpr milliseconds kDeadline{10000};

// Keys as xterm sends them (cursor keys in normal mode).
namespace keys {
inline constexpr std::string_view kUp = "\x1b[A", kDown = "\x1b[B", kRight = "\x1b[C",
                                  kLeft = "\x1b[D", kHome = "\x1b[H", kEnd = "\x1b[F",
                                  kPgUp = "\x1b[5~", kPgDn = "\x1b[6~", kIns = "\x1b[2~",
                                  kDel = "\x1b[3~", kF1 = "\x1bOP", kF10 = "\x1b[21~",
                                  kEnter = "\r", kEsc = "\x1b", kBackspace = "\x7f", kTab = "\t",
                                  kCtrlC = "\x03";
}  // namespace keys

// build/dialmap.
std::string DialmapPath();

// The bytes of the file at path ("" when it cannot be read), and a write of
// all of them in its place.
std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
// text split at its line breaks, without them.
std::vector<std::string> Lines(const std::string& text);

// A fresh temporary directory holding copies of the sample data files
// (build/sample); removed with everything in it at the end.
class DataDir {
 public:
  DataDir();
  ~DataDir();
  DataDir(const DataDir&) = delete;
  DataDir& operator=(const DataDir&) = delete;

  const std::string& path() const { return path_; }
  std::string Read(const std::string& name) const;
  void Write(const std::string& name, const std::string& bytes) const;

 private:
  std::string path_;
};

struct RunResult {
  std::string out;
  std::string err;
  int status = -1;  // the exit status, 128 + N after signal N, -1 not ended in time
};

// Runs `program` (dialmap by default) with args in dir, stdin from
// /dev/null and stdout, stderr through pipes, plus `env` entries
// "NAME=value". With maxOut set, stdout is closed after that many bytes (as
// `| head` does).
RunResult RunPlain(const std::vector<std::string>& args, const std::string& dir,
                   std::optional<size_t> maxOut = std::nullopt,
                   const std::string& program = DialmapPath(),
                   const std::vector<std::string>& env = {});

// Waits up to `deadline` for the child `pid` to end, and kills it if it has
// not; reaps it either way. The status as RunResult has it (-1 when it had to
// be killed).
int ReapWithin(pid_t pid, milliseconds deadline);

// A child of a test (`/bin/sh -c script` in dir, in a process group of its
// own) that is stopped and reaped on every way out of the test: an assertion
// that returns early must not leave a loop running, writing into a directory
// that is already removed.
class ChildGuard {
 public:
  ChildGuard(const std::string& script, const std::string& dir);
  ~ChildGuard();  // kills the whole group and reaps the shell, unless Finish() did
  ChildGuard(const ChildGuard&) = delete;
  ChildGuard& operator=(const ChildGuard&) = delete;

  bool Running() const { return pid_ > 0; }  // false when the fork failed or after Finish()
  int pid() const { return pid_; }
  // Waits for the shell to end by itself, up to the deadline, then kills the
  // group; the status as RunResult has it (-1 when it had to be killed).
  int Finish(milliseconds deadline = kDeadline);

 private:
  int pid_ = -1;
};

// A CP437 character with its PC colours as the emulated terminal shows it.
struct Cell {
  uint8_t ch = ' ';  // mapped back to CP437; '?' for a character CP437 lacks
  int fg = -1;       // PC colour 0..15, -1 the terminal's default
  int bg = -1;
  bool bold = false;
  bool reverse = false;
};

class Terminal {
 public:
  // Opens the pty at this size; the program starts with Start.
  Terminal(int rows = 25, int cols = 80);
  ~Terminal();  // kills a child still running
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Feeds bytes to the emulator as if earlier output had drawn them.
  void Prefill(std::string_view bytes);
  // Starts `program` with args in dir, on the pty (TERM=xterm-256color,
  // UTF-8 locale, no data directory but dir, plus `env` entries
  // "NAME=value"). false with a reason.
  bool Start(const std::vector<std::string>& args, const std::string& dir,
             const std::vector<std::string>& env = {}, const std::string& program = DialmapPath(),
             std::string* error = nullptr);

  // Writes bytes to the program's terminal input.
  void Send(std::string_view bytes);
  // Takes the program's output until cond() holds or the deadline passes.
  bool WaitFor(const std::function<bool()>& cond, milliseconds deadline = kDeadline);
  // Waits for `text` (CP437) anywhere on the screen.
  bool WaitForText(std::string_view text, milliseconds deadline = kDeadline);
  // Takes the output that comes within `quiet` of the last piece, up to the deadline.
  void Settle(milliseconds quiet = milliseconds(200), milliseconds deadline = kDeadline);

  // Screen contents, 1-based.
  Cell CellAt(int row, int col) const;
  uint8_t CharAt(int row, int col) const { return CellAt(row, col).ch; }
  std::string Row(int row) const;  // CP437, `cols` characters
  std::string Screen() const;      // every row, with trailing blanks cut, joined by '\n'
  bool Contains(std::string_view text) const;
  void Cursor(int& row, int& col) const;
  bool CursorVisible() const { return cursorVisible_; }
  bool AltScreen() const { return altScreen_; }
  // The mouse reports the program asked for: 0 none, 1 clicks, 2 drags, 3 every move.
  int MouseMode() const { return mouseMode_; }
  int rows() const { return rows_; }
  int cols() const { return cols_; }

  // Sets the pty's size (the program gets SIGWINCH) and the emulator's.
  void Resize(int rows, int cols);
  // Sets only the size the pty reports (0 x 0: a terminal that tells none);
  // the emulator keeps its own.
  void ReportSize(int rows, int cols);
  void Signal(int sig);
  // Closes the terminal's side as a closed window does; output stops with it.
  void Hangup();
  // Waits for the program to end, taking its output meanwhile; the status as
  // RunResult has it, nullopt when it did not end in time.
  std::optional<int> WaitExit(milliseconds deadline = kDeadline);
  bool Running() const { return pid_ > 0; }
  int pid() const { return job_; }  // the program's process

  // The pty's modes as `stty -g` prints them.
  std::string SttyState() const;
  // The pty's device name, for a command run on it from outside (stty).
  std::string DevicePath() const;
  // Sets O_NONBLOCK on the program's side of the pty, as a parent may leave
  // it (it is one open file with the program's standard input and output).
  void SetNonBlocking();
  // Holds the program's output back (the terminal takes none, as one that is
  // slow to drain) or lets it flow again.
  void HoldOutput(bool hold);
  // The program sleeps in poll (waiting for input, or for the terminal to take output).
  bool AsleepInPoll() const;
  // The bytes the program has read so far (its terminal's input among them),
  // as /proc counts them; 0 where /proc does not tell.
  uint64_t BytesRead() const;
  // The program is stopped (by SIGTSTP, say). A continue sent before then
  // would be lost, as a shell's fg never is.
  bool Stopped() const { return JobState() == 'T'; }

  // Output counters: bytes since Mark(), and in all.
  void Mark();
  size_t BytesSinceMark() const { return bytes_ - markBytes_; }
  size_t TotalBytes() const { return bytes_; }
  // Every byte the program wrote, as it wrote it, and the part since Mark().
  const std::string& Output() const { return output_; }
  std::string OutputSinceMark() const { return output_.substr(markBytes_); }

 private:
  // Takes available output, waiting up to `wait` (less when the child ends);
  // false when none came.
  bool Pump(milliseconds wait);
  // Collects the child's status if it has ended (waiting when `block`).
  void Reap(bool block);
  void SetProp(int prop, bool value);
  // The program's state letter in /proc (R, S, T, ...), '?' when gone.
  char JobState() const;
  void SetProp(int prop, int value);

  int rows_, cols_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int master_ = -1;
  int slave_ = -1;  // held open so that the pty's modes can be read before, during and after
  int pid_ = -1;    // the session leader that runs the program and ends with its status
  int job_ = -1;    // the program
  int pidfd_ = -1;  // readable once the session leader has ended
  std::optional<int> status_;
  bool cursorVisible_ = true;
  bool altScreen_ = false;
  int mouseMode_ = 0;
  std::string output_;
  size_t bytes_ = 0, markBytes_ = 0;
};

}  // namespace dm::e2e
