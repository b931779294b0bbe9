/*
 * Feeds CsvReader from strings in memory and compares the rows it hands out with expected ones.
 * ReadAll is the shared path: its source copies the input out in pieces, Next runs until it
 * returns false, and the rows are copied out for the tests to check fields, text, line numbers and
 * faults. Several tests repeat the same input with another piece size, so that a result depending
 * on where a read ends shows up as a difference. The read error test scripts its own source, since
 * ReadAll's cannot fail.
 */
#include "text/csv_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace dm {
namespace {

// Owns its strings because the views in a CsvRow last only until the next call of Next. The
// defaulted comparison takes in plain, line and fault too, so two reads of one input must agree on
// more than the fields.
struct ReadRow {
  std::vector<std::string> fields;
  std::string text;
  bool plain;
  int64_t line;
  CsvFault fault;
  bool operator==(const ReadRow&) const = default;
};

// Every row of input, handed to the reader at most `chunk` bytes a read.
std::vector<ReadRow> ReadAll(const std::string& input, size_t chunk = 1 << 20) {
  size_t offset = 0;
  CsvReader reader([&](char* into, size_t room) -> long {
    // Once the input is used up the last term is 0, and returning 0 is how the source tells the
    // reader that the input has ended.
    const size_t n = std::min({room, chunk, input.size() - offset});
    std::memcpy(into, input.data() + offset, n);
    offset += n;
    return static_cast<long>(n);
  });
  std::vector<ReadRow> rows;
  CsvRow row;
  while (reader.Next(row)) {
    ReadRow r{{}, std::string(row.text), row.plain, row.line, row.fault};
    for (std::string_view f : row.fields) r.fields.emplace_back(f);
    rows.push_back(r);
  }
  // Holds for every input passed here: skipped bytes, such as a byte-order mark, empty lines or an
  // overlong row, still count as taken from the source.
  EXPECT_EQ(reader.bytesRead(), input.size());
  return rows;
}

std::vector<std::vector<std::string>> FieldsOf(const std::vector<ReadRow>& rows) {
  std::vector<std::vector<std::string>> fields;
  for (const ReadRow& r : rows) fields.push_back(r.fields);
  return fields;
}

using Fields = std::vector<std::vector<std::string>>;

struct Case {
  const char* what;
  std::string input;
  Fields fields;
};

// A quote opens a quoted field only at the field's start: ab"c keeps its quote, while "ab"c loses
// the pair and becomes abc. In the quoted empty case the second field is four quotes, an outer
// pair around a doubled one, so its value is a single quote.
TEST(CsvReader, FieldsOfEachForm) {
  const Case cases[] = {
      {"LF rows", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
      {"CRLF rows", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
      {"no line end at the end", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
      {"byte-order mark", "\xEF\xBB\xBFnumber,x\n1,2\n", {{"number", "x"}, {"1", "2"}}},
      {"empty fields", ",a,,\n", {{"", "a", "", ""}}},
      {"comma in quotes", "\"a,b\",c\n", {{"a,b", "c"}}},
      {"quotes in the first eight bytes of a long row",
       "\"a,b\",cd,efghijkl\n",
       {{"a,b", "cd", "efghijkl"}}},
      {"a control byte in the first eight", "a\tb,cdefghijklmn\n", {{"a\tb", "cdefghijklmn"}}},
      {"doubled quote", "\"say \"\"hi\"\"\",x\n", {{"say \"hi\"", "x"}}},
      {"LF in quotes", "\"one\ntwo\",x\n", {{"one\ntwo", "x"}}},
      {"CRLF in quotes", "\"one\r\ntwo\"\r\nnext\r\n", {{"one\r\ntwo"}, {"next"}}},
      {"quoted empty", "\"\",\"\"\"\"\n", {{"", "\""}}},
      {"empty lines are no rows", "a\n\n\r\nb\n\n", {{"a"}, {"b"}}},
      {"quote inside an unquoted field", "ab\"c,d\n", {{"ab\"c", "d"}}},
      {"bytes after the closing quote", "\"ab\"c,d\n", {{"abc", "d"}}},
      {"CR inside an unquoted field", "a\rb,c\n", {{"a\rb", "c"}}},
      {"UTF-8 kept", "CAF\xC3\x89,\xE2\x82\xAC\n", {{"CAF\xC3\x89", "\xE2\x82\xAC"}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FieldsOf(ReadAll(c.input)), c.fields) << c.what;
    // Read a byte at a time the rows are the same: no row is cut at a read.
    EXPECT_EQ(ReadAll(c.input, 1), ReadAll(c.input)) << c.what;
  }
}

TEST(CsvReader, TextIsTheRowAsReadAndPlainOnlyWithoutQuotes) {
  // The CR in the third row is followed by r, not LF, so it stays in the text as a control
  // character and makes plain false without any quote.
  const std::vector<ReadRow> rows = ReadAll("a,b\r\n\"x,y\",z\nq\rr,s\n");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].text, "a,b");
  EXPECT_TRUE(rows[0].plain);
  EXPECT_EQ(rows[1].text, "\"x,y\",z");
  EXPECT_FALSE(rows[1].plain);
  EXPECT_FALSE(rows[2].plain);  // a CR that is no line end
}

TEST(CsvReader, LinesCountTheBreaksInsideQuotes) {
  const std::vector<ReadRow> rows = ReadAll("h\n\"a\nb\nc\"\n\nlast\n");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].line, 1);
  EXPECT_EQ(rows[1].line, 2);
  EXPECT_EQ(rows[2].line, 6);
}

TEST(CsvReader, FaultsKeepTheRowAndTheReaderGoesOn) {
  static const char kInput[] =
      "ok\nnul\0here,x\nbad\xFF,x\nover\xC0\xAF\nsurrogate\xED\xA0\x80\nfine\n\"open,x\n";
  // The explicit length carries the input past its embedded NUL, where a plain C string would
  // stop; the 1 taken off is the literal's own terminator.
  const std::vector<ReadRow> rows = ReadAll(std::string(kInput, sizeof kInput - 1));
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0].fault, CsvFault::kNone);
  EXPECT_EQ(rows[1].fault, CsvFault::kNul);
  EXPECT_EQ(rows[2].fault, CsvFault::kNotUtf8);
  // C0 AF is an overlong form of the slash and ED A0 80 encodes a surrogate; both have the shape
  // of UTF-8 sequences but are not valid.
  EXPECT_EQ(rows[3].fault, CsvFault::kNotUtf8);
  EXPECT_EQ(rows[4].fault, CsvFault::kNotUtf8);
  EXPECT_EQ(rows[5].fault, CsvFault::kNone);
  EXPECT_EQ(rows[6].fault, CsvFault::kUnterminated);
  // The opening quote is gone, and the final LF belongs to the value because the quotes were never
  // closed.
  EXPECT_EQ(rows[6].fields, (std::vector<std::string>{"open,x\n"}));
}

