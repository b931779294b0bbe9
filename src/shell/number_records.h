// The records of ten-digit numbers in a stream run, kept per area code and
// prefix: the data cannot change under a snapshot, and a number's answer
// depends on its area code and prefix alone, its last four digits only
// showing in the query and line fields. So each area code and prefix is
// answered once through the reports, and every later number of it is that
// text with its own four digits written in.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "screen/exit_status.h"
#include "shell/options.h"

namespace dm {

class RecordOutput;

class NumberRecords {
 public:
  explicit NumberRecords(OutputFormat format);
  // When word is "AAA-PPP-NNNN" in digits, AAA one of the seven area codes:
  // its records onto out, as WriteAnswerRecords writes them, and its status;
  // false (nothing written) for any other word.
  bool Write(std::string_view word, RecordOutput& out, ExitStatus& status);

 private:
  struct Entry {
    enum State : uint8_t { kEmpty, kKept, kUnkept } state = kEmpty;
    ExitStatus status = ExitStatus::kOk;
    uint8_t places = 0;            // how many of `at` are used
    std::array<uint16_t, 4> at{};  // where the four digits start in text
    std::string text;              // the records of AAA-PPP-0000
  };
  void Fill(std::string_view word, Entry& entry);

  OutputFormat format_;
  std::vector<Entry> entries_;  // [area index - 1][prefix]
};

}  // namespace dm
