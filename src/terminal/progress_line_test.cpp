#include "terminal/progress_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace dm {
namespace {

// What a terminal shows on the line after bytes: a carriage return goes to
// its start, any other byte overwrites a cell.
std::string Shown(const std::string& bytes) {
  std::string line;
  size_t column = 0;
  for (char c : bytes) {
    if (c == '\r') {
      column = 0;
      continue;
    }
    if (column == line.size()) line += ' ';
    line[column++] = c;
  }
  return line;
}

std::string Drained(int fd) {
  std::string all;
  char buffer[4096];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) all.append(buffer, static_cast<size_t>(n));
  return all;
}

TEST(ProgressLine, AtMostTenDrawsASecondEachOverTheLastAndWipedAtTheEnd) {
  int pipe_[2];
  ASSERT_EQ(pipe(pipe_), 0);
  ProgressLine line(pipe_[1]);
  // Every 10 ms for two seconds: 20 draws at most, the first at once.
  for (int64_t ms = 0; ms <= 2000; ms += 10) {
    line.Update("calls.csv", static_cast<uint64_t>(ms) * 1000, 2000000, ms * 100, 5000 + ms);
  }
  EXPECT_GE(line.draws(), 20);
  EXPECT_LE(line.draws(), 21);
  close(pipe_[1]);
  std::string bytes = Drained(pipe_[0]);
  close(pipe_[0]);
  EXPECT_EQ(bytes.find('\n'), std::string::npos);  // one line, never scrolled
  EXPECT_EQ(bytes.find('\x1b'), std::string::npos);
  const std::string shown = Shown(bytes);
  EXPECT_EQ(shown.substr(0, shown.find_last_not_of(' ') + 1),
            "calls.csv  100%  200000 rows  100000 rows/s");

  ASSERT_EQ(pipe(pipe_), 0);
  ProgressLine wiped(pipe_[1]);
  wiped.Update("a-much-longer-name.csv", 0, 10, 0, 0);
  wiped.Update("b.csv", 5, 10, 7, 100);  // shorter: the rest of the longer one overwritten
  wiped.Clear();
  close(pipe_[1]);
  bytes = Drained(pipe_[0]);
  close(pipe_[0]);
  EXPECT_NE(bytes.find("b.csv  50%  7 rows  70 rows/s"), std::string::npos);
  EXPECT_EQ(Shown(bytes).find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(bytes.back(), '\r');
}

TEST(ProgressLine, TheLineFitsInFewerColumnsThanGivenTheNameCutFromItsStart) {
  const std::string figures = "  50%  7 rows  70 rows/s";  // 24 columns
  const struct {
    std::string name;
    size_t columns;
    std::string text;
  } kCases[] = {
      {"calls.csv", 0, "calls.csv" + figures},
      {"calls.csv", 34, "calls.csv" + figures},
      {"calls.csv", 33, "...s.csv" + figures},
      {"/logs/calls.csv", 38, ".../calls.csv" + figures},
      // Two columns for an é, and no cut inside one.
      {"/\xc3\xa9\xc3\xa9\xc3\xa9.csv", 35, "...\xc3\xa9.csv" + figures},
      {"x", 20, "50%  7 rows  70 row"},
      {"x", 1, ""},  // one column: nothing but the free last one
      {"a\x1b[2J\x7f", 0, "a?[2J?" + figures},
  };
  for (const auto& c : kCases) {
    const std::string text = ProgressText(c.name, 5, 10, 7, 100, c.columns);
    EXPECT_EQ(text, c.text) << c.name << " in " << c.columns;
    if (c.columns > 0) {
      EXPECT_LT(ProgressColumns(text), c.columns) << c.name;
    }
  }
}

// A pseudo-terminal of `cols` columns in raw mode: what the line writes on it.
class Pty {
 public:
  explicit Pty(int cols) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    terminal_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    termios modes{};
    if (terminal_ < 0 || tcgetattr(terminal_, &modes) != 0) return;
    cfmakeraw(&modes);
    if (tcsetattr(terminal_, TCSANOW, &modes) == 0) ok_ = Resize(cols);
  }
  ~Pty() {
    if (terminal_ >= 0) close(terminal_);
    if (master_ >= 0) close(master_);
  }
  bool ok() const { return ok_; }
  int terminal() const { return terminal_; }
  bool Resize(int cols) {
    winsize size{};
    size.ws_row = 24;
    size.ws_col = static_cast<unsigned short>(cols);
    return ioctl(terminal_, TIOCSWINSZ, &size) == 0;
  }
  // Everything written, once the terminal's side is closed.
  std::string Written() {
    close(terminal_);
    terminal_ = -1;
    std::string bytes;
    char buffer[4096];
    ssize_t n;
    while ((n = read(master_, buffer, sizeof buffer)) > 0)
      bytes.append(buffer, static_cast<size_t>(n));
    return bytes;
  }

 private:
  int master_ = -1, terminal_ = -1;
  bool ok_ = false;
};

// The lengths of the pieces between carriage returns, empty ones left out.
std::vector<size_t> Pieces(const std::string& bytes) {
  std::vector<size_t> pieces;
  for (size_t at = 0, end; at < bytes.size(); at = end + 1) {
    end = std::min(bytes.find('\r', at), bytes.size());
    if (end > at) pieces.push_back(end - at);
  }
  return pieces;
}

// On a terminal of 40 columns a long name's line is drawn and wiped within
// 39 of them, so that it never wraps onto a second row.
TEST(ProgressLine, DrawnAndWipedWithinTheTerminalsWidth) {
  Pty pty(40);
  ASSERT_TRUE(pty.ok());
  ProgressLine line(pty.terminal());
  line.Update("/a/long/way/down/to/the/calls.csv", 5, 10, 7, 0);
  line.Clear();
  const std::string bytes = pty.Written();
  EXPECT_NE(bytes.find("\r...the/calls.csv  50%  7 rows  0 rows/s\r"), std::string::npos) << bytes;
  EXPECT_EQ(Pieces(bytes), (std::vector<size_t>{39, 39}));
}

// Narrowed after a long line was drawn: the line over it, and the wipe, stay
// within the new width, not the old line's.
TEST(ProgressLine, ATerminalNarrowedBetweenDrawsIsNotWrappedOnto) {
  Pty pty(80);
  ASSERT_TRUE(pty.ok());
  ProgressLine line(pty.terminal());
  line.Update("/a/long/way/down/to/the/calls.csv", 5, 10, 7, 0);  // 56 columns
  ASSERT_TRUE(pty.Resize(40));
  line.Update("/a/long/way/down/to/the/calls.csv", 6, 10, 8, 200);
  ASSERT_TRUE(pty.Resize(30));
  line.Clear();
  EXPECT_EQ(Pieces(pty.Written()), (std::vector<size_t>{56, 39, 29}));
}

TEST(ProgressLine, NothingDrawnNothingWiped) {
  int pipe_[2];
  ASSERT_EQ(pipe(pipe_), 0);
  ProgressLine line(pipe_[1]);
  line.Clear();
  close(pipe_[1]);
  EXPECT_EQ(Drained(pipe_[0]), "");
  close(pipe_[0]);
}

}  // namespace
}  // namespace dm
