// Hardening against what comes through the terminal and the command line:
// signals and a lost terminal in the middle of a listing and of a line
// input, a resize below the screen under a listing, a command line of
// 100,000 words, a typed line of 100,000 characters and a long stream of
// random key bytes. No crash, no hang, bounded memory, the terminal given back.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/hardening_fixture.h"

namespace dm::e2e {
namespace {

using HardeningInputTest = HardeningTest;

// SIGTERM, SIGHUP and SIGINT in the middle of a listing (at its page stop) and
// of a line input: the terminal is given back and the status is 128 + N.
TEST_F(HardeningInputTest, SignalsMidListingAndMidInputGiveTheTerminalBack) {
  struct {
    int sig;
    int status;
  } signals[] = {{SIGTERM, 143}, {SIGHUP, 129}, {SIGINT, 130}};
  for (const auto& c : signals) {
    for (bool listing : {true, false}) {
      SCOPED_TRACE(std::to_string(c.sig) + (listing ? " listing" : " input"));
      Terminal t;
      t.Prefill(kEarlier);
      const std::string stty = t.SttyState();
      if (listing) {
        Start(t, {"818"}, kPrompt);
        ASSERT_TRUE(t.Contains("AREA CODE 818"));
      } else {
        StartMenu(t);
        t.Send("1");
        ASSERT_TRUE(t.WaitForText("Enter a number: "));
        t.Send("818-55");
        ASSERT_TRUE(t.WaitForText("Enter a number: 818-55"));
      }
      t.Signal(c.sig);
      EXPECT_EQ(t.WaitExit(), c.status);
      ExpectGivenBack(t, stty);
    }
  }
}

// The terminal goes away (its window closed) in the middle of a listing and
// of a line input: the program ends, and nothing of its session is left.
TEST_F(HardeningInputTest, LostTerminalMidListingAndMidInputEndsTheProgram) {
  for (bool listing : {true, false}) {
    SCOPED_TRACE(listing ? "listing" : "input");
    Terminal t;
    if (listing) {
      Start(t, {"818"}, kPrompt);
    } else {
      StartMenu(t);
      t.Send("3");
      ASSERT_TRUE(t.WaitForText("Enter a city: "));
    }
    const int pid = t.pid();
    t.Hangup();
    const auto status = t.WaitExit();
    ASSERT_TRUE(status.has_value()) << "still running after the terminal went away";
    EXPECT_TRUE(*status == 2 || *status == 129) << *status;
    errno = 0;
    EXPECT_EQ(kill(-pid, 0), -1);  // no process of its session is left behind
    EXPECT_EQ(errno, ESRCH);
  }
}

// Made smaller than 18 rows at a page stop of a listing and back: the notice
// shows, a key typed meanwhile is held, the page comes back as it was, and
// the held key then goes on with the listing where it stood.
TEST_F(HardeningInputTest, ResizeBelowTheScreenMidListingAndBack) {
  Terminal t;
  Start(t, {"818"}, kPrompt);
  t.Settle();
  const std::string page = t.Screen();
  // The last entry of the page, from the row above the page stop.
  const std::string lastRow = t.Row(23);
  const int last = std::stoi(lastRow.substr(lastRow.rfind(" - ") - 3, 3));

  t.Resize(17, 80);
  ASSERT_TRUE(t.WaitForText("this one is 80 x 17.")) << t.Screen();
  t.Send(" ");  // held while the notice shows
  t.Settle();
  EXPECT_TRUE(t.Contains("this one is 80 x 17."));
  t.Resize(25, 80);
  const std::string next = " " + std::to_string(last + 1) + " - ";
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(1).rfind(next, 0) == 0; })) << t.Screen();
  EXPECT_FALSE(t.Contains("dialmap needs"));
  t.Send(std::string(40, ' '));  // the remaining pages and the final prompt
  EXPECT_EQ(t.WaitExit(), 0);
  EXPECT_NE(page.find("AREA CODE 818"), std::string::npos);
}

// Runs dialmap with args in dir, standard output to a file there; a run
// that takes longer than a minute is killed (status -1).
int RunToFile(const std::vector<std::string>& args, const std::string& dir, std::string& out) {
  const std::string outPath = dir + "/batch.out";
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    const std::string program = DialmapPath();
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (chdir(dir.c_str()) != 0 || !freopen("batch.out", "w", stdout) ||
        !freopen("/dev/null", "r", stdin)) {
      _exit(126);
    }
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  const int status = ReapWithin(pid, std::chrono::minutes(1));
  out = ReadFile(outPath);
  return status;
}