TEST(CsvReader, TooLongARowIsSkippedToItsEndQuotesAndAll) {
  // A quoted line break inside the long row does not end it.
  const std::string longRow = "\"" + std::string(kCsvMaxRow, 'x') + "\n,\",y\n";
  // The first size leaves only the reader's room to limit a read; the second spreads the long row
  // over more than 16 reads, so the skip must remember across them that it is inside quotes.
  for (size_t chunk : {size_t{1} << 20, size_t{4096}}) {
    const std::vector<ReadRow> rows = ReadAll("head\n" + longRow + "after\n", chunk);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].fault, CsvFault::kTooLong);
    EXPECT_TRUE(rows[1].fields.empty());
    EXPECT_EQ(rows[1].line, 2);
    EXPECT_EQ(rows[2].fields, (std::vector<std::string>{"after"}));
    EXPECT_EQ(rows[2].line, 4);
  }
  // The longest row kept is kCsvMaxRow bytes with its line end.
  const std::string longest = std::string(kCsvMaxRow - 1, 'z') + "\n";
  // 65535 letters and the LF make exactly kCsvMaxRow bytes; one more letter in front tips the row
  // over.
  EXPECT_EQ(ReadAll(longest)[0].fault, CsvFault::kNone);
  EXPECT_EQ(ReadAll("z" + longest)[0].fault, CsvFault::kTooLong);
}

