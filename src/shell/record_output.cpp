// The buffered record output: written whole at each flush, SIGPIPE ignored so
// that a closed pipe shows as EPIPE.
#include "shell/record_output.h"

#include <csignal>

#include "terminal/plain_console.h"

namespace dm {

RecordOutput::RecordOutput(int fd) : fd_(fd) {
  std::signal(SIGPIPE, SIG_IGN);
  buffer_.reserve(kFlushSize + 4096);
}

bool RecordOutput::Flush() {
  if (fd_ < 0) return true;
  if (!failed() && !buffer_.empty()) {
    const WriteOutcome outcome = WriteFully(fd_, buffer_);
    closed_ = outcome == WriteOutcome::kClosed;
    broken_ = outcome == WriteOutcome::kFailed;
  }
  buffer_.clear();
  return !failed();
}

}  // namespace dm
