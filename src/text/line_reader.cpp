// The stream line reader: one fixed buffer, lines handed out as views into
// it, an overlong line skipped to its end without being kept.
#include "text/line_reader.h"

#include <cstring>

#include "text/cp437.h"

namespace dm {
namespace {

// Room for the longest line handed out, its line end, and many short lines
// per read of the source.
constexpr size_t kBufferBytes = 1 << 16;
static_assert(kBufferBytes > kMaxLineBytes + 2);

bool IsAscii(std::string_view text) {
  size_t i = 0;
  // Eight bytes at a time: almost every query is ASCII.
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    if ((word & 0x8080808080808080ull) != 0) return false;
  }
  for (; i < text.size(); i++) {
    if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
  }
  return true;
}

}  // namespace

bool IsUtf8(std::string_view text) {
  if (IsAscii(text)) return true;
  while (!text.empty()) {
    char32_t cp;
    const int n = DecodeUtf8(text, cp);
    if (n <= 0) return false;
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

const char* LineFaultText(LineFault fault) {
  switch (fault) {
    case LineFault::kTooLong:
      return "longer than 4096 bytes";
    case LineFault::kNul:
      return "holds a NUL byte";
    case LineFault::kNotUtf8:
      return "not valid UTF-8";
    case LineFault::kNone:
      break;
  }
  return "";
}

LineReader::LineReader(ByteSource source) : source_(std::move(source)), buffer_(kBufferBytes) {}

bool LineReader::Fill() {
  if (atEnd_ || failed_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  const ptrdiff_t n = source_(buffer_.data() + end_, buffer_.size() - end_);
  if (n < 0) failed_ = true;
  if (n <= 0) {
    atEnd_ = true;
    return false;
  }
  end_ += static_cast<size_t>(n);
  return true;
}

bool LineReader::Next(StreamLine& line) {
  line = StreamLine{};
  bool tooLong = false;
  size_t scanned = 0;  // bytes of this line already searched for its end
  while (true) {
    const char* start = buffer_.data() + begin_;
    const size_t held = end_ - begin_;
    const void* lf = std::memchr(start + scanned, '\n', held - scanned);
    size_t length;
    if (lf != nullptr) {
      length = static_cast<size_t>(static_cast<const char*>(lf) - start);
    } else if (held > kMaxLineBytes + 1) {
      // Too long whatever follows (a CR before the LF would leave 4097
      // bytes at most): drop what is held and look for the end further on.
      tooLong = true;
      begin_ = end_;
      scanned = 0;
      if (Fill()) continue;
      if (failed_) return false;
      length = 0;  // the input ended inside the line
    } else {
      scanned = held;
      if (Fill()) continue;
      if (failed_ || (end_ == begin_ && !tooLong)) return false;
      length = end_ - begin_;
    }
    std::string_view text(buffer_.data() + begin_, length);
    begin_ += length + (lf != nullptr ? 1 : 0);
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    line.number = ++number_;
    if (tooLong || text.size() > kMaxLineBytes) {
      line.fault = LineFault::kTooLong;
    } else if (std::memchr(text.data(), '\0', text.size()) != nullptr) {
      line.fault = LineFault::kNul;
    } else if (!IsUtf8(text)) {
      line.fault = LineFault::kNotUtf8;
    } else {
      line.text = text;
    }
    return true;
  }
}

}  // namespace dm