TEST(CsvReader, ManyRowsAcrossBufferRefills) {
  std::string input;
  for (int i = 0; i < 50000; i++)
    input += std::to_string(i) + ",\"q," + std::to_string(i) + "\"\r\n";
  // Rows with five-digit numbers are 17 bytes long and 7001 is no multiple of 17, so the ends of
  // full reads fall at shifting places inside rows.
  const std::vector<ReadRow> rows = ReadAll(input, 7001);
  ASSERT_EQ(rows.size(), 50000u);
  for (int i = 0; i < 50000; i += 997) {
    EXPECT_EQ(rows[i].fields,
              (std::vector<std::string>{std::to_string(i), "q," + std::to_string(i)}));
    EXPECT_EQ(rows[i].line, i + 1);
  }
}

// Rows of every length over the bytes that matter to the split (commas, a
// byte each side of the comma, a tab, a byte past ASCII), against a split at
// every comma: rows read eight bytes at a time and rows read byte by byte
// must both be cut where the commas are.
TEST(CsvReader, UnquotedRowsAreCutAtEveryCommaAndNowhereElse) {
  // Neither a quote nor an LF is among these, so a plain search for commas gives the right answer
  // to compare with.
  const char alphabet[] = {',', '-', '+', '0', '9', ' ', 'a', '\t', '\x7f', '\xc3', '\xa9', '\r'};
  // A fixed seed gives the same rows on every run, so a failure can be repeated.
  uint32_t seed = 12345;
  const auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  std::string input;
  Fields expected;
  for (int r = 0; r < 3000; r++) {
    std::string row;
    // At least 1, because an empty line would give no row and expected would have one too many.
    const size_t length = 1 + next() % 40;
    while (row.size() < length) {
      const char c = alphabet[next() % sizeof alphabet];
      // A drawn C3 brings its A9 along and an A9 drawn alone is dropped, so the row stays valid
      // UTF-8. A CR is refused as the last byte, where the LF added below would turn it into part
      // of the line end.
      if (c == '\xc3') {
        row += "\xc3\xa9";  // UTF-8 kept whole
      } else if (c != '\xa9' && !(c == '\r' && row.size() + 1 == length)) {
        row += c;
      }
    }
    input += row + (r % 3 == 0 ? "\r\n" : "\n");
    std::vector<std::string> fields;
    size_t start = 0;
    for (size_t comma; (comma = row.find(',', start)) != std::string::npos; start = comma + 1) {
      fields.push_back(row.substr(start, comma - start));
    }
    // What follows the last comma is a field even when empty: "a," gives "a" and "".
    fields.push_back(row.substr(start));
    expected.push_back(fields);
  }
  EXPECT_EQ(FieldsOf(ReadAll(input)), expected);
  EXPECT_EQ(FieldsOf(ReadAll(input, 1)), expected);
}

TEST(CsvReader, AReadErrorEndsTheInput) {
  bool first = true;
  CsvReader reader([&](char* into, size_t) -> long {
    if (!first) return -1;
    first = false;
    std::memcpy(into, "a\nb", 3);
    return 3;
  });
  CsvRow row;
  ASSERT_TRUE(reader.Next(row));
  EXPECT_EQ(row.fields[0], "a");
  ASSERT_TRUE(reader.Next(row));
  // The source fails right after "b", yet the unfinished row is still handed out; only the call
  // after it returns false, and readFailed then tells the failure from a normal end.
  EXPECT_EQ(row.fields[0], "b");
  EXPECT_FALSE(reader.Next(row));
  EXPECT_TRUE(reader.readFailed());
}

}  // namespace
}  // namespace dm
