// The lines of a query stream, read from any source of bytes in bounded
// memory: a line ends at LF (a CR before it is dropped; the last line needs
// none), and a line that is longer than kMaxLineBytes, holds a NUL or is
// not UTF-8 is told as such instead of being handed on. Pure: the bytes
// come from the caller's source, which may block; the reader asks it for
// more only when no whole line is left in its buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace dm {

inline constexpr size_t kMaxLineBytes = 4096;

// Fills buffer with up to size bytes: the count, 0 at the end of the input,
// -1 when it cannot be read (the reader then stops).
using ByteSource = std::function<ptrdiff_t(char* buffer, size_t size)>;

enum class LineFault { kNone, kTooLong, kNul, kNotUtf8 };

struct StreamLine {
  int64_t number = 0;     // 1 for the first line
  std::string_view text;  // without its line end; empty unless fault is kNone
  LineFault fault = LineFault::kNone;
};

class LineReader {
 public:
  explicit LineReader(ByteSource source);
  // The next line, valid until the next call; false at the end of the input
  // or when the source failed (failed() tells which).
  bool Next(StreamLine& line);
  bool failed() const { return failed_; }

 private:
  // Reads more behind the bytes kept; false at the end or a failure.
  bool Fill();

  ByteSource source_;
  std::vector<char> buffer_;
  size_t begin_ = 0, end_ = 0;  // the bytes not yet handed out
  int64_t number_ = 0;
  bool atEnd_ = false, failed_ = false;
};

// True when text is well-formed UTF-8 (no overlong form, no surrogate,
// nothing past U+10FFFF).
bool IsUtf8(std::string_view text);
// What the fault says, for an error record: "longer than 4096 bytes", ...
const char* LineFaultText(LineFault fault);

}  // namespace dm
