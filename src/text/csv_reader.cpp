// One pass over each row: unquoted fields are views into the read buffer
// (found a byte class table at a time), quoted fields are copied without
// their quotes into a second buffer as large as the first, so that no view
// moves while a row is built. A row not whole in the buffer is scanned again
// after the next read; rows are short, so that costs nothing that shows.
#include "text/csv_reader.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "text/line_reader.h"

namespace dm {
namespace {

constexpr size_t kBufferSize = 256 * 1024;

// 0: a plain byte; 1: ends an unquoted field; 2: a byte to look at.
constexpr std::array<uint8_t, 256> MakeByteClasses() {
  std::array<uint8_t, 256> classes{};
  for (int c = 0; c < 0x20; c++) classes[c] = 2;
  for (int c = 0x80; c < 0x100; c++) classes[c] = 2;
  classes['"'] = 2;
  classes[','] = 1;
  classes['\n'] = 1;
  return classes;
}
constexpr std::array<uint8_t, 256> kByteClass = MakeByteClasses();

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kHighs = 0x8080808080808080ull;
constexpr uint64_t kLows = 0x7F7F7F7F7F7F7F7Full;

// The high bit of each byte of w that equals c, exactly (no borrow between
// bytes), for w of ASCII bytes.
inline uint64_t BytesEqual(uint64_t w, char c) {
  const uint64_t x = w ^ (static_cast<uint8_t>(c) * kOnes);
  return ~(((x & kLows) + kLows) | x | kLows);
}

// Splits text at its commas into fields when it holds no quote, no control
// character and no byte past ASCII, as a row of a call log nearly always
// does; false (fields unknown) otherwise. Eight bytes at a time.
bool SplitPlainAscii(const char* text, size_t size, std::vector<std::string_view>& fields) {
  fields.clear();
  size_t start = 0, i = 0;
  for (; i + 8 <= size; i += 8) {
    uint64_t w;
    std::memcpy(&w, text + i, 8);
    if ((w & kHighs) != 0) return false;
    // No carry between bytes: each is at most 0x7F, plus 0x60 stays below 0x100.
    const uint64_t control = ~(w + 0x60 * kOnes) & kHighs;  // a byte below 0x20
    if ((control | BytesEqual(w, '"')) != 0) return false;
    for (uint64_t commas = BytesEqual(w, ','); commas != 0; commas &= commas - 1) {
      const size_t at = i + static_cast<size_t>(__builtin_ctzll(commas)) / 8;
      fields.emplace_back(text + start, at - start);
      start = at + 1;
    }
  }
  for (; i < size; i++) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c >= 0x80 || c == '"') return false;
    if (c == ',') {
      fields.emplace_back(text + start, i - start);
      start = i + 1;
    }
  }
  fields.emplace_back(text + start, size - start);
  return true;
}

}  // namespace

CsvReader::CsvReader(Source source) : source_(std::move(source)), buffer_(kBufferSize) {
  unquoted_.reserve(kBufferSize);
}

bool CsvReader::Fill() {
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  if (eof_ || end_ == buffer_.size()) return false;
  const long n = source_(buffer_.data() + end_, buffer_.size() - end_);
  if (n <= 0) {
    eof_ = true;
    readFailed_ = readFailed_ || n < 0;
    return false;
  }
  end_ += static_cast<size_t>(n);
  bytesRead_ += static_cast<uint64_t>(n);
  return true;
}

