// Fuzz target for the stream's readers: the line reader over arbitrary bytes
// given in chunks of any size, against a plain model of lines, and the
// dialed-number reader over every line it hands out, against a plain model
// of the notations. The first byte picks the chunk size and the home area
// code; the rest is the stream.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "lookup/classify.h"
#include "lookup/dialed_number.h"
#include "text/line_reader.h"

namespace {

using dm::fuzz::Check;

// Well-formed UTF-8 by the table of the standard: no overlong form, no
// surrogate, nothing past U+10FFFF.
bool WellFormed(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned c = b(i);
    size_t n = 0;
    unsigned lo = 0x80, hi = 0xBF;
    if (c < 0x80) {
      i++;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      n = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    } else {
      return false;
    }
    if (i + n >= s.size()) return false;  // cut short
    if (b(i + 1) < lo || b(i + 1) > hi) return false;
    for (size_t k = 2; k <= n; k++) {
      if (b(i + k) < 0x80 || b(i + k) > 0xBF) return false;
    }
    i += n + 1;
  }
  return true;
}

struct ModelLine {
  std::string text;
  dm::LineFault fault = dm::LineFault::kNone;
};

// The lines of input: each ends at LF (the last one may end at the end), one
// CR before its end dropped, then told by its first fault.
std::vector<ModelLine> ModelLines(const std::string& input) {
  std::vector<ModelLine> lines;
  size_t start = 0;
  while (start < input.size()) {
    size_t end = input.find('\n', start);
    const bool last = end == std::string::npos;
    if (last) end = input.size();
    std::string text = input.substr(start, end - start);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    ModelLine line;
    if (text.size() > dm::kMaxLineBytes) {
      line.fault = dm::LineFault::kTooLong;
    } else if (text.find('\0') != std::string::npos) {
      line.fault = dm::LineFault::kNul;
    } else if (!WellFormed(text)) {
      line.fault = dm::LineFault::kNotUtf8;
    } else {
      line.text = text;
    }
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// What the dialed-number reader should make of text.
std::string ModelDialed(std::string_view text, const std::string& home) {
  std::string digits;
  bool plus = true;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      digits += c;
      plus = false;
    } else if (c == '+' && plus) {
      plus = false;
    } else if (std::strchr(" -.()", c) == nullptr || c == '\0') {
      return dm::kNotATelephoneNumber;
    }
  }
  if (digits.size() == 11 && digits[0] == '1') digits.erase(0, 1);
  if (digits.size() == 7) {
    if (home.empty()) return dm::kNotOfTheAreaCodes;
    digits = home + digits;
  } else if (digits.size() == 10) {
    static const char* const kSeven[] = {"818", "213", "714", "619", "805", "602", "310"};
    bool ours = false;
    for (const char* a : kSeven) ours = ours || digits.compare(0, 3, a) == 0;
    if (!ours) return dm::kNotOfTheAreaCodes;
  } else {
    return dm::kNotATelephoneNumber;
  }
  return digits.substr(0, 3) + "-" + digits.substr(3, 3) + "-" + digits.substr(6);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t chunk = 1 + data[0] % 97 + (data[0] >= 200 ? 5000 : 0);
  const std::string home = data[0] % 3 == 0 ? "" : data[0] % 3 == 1 ? "818" : "213";
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);

  size_t pos = 0;
  dm::LineReader reader([&](char* buffer, size_t room) -> ptrdiff_t {
    Check(room > 0);
    size_t n = chunk < room ? chunk : room;
    if (n > input.size() - pos) n = input.size() - pos;
    std::memcpy(buffer, input.data() + pos, n);
    pos += n;
    return static_cast<ptrdiff_t>(n);
  });
  const std::vector<ModelLine> expected = ModelLines(input);
  dm::StreamLine line;
  size_t count = 0;
  while (reader.Next(line)) {
    Check(count < expected.size());
    Check(line.number == static_cast<int64_t>(count + 1));
    Check(line.fault == expected[count].fault);
    Check(line.text == expected[count].text);
    if (line.fault == dm::LineFault::kNone) {
      const dm::DialedNumber d = dm::ReadDialedNumber(line.text, home);
      const std::string model = ModelDialed(line.text, home);
      Check((d.read() ? d.word : d.error) == model);
      Check(d.read() == d.error.empty() && d.read() != d.word.empty());
      if (d.read()) {
        const std::string kind = dm::ClassifyQuery(d.word);
        Check(kind == "4" || kind == "Prefix too low");
      }
    }
    count++;
  }
  Check(!reader.failed());
  Check(count == expected.size());
  Check(pos == input.size());
  return 0;
}