TEST_F(HardeningInputTest, CommandLineOfHundredThousandWordsIsAnsweredToTheEnd) {
  std::vector<std::string> args(99999, "X");
  args.push_back("818-555-1234");
  std::string out;
  EXPECT_EQ(RunToFile(args, data_.path(), out), 1);  // X is an error line
  size_t errors = 0;
  for (size_t at = 0; (at = out.find("X - ERROR: Unrecognized format\n", at)) != std::string::npos;
       at++) {
    errors++;
  }
  EXPECT_EQ(errors, 99999u);
  EXPECT_NE(out.find("The number 555-1234 is assigned to ARCADIA in the 818 area code (TOLL)\n",
                     out.size() - 200),
            std::string::npos);
}

// Sends bytes in pieces, taking the program's output between them so that
// neither side blocks on a full terminal buffer.
void SendInPieces(Terminal& t, const std::string& bytes, size_t piece = 2048) {
  for (size_t at = 0; at < bytes.size() && t.Running(); at += piece) {
    t.Send(std::string_view(bytes).substr(at, piece));
    t.Settle(std::chrono::milliseconds(5));
  }
}

TEST_F(HardeningInputTest, TypedLineOfHundredThousandCharactersIsBoundedAndAnswered) {
  Terminal t;
  StartMenu(t, kNoQuarantine);
  t.Send("1");
  ASSERT_TRUE(t.WaitForText("Enter a number: "));
  SendInPieces(t, std::string(2000, '5'));
  t.Settle();
  const long startKb = ResidentKb(t.pid());
  SendInPieces(t, std::string(98000, '5'));
  t.Settle();
  EXPECT_LT(ResidentKb(t.pid()) - startKb, 16 * 1024) << "memory grows with refused input";
  // The field ends at the screen's last cell: the last row is full of digits.
  EXPECT_EQ(t.Row(25), std::string(80, '5'));
  t.Send("\r");
  // The answer: the word echoed over whole rows, its error, the final prompt.
  ASSERT_TRUE(t.WaitFor([&] { return AllRows(t).find(kPrompt) != std::string::npos; }));
  EXPECT_NE(AllRows(t).find("5 - ERROR: Unrecognized format"), std::string::npos) << t.Screen();
  t.Send(" ");
  ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); })) << t.Screen();
  t.Send("9");
  EXPECT_EQ(t.WaitExit(), 0);
}

// Random terminal input in whole pieces: single bytes of any value (control
// codes, menu choices, invalid UTF-8) and escape sequences, whole or broken
// off, keypad keys, Alt keys. '9' (also as the keypad sends it) and a lone
// Esc are left out, so that the menu is never left.
std::vector<std::string> RandomInput(size_t pieces) {
  std::mt19937 random(20261223);
  std::vector<std::string> out;
  for (size_t i = 0; i < pieces; i++) {
    std::string piece;
    while (piece.size() < 1024) {
      const auto r = random() % 20;
      if (r == 0) {  // a control sequence, whole or broken off
        piece += "\x1b[";
        for (auto n = random() % 7; n > 0; n--) {
          const auto c = static_cast<char>(0x20 + random() % 95);
          piece += c == '9' ? '8' : c;  // what follows the sequence's end is typed
        }
      } else if (r == 1) {  // a keypad or function key; Esc O y would be the keypad's 9
        static constexpr std::string_view kFinals = "ABCDFHMPQRSXjklmnopqrstuvwx";
        piece += random() % 2 ? "\x1bO" : "\x1bO1;5";
        piece += kFinals[random() % kFinals.size()];
      } else if (r == 2) {
        piece += std::string("\x1b") + static_cast<char>('a' + random() % 26);
      } else {
        char c;
        do {
          c = static_cast<char>(random() & 0xFF);
        } while (c == '9' || c == '\x1b');
        piece += c;
      }
    }
    out.push_back(piece);
  }
  return out;
}

// A long stream of random input into the menu and wherever it leads: the
// program takes it all with bounded memory and then still answers a signal
// by giving the terminal back.
TEST_F(HardeningInputTest, RandomKeyStreamNeitherCrashesNorGrowsNorHangs) {
  const std::vector<std::string> input = RandomInput(300);
  Terminal t;
  t.Prefill(kEarlier);
  const std::string stty = t.SttyState();
  StartMenu(t, kNoQuarantine);
  long startKb = 0;
  for (size_t i = 0; i < input.size(); i++) {
    ASSERT_TRUE(t.Running()) << "ended with " << t.WaitExit().value_or(-1) << " after piece " << i
                             << ":\n"
                             << t.Screen();
    t.Send(input[i]);
    t.Settle(std::chrono::milliseconds(5));
    if (i == 20) startKb = ResidentKb(t.pid());
  }
  t.Settle();
  ASSERT_TRUE(t.Running()) << t.Screen();
  EXPECT_LT(ResidentKb(t.pid()) - startKb, 16 * 1024) << "memory grows with input";
  t.Signal(SIGTERM);
  EXPECT_EQ(t.WaitExit(), 143);
  ExpectGivenBack(t, stty);
}

}  // namespace
}  // namespace dm::e2e
