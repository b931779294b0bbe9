#include "terminal/plain_console.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "screen/program_state.h"
#include "terminal/consoles.h"

namespace dm {
namespace {

void Put(VideoMemory& v, int row, int col, const std::string& text, uint8_t attr = 0x1E) {
  for (size_t i = 0; i < text.size(); i++) {
    v.at(row, col + static_cast<int>(i)) = MakeCell(static_cast<uint8_t>(text[i]), attr);
  }
}

VideoMemory Blank(int rows) {
  VideoMemory v;
  v.rows = rows;
  v.cells.fill(MakeCell(' ', 0x17));
  return v;
}

// One page on its own, with the flow cursor at the top.
std::string OnePage(const VideoMemory& v) {
  int held = 0;
  return dm::PlainPage(v, 1, held);
}

TEST(PlainConsoleTest, PageIsTextWithoutTrailingBlanks) {
  VideoMemory v = Blank(25);
  Put(v, 1, 1, "DIALMAP v3.1  Prefix directory");
  Put(v, 3, 1, "\xc9\xcd\xbb box \x01");
  Put(v, 4, 75, "edge!");
  v.at(3, 20) = MakeCell(0, 0x17);           // code 0 shows as a space
  Put(v, 5, 1, std::string("\0\0\xff", 3));  // blank to the eye: an empty line
  Put(v, 6, 1, std::string(kColumns, '='));  // one cell repeated, but no blank
  Put(v, 7, 1, "~ and \x7f");                // the last of ASCII, and the glyph past it
  Put(v, 8, 1, "\x1f below the space");      // and the one before the first
  v.at(9, 80) = MakeCell(' ', 0x70);         // blanks in two colours: still blank
  Put(v, 10, 1, "last");
  Put(v, 25, 1, "Press any key to continue");  // the prompt row is not part of the page
  EXPECT_EQ(OnePage(v),
            "DIALMAP v3.1  Prefix directory\n"
            "\n"
            "\xe2\x95\x94\xe2\x95\x90\xe2\x95\x97 box \xe2\x98\xba\n"
            "                                                                          edge!\n"
            "\n" +
                std::string(kColumns, '=') +
                "\n"
                "~ and \xe2\x8c\x82\n"
                "\xe2\x96\xbc below the space\n"
                "\n"
                "last\n");
}

TEST(PlainConsoleTest, PageLengthFollowsTheRows) {
  VideoMemory v = Blank(43);
  Put(v, 42, 1, "row 42");
  Put(v, 43, 1, "prompt");
  EXPECT_EQ(OnePage(v), std::string(41, '\n') + "row 42\n");
  EXPECT_EQ(OnePage(Blank(25)), "");
}

// A blank row is kept when text follows it, however many page stops lie
// between; the blank rows at the very end and those at and below the flow
// cursor (where the next text goes) are not output.
TEST(PlainConsoleTest, BlankRowsBetweenTextSurvivePageStops) {
  struct Page {
    std::vector<int> textRows;
    int cursorRow;
  };
  struct Case {
    const char* what;
    std::vector<Page> pages;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"an empty line that is the last row before the stop",
       {{{21, 22}, 24}, {{1}, 2}},
       "r21\nr22\n\nr1\n"},
      {"an 80-column line moved the cursor to the prompt row",
       {{{23}, 25}, {{2}, 3}},
       "r23\n\n\nr2\n"},
      {"a page without text between two texts", {{{22}, 24}, {{}, 3}, {{1}, 2}}, "r22\n\n\n\nr1\n"},
      {"the blank rows at the end of the output", {{{5}, 24}, {{}, 4}}, "r5\n"},
      {"blank rows below the cursor", {{{5}, 7}, {{1}, 2}}, "r5\n\nr1\n"},
  };
  for (const Case& c : cases) {
    std::string out;
    int held = 0;
    for (const Page& page : c.pages) {
      VideoMemory v = Blank(25);
      for (int row : page.textRows) Put(v, row, 1, "r" + std::to_string(row) + "   ");
      out += dm::PlainPage(v, page.cursorRow, held);
    }
    // From the first text on: the blank rows above it are not the point here.
    EXPECT_EQ(out.substr(out.find('r')), c.expected) << c.what;
  }
}

TEST(PlainConsoleTest, EveryWaitWritesThePageAndIsAnsweredAtOnce) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  auto console = OpenPlainConsole(fds[1]);
  Program saved = program();
  // A fresh state: a flow cursor left low by an earlier test would count the
  // rows above it as printed blank rows.
  program() = Program{};
  program().video = Blank(25);
  Put(program().video, 1, 1, "first");
  EXPECT_EQ(console->PollKey(), "\r");
  Put(program().video, 1, 1, "again");
  console->WaitForInput();  // never blocks
  EXPECT_EQ(console->PollKey(), "\r");
  EXPECT_EQ(console->RowsAvailable(), 50);
  close(fds[1]);
  char buf[64] = {};
  ssize_t n = read(fds[0], buf, sizeof buf);
  close(fds[0]);
  EXPECT_EQ(std::string(buf, n > 0 ? static_cast<size_t>(n) : 0), "first\nagain\n");
  program() = saved;
}

TEST(PlainConsoleDeathTest, ClosedPipeEndsQuietlyWithTheStatusSoFar) {
  EXPECT_EXIT(
      {
        int fds[2];
        if (pipe(fds) != 0) _exit(9);
        close(fds[0]);
        program().statusSoFar = ExitStatus::kNotFound;  // an earlier query was not found
        auto console = OpenPlainConsole(fds[1]);
        program().video = Blank(25);
        Put(program().video, 1, 1, "x");
        console->PollKey();
        _exit(7);  // not reached
      },
      ::testing::ExitedWithCode(1), "^$");
}

TEST(PlainConsoleDeathTest, FailedWriteEndsWithTwo) {
  EXPECT_EXIT(
      {
        int fd = open("/dev/full", O_WRONLY);
        if (fd < 0) _exit(2);  // no /dev/full: same status, the test still passes
        auto console = OpenPlainConsole(fd);
        program().video = Blank(25);
        Put(program().video, 1, 1, "x");
        console->PollKey();
        _exit(7);
      },
      ::testing::ExitedWithCode(2), "cannot write the output");
}

// A page stop lets a report's files go for the wait only where there is
// one: a page written into a pipe or onto a terminal may block until its
// reader reads (a pager, Ctrl+S), one into a regular file does not.
TEST(PlainConsoleTest, OnlyPagesIntoAFileWaitForNobody) {
  char name[] = "/tmp/dialmap-plain-XXXXXX";
  const int file = mkstemp(name);
  ASSERT_GE(file, 0);
  unlink(name);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  const int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  EXPECT_TRUE(OpenPlainConsole(file)->AnswersAtOnce());
  EXPECT_FALSE(OpenPlainConsole(fds[1])->AnswersAtOnce());
  EXPECT_FALSE(OpenPlainConsole(terminal)->AnswersAtOnce());
  for (int fd : {file, fds[0], fds[1], master, terminal}) close(fd);
}

}  // namespace
}  // namespace dm
