#include "terminal/progress_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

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
