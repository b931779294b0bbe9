// The line is drawn with a carriage return and overwritten with spaces: no
// terminal capability is needed, so it works on any terminal type.
#include "terminal/progress_line.h"

#include <sys/ioctl.h>

#include <algorithm>

#include "terminal/plain_console.h"

namespace dm {

size_t ProgressColumns(const std::string& text) {
  size_t columns = 0;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      columns++;
    } else if (byte >= 0xc0) {
      columns += 2;  // a lead byte; a wide character takes two
    }
  }
  return columns;
}

std::string ProgressText(const std::string& name, uint64_t bytes, uint64_t totalBytes, int64_t rows,
                         int64_t elapsedMs, size_t columns) {
  const uint64_t percent =
      totalBytes == 0 ? 100 : (bytes >= totalBytes ? 100 : bytes * 100 / totalBytes);
  const int64_t rate = elapsedMs > 0 ? rows * 1000 / elapsedMs : 0;
  const std::string figures = "  " + std::to_string(percent) + "%  " + std::to_string(rows) +
                              " rows  " + std::to_string(rate) + " rows/s";
  std::string shown = name;
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  if (columns == 0) return shown + figures;
  const size_t room = columns - 1;  // the last column left free: no wrap
  size_t nameColumns = ProgressColumns(shown);
  if (nameColumns + figures.size() <= room) return shown + figures;
  // The name's end after "...", from the start of a character.
  size_t from = 0;
  while (from < shown.size() && (3 + nameColumns + figures.size() > room ||
                                 (static_cast<unsigned char>(shown[from]) & 0xc0) == 0x80)) {
    nameColumns -= ProgressColumns(shown.substr(from, 1));
    from++;
  }
  if (from < shown.size()) return "..." + shown.substr(from) + figures;
  std::string text = figures.substr(2);  // no room for a name
  if (text.size() > room) text.resize(room);
  return text;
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
  const size_t columns = Columns();
  std::string text = ProgressText(name, bytes, totalBytes, rows, nowMs - startMs_, columns);
  const size_t width = ProgressColumns(text);
  const size_t over = std::min(width_, columns - 1);  // the longer line before, within the width
  if (width < over) text.append(over - width, ' ');
  WriteFully(fd_, "\r" + text + "\r");
  width_ = width;
  draws_++;
}

size_t ProgressLine::Columns() const {
  winsize size{};
  return ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : 80;
}

void ProgressLine::Clear() {
  if (width_ > 0) WriteFully(fd_, "\r" + std::string(std::min(width_, Columns() - 1), ' ') + "\r");
  width_ = 0;
}

}  // namespace dm
