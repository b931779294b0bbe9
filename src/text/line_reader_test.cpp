// The stream line reader over scripted sources: every input read whole and
// in chunks of every small size gives the same lines, faults and numbers;
// the source is asked for more only when no whole line is left.
#include "text/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace dm {
namespace {

// The lines of input as "n:text" or "n!fault", the source giving at most
// chunk bytes a call.
std::vector<std::string> Lines(const std::string& input, size_t chunk) {
  size_t pos = 0;
  LineReader reader([&](char* buffer, size_t size) -> ptrdiff_t {
    const size_t n = std::min({size, chunk, input.size() - pos});
    std::memcpy(buffer, input.data() + pos, n);
    pos += n;
    return static_cast<ptrdiff_t>(n);
  });
  std::vector<std::string> lines;
  StreamLine line;
  while (reader.Next(line)) {
    lines.push_back(std::to_string(line.number) +
                    (line.fault == LineFault::kNone
                         ? ":" + std::string(line.text)
                         : std::string("!") + LineFaultText(line.fault)));
  }
  EXPECT_FALSE(reader.failed());
  return lines;
}

struct Case {
  std::string input;
  std::vector<std::string> lines;
};

TEST(LineReaderTest, LinesAndFaultsWhateverTheChunks) {
  const std::string max(kMaxLineBytes, 'x');
  const std::vector<Case> cases = {
      {"", {}},
      {"818-555\n", {"1:818-555"}},
      {"a\nb", {"1:a", "2:b"}},
      {"a\r\nb\r\n", {"1:a", "2:b"}},
      {"a\r\r\n", {"1:a\r"}},
      {"\n\n", {"1:", "2:"}},
      {"\r\n", {"1:"}},
      {"a\rb\n", {"1:a\rb"}},
      {max + "\n" + max, {"1:" + max, "2:" + max}},
      {max + "\r\nz\n", {"1:" + max, "2:z"}},
      {max + "x\nz\n", {"1!longer than 4096 bytes", "2:z"}},
      {max + "x\r\n", {"1!longer than 4096 bytes"}},
      {max + "x", {"1!longer than 4096 bytes"}},
      {std::string(100000, 'y') + "\nz", {"1!longer than 4096 bytes", "2:z"}},
      {std::string(100000, '\0') + "\n", {"1!longer than 4096 bytes"}},
      {std::string("a\0b\nc\n", 6), {"1!holds a NUL byte", "2:c"}},
      {std::string("\0", 1), {"1!holds a NUL byte"}},
      {"caf\xc3\xa9\n", {"1:caf\xc3\xa9"}},
      {"\xe2\x94\x80\xf0\x9f\x93\x9e\n", {"1:\xe2\x94\x80\xf0\x9f\x93\x9e"}},
      {"\xc3\n\xc3\xa9", {"1!not valid UTF-8", "2:\xc3\xa9"}},
      {"\xc0\x80\n", {"1!not valid UTF-8"}},
      {"\xed\xa0\x80\n", {"1!not valid UTF-8"}},
      {"\xf4\x90\x80\x80\n", {"1!not valid UTF-8"}},
      {"\x80\n", {"1!not valid UTF-8"}},
      {"abcdefgh\xff\n", {"1!not valid UTF-8"}},
      {std::string("\xff\0\n", 3), {"1!holds a NUL byte"}},
  };
  for (const Case& c : cases) {
    for (size_t chunk :
         {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{4097}, size_t{1} << 20}) {
      EXPECT_EQ(Lines(c.input, chunk), c.lines)
          << "input of " << c.input.size() << " bytes in chunks of " << chunk;
    }
  }
}

// A line is handed out before the source is asked again: a pipe that holds
// one line and blocks must not keep the line's answer back.
TEST(LineReaderTest, AsksForMoreOnlyWhenNoWholeLineIsLeft) {
  const std::vector<std::string> chunks = {"818-555\n213-555\n", "310", "-555\n"};
  size_t calls = 0;
  LineReader reader([&](char* buffer, size_t size) -> ptrdiff_t {
    if (calls == chunks.size()) return 0;
    const std::string& c = chunks[calls++];
    EXPECT_LE(c.size(), size);
    std::memcpy(buffer, c.data(), c.size());
    return static_cast<ptrdiff_t>(c.size());
  });
  StreamLine line;
  ASSERT_TRUE(reader.Next(line));
  EXPECT_EQ(line.text, "818-555");
  EXPECT_EQ(calls, 1u);
  ASSERT_TRUE(reader.Next(line));
  EXPECT_EQ(line.text, "213-555");
  EXPECT_EQ(calls, 1u);
  ASSERT_TRUE(reader.Next(line));
  EXPECT_EQ(line.text, "310-555");
  EXPECT_EQ(calls, 3u);
  EXPECT_FALSE(reader.Next(line));
  EXPECT_FALSE(reader.failed());
}

// An overlong line costs no memory: the source is never offered more room
// than the one buffer, however long the line.
TEST(LineReaderTest, AnOverlongLineIsSkippedInTheOneBuffer) {
  size_t given = 0, largestRoom = 0;
  constexpr size_t kLine = size_t{64} << 20;
  LineReader reader([&](char* buffer, size_t size) -> ptrdiff_t {
    largestRoom = std::max(largestRoom, size);
    if (given > kLine) return 0;
    const size_t n = std::min<size_t>(size, kLine + 1 - given);
    std::memset(buffer, 'x', n);
    if (given + n == kLine + 1) buffer[n - 1] = '\n';
    given += n;
    return static_cast<ptrdiff_t>(n);
  });
  StreamLine line;
  ASSERT_TRUE(reader.Next(line));
  EXPECT_EQ(line.fault, LineFault::kTooLong);
  EXPECT_FALSE(reader.Next(line));
  EXPECT_LE(largestRoom, size_t{1} << 16);
}

TEST(LineReaderTest, AFailingSourceEndsTheLines) {
  int calls = 0;
  LineReader reader([&](char* buffer, size_t) -> ptrdiff_t {
    if (calls++ > 0) return -1;
    std::memcpy(buffer, "a\nb", 3);
    return 3;
  });
  StreamLine line;
  ASSERT_TRUE(reader.Next(line));
  EXPECT_EQ(line.text, "a");
  EXPECT_FALSE(reader.Next(line));  // "b" was cut off by the failure
  EXPECT_TRUE(reader.failed());
}

}  // namespace
}  // namespace dm
