// The output of the runs without a screen: one buffer on a descriptor, so
// that many records cost few writes, and the first failed write ends the run.
#pragma once

#include <string>
#include <string_view>

namespace dm {

// Output to fd that remembers its first failure. A closed pipe is quiet; any
// other failure is said on standard error once.
class RecordOutput {
 public:
  explicit RecordOutput(int fd);
  // Output kept in memory, never written: held() gives it.
  RecordOutput() : RecordOutput(-1) {}
  const std::string& held() const { return buffer_; }
  // Adds text; false once the output has failed.
  bool Add(std::string_view text) {
    buffer_.append(text);
    return buffer_.size() < kFlushSize || fd_ < 0 || Flush();
  }
  // Adds text and gives where its copy stands, to be changed in place before
  // the next Add (a full buffer is written first, not after).
  char* AddInPlace(std::string_view text) {
    if (fd_ >= 0 && buffer_.size() + text.size() > kFlushSize) Flush();
    const size_t at = buffer_.size();
    buffer_.append(text);
    return buffer_.data() + at;
  }
  // Writes what is held (kept in memory: nothing); false once the output has failed.
  bool Flush();
  bool failed() const { return closed_ || broken_; }
  // A write failed other than on a closed pipe: the run's status is trouble.
  bool broken() const { return broken_; }

 private:
  static constexpr size_t kFlushSize = 1 << 16;
  int fd_;
  std::string buffer_;
  bool closed_ = false;
  bool broken_ = false;
};

}  // namespace dm
