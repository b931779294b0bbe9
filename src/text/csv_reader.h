// The reader of CSV rows (RFC 4180): fields split at commas, quoted fields
// with doubled quotes, commas and line breaks inside, CRLF or LF line ends, a
// byte-order mark at the start skipped. It streams: a row is handed out as
// soon as its last byte has been read, in a buffer of fixed size, so memory
// stays flat however long the input is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dm {

// What is wrong with a row; the reader goes on after each.
enum class CsvFault : uint8_t {
  kNone,
  kTooLong,       // longer than kCsvMaxRow bytes: no fields, skipped to its end
  kUnterminated,  // a quoted field still open at the end of the input
  kNotUtf8,       // a byte sequence that is not UTF-8
  kNul,           // a NUL byte
};

// The longest row the reader keeps.
inline constexpr size_t kCsvMaxRow = 64 * 1024;

// One row. The views stay valid until the next call of Next.
struct CsvRow {
  std::vector<std::string_view> fields;  // the values, quotes taken off
  std::string_view text;                 // the row's bytes as read, without the line end
  bool plain = false;                    // no quote and no control character in text: the
                                         // fields joined with commas are text
  int64_t line = 0;                      // the line it starts on, 1 for the first
  CsvFault fault = CsvFault::kNone;
};

class CsvReader {
 public:
  // Fills `into` with up to `room` bytes: the count, 0 at the end of the
  // input, below 0 for a read error (that ends the input too). Called only
  // when no whole row is buffered, so it may block.
  using Source = std::function<long(char* into, size_t room)>;

  explicit CsvReader(Source source);

  // The next row; false at the end of the input. Empty lines are no rows.
  bool Next(CsvRow& row);
  // Bytes taken from the source so far.
  uint64_t bytesRead() const { return bytesRead_; }
  // True when the source reported a read error.
  bool readFailed() const { return readFailed_; }

 private:
  enum class Scan { kRow, kMore, kEnd };
  Scan ScanRow(CsvRow& row);
  bool Fill();
  bool SkipLongRow();

  Source source_;
  std::vector<char> buffer_;
  std::string unquoted_;  // quoted fields' values; reserved, so views stay put
  size_t begin_ = 0, end_ = 0;
  int64_t line_ = 1;
  uint64_t bytesRead_ = 0;
  bool eof_ = false;
  bool readFailed_ = false;
  bool started_ = false;  // the byte-order mark has been looked for
};

// The text of a fault for an error record ("" for kNone).
const char* CsvFaultText(CsvFault fault);

}  // namespace dm