CsvReader::Scan CsvReader::ScanRow(CsvRow& row) {
  const char* b = buffer_.data();
  // Empty lines (LF or CRLF) are passed over.
  while (begin_ < end_) {
    if (b[begin_] == '\n') {
      begin_++;
      line_++;
    } else if (b[begin_] == '\r' && begin_ + 1 < end_ && b[begin_ + 1] == '\n') {
      begin_ += 2;
      line_++;
    } else if (b[begin_] == '\r' && begin_ + 1 == end_ && !eof_) {
      return Scan::kMore;
    } else if (b[begin_] == '\r' && begin_ + 1 == end_) {
      begin_++;  // a lone CR at the very end
    } else {
      break;
    }
  }
  if (begin_ == end_) return eof_ ? Scan::kEnd : Scan::kMore;

  // A whole plain row is split at its commas eight bytes at a time; the
  // byte loop below reads the same fields from it, byte by byte.
  if (const void* lf = std::memchr(b + begin_, '\n', end_ - begin_)) {
    const size_t stop = static_cast<size_t>(static_cast<const char*>(lf) - b);
    size_t textEnd = stop;
    if (b[textEnd - 1] == '\r') textEnd--;  // the row is not empty: stop > begin_
    if (stop + 1 - begin_ <= kCsvMaxRow &&
        SplitPlainAscii(b + begin_, textEnd - begin_, row.fields)) {
      row.text = std::string_view(b + begin_, textEnd - begin_);
      row.line = line_++;
      row.plain = true;
      row.fault = CsvFault::kNone;
      begin_ = stop + 1;
      return Scan::kRow;
    }
  }

  row.fields.clear();
  unquoted_.clear();
  bool plain = true, high = false, nul = false;
  int64_t breaks = 0;  // line breaks inside quoted fields
  CsvFault fault = CsvFault::kNone;
  size_t p = begin_;
  for (;;) {
    if (p < end_ && b[p] == '"') {
      plain = false;
      p++;
      const size_t start = unquoted_.size();
      for (;;) {
        const void* quote = std::memchr(b + p, '"', end_ - p);
        const size_t stop = quote ? static_cast<size_t>(static_cast<const char*>(quote) - b) : end_;
        if (quote == nullptr && !eof_) return Scan::kMore;
        for (size_t i = p; i < stop; i++) {
          const auto c = static_cast<unsigned char>(b[i]);
          breaks += c == '\n';
          nul = nul || c == 0;
          high = high || c >= 0x80;
        }
        unquoted_.append(b + p, stop - p);
        if (quote == nullptr) {
          fault = CsvFault::kUnterminated;
          p = end_;
          break;
        }
        if (stop + 1 == end_ && !eof_) return Scan::kMore;  // a doubled quote?
        if (stop + 1 < end_ && b[stop + 1] == '"') {
          unquoted_ += '"';
          p = stop + 2;
          continue;
        }
        p = stop + 1;
        break;
      }
      // Bytes between the closing quote and the comma belong to the value,
      // as the common readers take them; a CR before the line end does not.
      while (p < end_ && b[p] != ',' && b[p] != '\n') {
        if (b[p] == '\r' && p + 1 == end_ && !eof_) return Scan::kMore;
        if (!(b[p] == '\r' && (p + 1 == end_ || b[p + 1] == '\n'))) {
          const auto c = static_cast<unsigned char>(b[p]);
          nul = nul || c == 0;
          high = high || c >= 0x80;
          unquoted_ += b[p];
        }
        p++;
      }
      if (p == end_ && !eof_) return Scan::kMore;
      row.fields.emplace_back(unquoted_.data() + start, unquoted_.size() - start);
    } else {
      const size_t start = p;
      while (p < end_) {
        const uint8_t kind = kByteClass[static_cast<unsigned char>(b[p])];
        if (kind == 1) break;
        if (kind == 2) {
          const auto c = static_cast<unsigned char>(b[p]);
          // The CR of a CRLF line end leaves the row plain.
          const bool lineEnd = c == '\r' && (p + 1 == end_ || b[p + 1] == '\n');
          plain = plain && (c >= 0x80 || lineEnd);
          nul = nul || c == 0;
          high = high || c >= 0x80;
        }
        p++;
      }
      if (p == end_ && !eof_) return Scan::kMore;
      size_t stop = p;
      if ((p == end_ || b[p] == '\n') && stop > start && b[stop - 1] == '\r') stop--;
      row.fields.emplace_back(b + start, stop - start);
    }
    if (p < end_ && b[p] == ',') {
      p++;
      continue;
    }
    break;  // at the line end or the end of the input
  }

  size_t textEnd = p;
  if (textEnd > begin_ && b[textEnd - 1] == '\r') textEnd--;
  const size_t next = p < end_ ? p + 1 : p;  // past the LF
  row.text = std::string_view(b + begin_, textEnd - begin_);
  row.line = line_;
  row.plain = plain;
  if (next - begin_ > kCsvMaxRow) {
    fault = CsvFault::kTooLong;
  } else if (fault == CsvFault::kNone && nul) {
    fault = CsvFault::kNul;
  } else if (fault == CsvFault::kNone && high && !IsUtf8(row.text)) {
    fault = CsvFault::kNotUtf8;
  }
  if (fault == CsvFault::kTooLong) {
    row.fields.clear();
    row.text = {};
    row.plain = false;
  }
  row.fault = fault;
  line_ += 1 + breaks;
  begin_ = next;
  return Scan::kRow;
}

bool CsvReader::SkipLongRow() {
  bool quoted = false;
  for (;;) {
    const char* b = buffer_.data();
    for (size_t p = begin_; p < end_; p++) {
      if (b[p] == '"') {
        quoted = !quoted;
      } else if (b[p] == '\n') {
        line_++;
        if (!quoted) {
          begin_ = p + 1;
          return true;
        }
      }
    }
    begin_ = end_ = 0;
    if (!Fill()) return true;
  }
}

bool CsvReader::Next(CsvRow& row) {
  if (!started_) {
    while (end_ - begin_ < 3 && Fill()) {
    }
    if (end_ - begin_ >= 3 && std::memcmp(buffer_.data() + begin_, "\xEF\xBB\xBF", 3) == 0) {
      begin_ += 3;
    }
    started_ = true;
  }
  for (;;) {
    const Scan scan = ScanRow(row);
    if (scan == Scan::kRow) return true;
    if (scan == Scan::kEnd) return false;
    if (end_ - begin_ > kCsvMaxRow) {
      row = CsvRow{};
      row.line = line_;
      row.fault = CsvFault::kTooLong;
      SkipLongRow();
      return true;
    }
    Fill();
  }
}

const char* CsvFaultText(CsvFault fault) {
  switch (fault) {
    case CsvFault::kTooLong:
      return "row longer than 65536 bytes";
    case CsvFault::kUnterminated:
      return "quoted field not closed";
    case CsvFault::kNotUtf8:
      return "not valid UTF-8";
    case CsvFault::kNul:
      return "holds a NUL byte";
    default:
      return "";
  }
}

}  // namespace dm
