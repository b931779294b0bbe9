// The terminal console on pseudo-terminals of the test's own, in a child
// process (the console takes stdin and stdout): keys from one terminal, the
// frames to another, so that the output can fail while keys still come.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "screen/video_memory.h"
#include "terminal/consoles.h"

namespace dm {
namespace {

// A new pseudo-terminal with its terminal side on fd; the master side, or -1.
int PtyOn(int fd) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return -1;
  const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
  if (terminal < 0 || dup2(terminal, fd) < 0) return -1;
  close(terminal);
  return master;
}

// The display hangs up after the first frame, and a key is waiting when the
// next frame fails: the run ends as a lost terminal, status 1, before the key
// is taken. Returns (status 0) only when the console runs on.
void DrawAfterTheDisplayHungUp() {
  setenv("TERM", "xterm-256color", 1);
  const int keyboard = PtyOn(STDIN_FILENO);
  const int display = PtyOn(STDOUT_FILENO);
  if (keyboard < 0 || display < 0) std::_Exit(3);
  std::string error;
  const auto console = OpenTerminalConsole(error);
  if (!console) std::_Exit(4);
  VideoMemory video;
  console->Present(video);
  close(display);
  if (write(keyboard, "x", 1) != 1) std::_Exit(5);
  video.at(1, 1) = MakeCell('A', 0x1E);
  console->Present(video);
  console->PollKey();
  std::_Exit(0);
}

TEST(TerminalConsoleDeathTest, AFrameThatCannotBeWrittenEndsTheRunThoughKeysStillCome) {
  EXPECT_EXIT(DrawAfterTheDisplayHungUp(), ::testing::ExitedWithCode(2), "");
}

// Keys from a terminal but the frames into a pipe (or the other way round):
// the console is refused with its reason, and nothing is written. Exits 0
// only when both are refused so.
void OpenWithOneSideAPipe() {
  setenv("TERM", "xterm-256color", 1);
  for (const int pipeSide : {STDOUT_FILENO, STDIN_FILENO}) {
    const int terminalSide = pipeSide == STDOUT_FILENO ? STDIN_FILENO : STDOUT_FILENO;
    int fds[2];
    if (PtyOn(terminalSide) < 0 || pipe(fds) != 0) std::_Exit(3);
    if (dup2(fds[pipeSide == STDOUT_FILENO ? 1 : 0], pipeSide) < 0) std::_Exit(3);
    std::string error;
    if (OpenTerminalConsole(error) != nullptr) std::_Exit(4);
    if (error != "standard input and output must be a terminal") std::_Exit(5);
    if (pipeSide == STDOUT_FILENO) {
      char byte;
      fcntl(fds[0], F_SETFL, O_NONBLOCK);
      if (read(fds[0], &byte, 1) != -1) std::_Exit(6);
    }
  }
  std::_Exit(0);
}

TEST(TerminalConsoleDeathTest, AConsoleWithAPipeOnEitherSideIsRefused) {
  EXPECT_EXIT(OpenWithOneSideAPipe(), ::testing::ExitedWithCode(0), "");
}

// What the display shows of one frame of blank video at `rows` rows (the
// too-small notice where they do not fit); "" when nothing comes.
std::string FirstFrame(const std::unique_ptr<Console>& console, int display, int rows) {
  console->SetRows(rows);
  console->Present(VideoMemory());
  std::string shown;
  char buffer[4096];
  pollfd out{display, POLLIN, 0};
  while (poll(&out, 1, 200) > 0) {
    const ssize_t n = read(display, buffer, sizeof buffer);
    if (n <= 0) break;
    shown.append(buffer, static_cast<size_t>(n));
    if (shown.find("Ctrl+C") != std::string::npos) break;
  }
  return shown;
}

// A terminal that tells only one of its dimensions (a serial line after
// stty cols 132, say): that one is taken, the other comes from LINES or
// COLUMNS, else from the type's description (xterm-256color: 24 x 80);
// LINES and COLUMNS come before what the terminal tells. Each case shows the
// too-small notice, which names the size taken. Exits 0 when every case
// does, else 10 plus the first case that does not.
void SizeOfATerminalThatTellsOneDimension() {
  setenv("TERM", "xterm-256color", 1);
  const struct {
    unsigned short rows, cols;
    const char* lines;
    const char* columns;
    const char* size;
  } cases[] = {
      {0, 100, nullptr, nullptr, "this one is 100 x 24."},
      {30, 0, nullptr, nullptr, "this one is 80 x 30."},
      {30, 0, "26", nullptr, "this one is 80 x 26."},
      {30, 0, "26x", nullptr, "this one is 80 x 30."},  // not a number: not taken
      {0, 100, nullptr, "90", "this one is 90 x 24."},
      {0, 0, "30", nullptr, "this one is 80 x 30."},
  };
  int i = 0;
  for (const auto& c : cases) {
    i++;
    const int keyboard = PtyOn(STDIN_FILENO);
    const int display = PtyOn(STDOUT_FILENO);
    if (keyboard < 0 || display < 0) std::_Exit(3);
    const winsize size{c.rows, c.cols, 0, 0};
    if (ioctl(STDOUT_FILENO, TIOCSWINSZ, &size) != 0) std::_Exit(3);
    c.lines ? setenv("LINES", c.lines, 1) : unsetenv("LINES");
    c.columns ? setenv("COLUMNS", c.columns, 1) : unsetenv("COLUMNS");
    std::string error;
    auto console = OpenTerminalConsole(error);
    if (!console) std::_Exit(4);
    const std::string shown = FirstFrame(console, display, 50);  // more rows than any case has
    console.reset();
    close(keyboard);
    close(display);
    if (shown.find(c.size) == std::string::npos) std::_Exit(10 + i);
  }
  std::_Exit(0);
}

TEST(TerminalConsoleDeathTest, ATerminalThatTellsOneDimensionHasThatOneTaken) {
  EXPECT_EXIT(SizeOfATerminalThatTellsOneDimension(), ::testing::ExitedWithCode(0), "");
}

// A resize while the console opens, before it takes its signals, comes with
// no signal to tell it (here: a terminal that is not the controlling one,
// so none ever comes): the first look at the rows and the first frame see
// it all the same. Exits 0 when both do.
void AResizeWithoutASignalBeforeTheFirstLook() {
  setenv("TERM", "xterm-256color", 1);
  unsetenv("LINES");
  unsetenv("COLUMNS");
  const int keyboard = PtyOn(STDIN_FILENO);
  const int display = PtyOn(STDOUT_FILENO);
  if (keyboard < 0 || display < 0) std::_Exit(3);
  winsize size{25, 80, 0, 0};
  if (ioctl(STDOUT_FILENO, TIOCSWINSZ, &size) != 0) std::_Exit(3);
  std::string error;
  auto console = OpenTerminalConsole(error);
  if (!console) std::_Exit(4);
  size.ws_row = 20;
  if (ioctl(STDOUT_FILENO, TIOCSWINSZ, &size) != 0) std::_Exit(3);
  if (console->RowsAvailable() != 20) std::_Exit(5);
  const std::string shown = FirstFrame(console, display, 25);
  if (shown.find("this one is 80 x 20.") == std::string::npos) std::_Exit(6);
  std::_Exit(0);
}

TEST(TerminalConsoleDeathTest, AResizeThatCameWithoutASignalIsSeenAtTheFirstLook) {
  EXPECT_EXIT(AResizeWithoutASignalBeforeTheFirstLook(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace dm
