#include "terminal/progress_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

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

// On a terminal of 40 columns a long name's line is drawn and wiped within
// 39 of them, so that it never wraps onto a second row.
TEST(ProgressLine, DrawnAndWipedWithinTheTerminalsWidth) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  winsize size{};
  size.ws_row = 24;
  size.ws_col = 40;
  ASSERT_EQ(ioctl(terminal, TIOCSWINSZ, &size), 0);
  termios modes{};
  ASSERT_EQ(tcgetattr(terminal, &modes), 0);
  cfmakeraw(&modes);
  ASSERT_EQ(tcsetattr(terminal, TCSANOW, &modes), 0);
  ProgressLine line(terminal);
  line.Update("/a/long/way/down/to/the/calls.csv", 5, 10, 7, 0);
  line.Clear();
  close(terminal);
  std::string bytes;
  char buffer[4096];
  ssize_t n;
  while ((n = read(master, buffer, sizeof buffer)) > 0)
    bytes.append(buffer, static_cast<size_t>(n));
  close(master);
  EXPECT_NE(bytes.find("\r...the/calls.csv  50%  7 rows  0 rows/s\r"), std::string::npos) << bytes;
  size_t longest = 0;
  for (size_t at = 0, end; at < bytes.size(); at = end + 1) {
    end = std::min(bytes.find('\r', at), bytes.size());
    longest = std::max(longest, end - at);
  }
  EXPECT_EQ(longest, 39u);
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
