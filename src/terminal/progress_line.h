// A one-line progress display on a terminal (standard error during a long
// run): how far through its input a run is, the rows done and their rate,
// redrawn in place at most ten times a second and wiped at the end, so that
// nothing of it stays on the screen or reaches any other output.
#pragma once

#include <cstdint>
#include <string>

namespace dm {

// The line: "calls.csv  42%  420000 rows  3100000 rows/s". With columns, it
// takes fewer than that, so that it never wraps: a longer name keeps its end
// after "...", and only a line of figures alone too long is cut. A control
// character of the name is written as '?'.
std::string ProgressText(const std::string& name, uint64_t bytes, uint64_t totalBytes, int64_t rows,
                         int64_t elapsedMs, size_t columns = 0);
// The columns text takes at most: a character not ASCII counted as two.
size_t ProgressColumns(const std::string& text);

class ProgressLine {
 public:
  // Draws on fd; nothing until the first Update.
  explicit ProgressLine(int fd) : fd_(fd) {}
  // The state of the run at nowMs (any steady clock in milliseconds): drawn
  // when it is the first, or 100 ms or more have passed since the last draw,
  // within the width of the terminal on fd (80 columns when it tells none).
  void Update(const std::string& name, uint64_t bytes, uint64_t totalBytes, int64_t rows,
              int64_t nowMs);
  // Wipes the line (when one is drawn) and leaves the cursor where it was
  // before the first draw.
  void Clear();
  // Draws so far.
  int draws() const { return draws_; }

 private:
  size_t Columns() const;  // of the terminal on fd_, 80 when it tells none

  int fd_;
  bool started_ = false;
  int64_t startMs_ = 0, lastMs_ = 0;
  size_t width_ = 0;  // columns of the line drawn, 0 when none is
  int draws_ = 0;
};

}  // namespace dm
