// The real program without a terminal: batch answers as plain text through
// a pipe, a closed pipe, and the interactive mode refused without a terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/harness.h"

namespace dm::e2e {
namespace {

TEST(PlainTest, BatchAnswerIsPlainText) {
  DataDir data;
  RunResult r = RunPlain({"818-555-1234"}, data.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const auto lines = Lines(r.out);
  ASSERT_GE(lines.size(), 3u) << r.out;
  EXPECT_EQ(lines[0], "DIALMAP v3.1  Prefix directory for L.A.");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2].find("The number 555-1234 is assigned to"), 0u) << lines[2];
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(r.out.find("Press any key"), std::string::npos);
}

TEST(PlainTest, LongListingGoesOutPageAfterPageWithoutPrompts) {
  DataDir data;
  RunResult r = RunPlain({"818", "213"}, data.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  const auto lines = Lines(r.out);
  EXPECT_GT(lines.size(), 48u);  // more than two screens
  for (const auto& line : lines) {
    EXPECT_TRUE(line.empty() || line.back() != ' ') << "trailing blank: [" << line << "]";
    EXPECT_LE(line.size(), 80u * 3);
  }
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(r.out.find("Press any key"), std::string::npos);
}

TEST(PlainTest, NoAnswerIsLostWhenALineFillsAllEightyColumns) {
  // In the sample, 310-229 is WEST LOS ANGELES: each answer line is exactly 80
  // columns, so every line end moves the flow cursor two rows.
  DataDir data;
  std::vector<std::string> args;
  for (int i = 10; i < 50; i++) args.push_back("310-229-10" + std::to_string(i));
  RunResult r = RunPlain(args, data.path());
  ASSERT_EQ(r.status, 0);
  size_t answers = 0;
  for (const auto& line : Lines(r.out)) {
    if (line.rfind("The number 229-10", 0) == 0) {
      EXPECT_EQ(line.size(), 80u) << line;
      answers++;
    }
  }
  EXPECT_EQ(answers, 40u) << r.out;
}

// The empty line after an error line stays also when it is the last row
// before a page stop; only the blank rows at the end of the output go.
TEST(PlainTest, BlankLinesSurviveThePageStops) {
  DataDir data;
  std::vector<std::string> args = {"BURBANK"};
  for (int i = 1; i <= 20; i++) args.push_back("W" + std::to_string(i));
  RunResult r = RunPlain(args, data.path());
  ASSERT_EQ(r.status, 1);  // W1 ... are unknown cities
  const auto lines = Lines(r.out);
  size_t first = 0;
  while (first < lines.size() && lines[first].rfind("W1 ", 0) != 0) first++;
  ASSERT_EQ(lines.size(), first + 39) << r.out;
  for (int i = 0; i < 20; i++) {
    EXPECT_EQ(lines[first + 2 * i],
              "W" + std::to_string(i + 1) + " - ERROR: Mixing numbers and letters");
    if (i < 19) {
      EXPECT_EQ(lines[first + 2 * i + 1], "") << "after W" << i + 1;
    }
  }
}

TEST(PlainTest, ClosedPipeEndsQuietly) {
  DataDir data;
  RunResult r = RunPlain({"818", "213", "714", "619"}, data.path(), 100);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.size(), 100u);
}

// The menu is refused when the keys come from a terminal but the output
// goes elsewhere; with no terminal to read, the queries are read from
// standard input instead (here none).
TEST(PlainTest, InteractiveModeNeedsATerminal) {
  DataDir data;
  Terminal t;
  ASSERT_TRUE(t.Start({"-c", "'" + DialmapPath() + "' > out 2> err"}, data.path(), {}, "/bin/sh"));
  EXPECT_EQ(t.WaitExit(), 2);
  EXPECT_NE(data.Read("err").find("the menu needs a terminal"), std::string::npos)
      << data.Read("err");
  EXPECT_EQ(data.Read("out"), "");

  RunResult r = RunPlain({}, data.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace dm::e2e
