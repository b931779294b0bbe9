// The kept records: the answers of two numbers of one area code and prefix
// (lines 0000 and 1111) compared byte for byte; where they differ the line's
// digits stand, four at a time, and nowhere else.
#include "shell/number_records.h"

#include <cstring>

#include "data/reference_tables.h"
#include "shell/machine_run.h"
#include "shell/record_output.h"

namespace dm {
namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "AAA-PPP-NNNN" in digits.
bool IsTenDigitWord(std::string_view w) {
  if (w.size() != 12 || w[3] != '-' || w[7] != '-') return false;
  for (size_t i : {0, 1, 2, 4, 5, 6, 8, 9, 10, 11}) {
    if (!IsDigit(w[i])) return false;
  }
  return true;
}

int Number3(std::string_view digits) {
  return (digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0');
}

}  // namespace

NumberRecords::NumberRecords(OutputFormat format) : format_(format), entries_(7 * 1000) {}

void NumberRecords::Fill(std::string_view word, Entry& entry) {
  std::string zeros(word.substr(0, 8)), ones(zeros);
  zeros += "0000";
  ones += "1111";
  RecordOutput a, b;
  entry.status = WriteAnswerRecords(zeros, format_, a);
  const ExitStatus other = WriteAnswerRecords(ones, format_, b);
  entry.state = Entry::kUnkept;
  if (other != entry.status || a.held().size() != b.held().size() || a.held().size() > 65535)
    return;
  const std::string& x = a.held();
  const std::string& y = b.held();
  entry.places = 0;
  for (size_t i = 0; i < x.size(); i++) {
    if (x[i] == y[i]) continue;
    // A run of exactly four, each 0 against 1.
    if (i + 4 > x.size() || entry.places == entry.at.size()) return;
    for (size_t k = i; k < i + 4; k++) {
      if (x[k] != '0' || y[k] != '1') return;
    }
    if (i + 4 < x.size() && x[i + 4] != y[i + 4]) return;
    entry.at[entry.places++] = static_cast<uint16_t>(i);
    i += 3;
  }
  entry.text = x;
  entry.state = Entry::kKept;
}

bool NumberRecords::Write(std::string_view word, RecordOutput& out, ExitStatus& status) {
  if (!IsTenDigitWord(word)) return false;
  const int16_t area = AreaCodeIndex(static_cast<int16_t>(Number3(word)));
  if (area == 0) return false;
  Entry& entry =
      entries_[static_cast<size_t>(area - 1) * 1000 + static_cast<size_t>(Number3(word.substr(4)))];
  if (entry.state == Entry::kEmpty) Fill(word, entry);
  if (entry.state != Entry::kKept) return false;
  char* written = out.AddInPlace(entry.text);
  for (uint8_t k = 0; k < entry.places; k++) std::memcpy(written + entry.at[k], word.data() + 8, 4);
  status = entry.status;
  return true;
}

}  // namespace dm
