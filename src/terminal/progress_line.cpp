// The line is drawn with a carriage return and overwritten with spaces: no
// terminal capability is needed, so it works on any terminal type.
#include "terminal/progress_line.h"

#include "terminal/plain_console.h"

namespace dm {

std::string ProgressText(const std::string& name, uint64_t bytes, uint64_t totalBytes, int64_t rows,
                         int64_t elapsedMs) {
  const uint64_t percent =
      totalBytes == 0 ? 100 : (bytes >= totalBytes ? 100 : bytes * 100 / totalBytes);
  const int64_t rate = elapsedMs > 0 ? rows * 1000 / elapsedMs : 0;
  return name + "  " + std::to_string(percent) + "%  " + std::to_string(rows) + " rows  " +
         std::to_string(rate) + " rows/s";
}

void ProgressLine::Update(const std::string& name, uint64_t bytes, uint64_t totalBytes,
                          int64_t rows, int64_t nowMs) {
  if (!started_) {
    started_ = true;
    startMs_ = nowMs;
  } else if (nowMs - lastMs_ < 100) {
    return;
  }
  lastMs_ = nowMs;
  std::string text = ProgressText(name, bytes, totalBytes, rows, nowMs - startMs_);
  const size_t width = text.size();
  if (width < width_) text.append(width_ - width, ' ');  // over the longer line before
  WriteFully(fd_, "\r" + text + "\r");
  width_ = width;
  draws_++;
}

void ProgressLine::Clear() {
  if (width_ > 0) WriteFully(fd_, "\r" + std::string(width_, ' ') + "\r");
  width_ = 0;
}

}  // namespace dm
