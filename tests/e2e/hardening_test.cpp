// Hardening: the real program against data files of the wrong size or with
// strange bytes, files that vanish or turn into directories, a second
// instance writing while the first reads, signals and a lost terminal in the
// middle of work, a resize under a listing, and huge or random input. Every
// case ends with an answer or a clear message, never a crash or a hang, and
// the data files keep their size and every byte not meant to change.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "e2e/harness.h"

namespace dm::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPrompt = "Press any key to continue";
constexpr const char* kMenuLast = "9) Exit to DOS";
constexpr const char* kEarlier = "$ earlier output\r\n$ dialmap\r\n";
constexpr size_t kPrefixFileSize = 5604;
constexpr size_t kBurbankOffset = 354;  // 818-555 in the sample: city 1, BURBANK

bool MenuShown(const Terminal& t) {
  return t.Contains(kMenuLast) && t.CharAt(t.rows(), 80) == 0xB0;
}

// Every row of the screen, end to end: a text that wraps is found whole.
std::string AllRows(const Terminal& t) {
  std::string all;
  for (int r = 1; r <= t.rows(); r++) all += t.Row(r);
  return all;
}

// For the memory checks: a sanitizer build keeps freed memory in quarantine,
// which would look like growth; without it, resident memory is what is in use.
const std::vector<std::string> kNoQuarantine = {"ASAN_OPTIONS=quarantine_size_mb=0"};

// The resident set of a running process in kB, 0 when it cannot be read.
long ResidentKb(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  while (in >> key) {
    if (key == "VmRSS:") {
      long kb = 0;
      in >> kb;
      return kb;
    }
  }
  return 0;
}

class HardeningTest : public ::testing::Test {
 protected:
  std::string Prefix() const { return data_.Read("dialmap.dat"); }
  std::string Cities() const { return data_.Read("dmcity.dat"); }

  void Start(Terminal& t, const std::vector<std::string>& args, const std::string& text) {
    std::string error;
    ASSERT_TRUE(t.Start(args, data_.path(), {}, DialmapPath(), &error)) << error;
    ASSERT_TRUE(t.WaitForText(text)) << t.Screen();
  }
  // env: extra "NAME=value" entries for the program.
  void StartMenu(Terminal& t, const std::vector<std::string>& env = {}) {
    std::string error;
    ASSERT_TRUE(t.Start({}, data_.path(), env, DialmapPath(), &error)) << error;
    ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); })) << t.Screen();
  }
  // From the menu: choice 1, the number, Enter; waits for `answer`, then back to the menu.
  void SearchNumber(Terminal& t, const std::string& number, const std::string& answer) {
    t.Send("1");
    ASSERT_TRUE(t.WaitForText("Enter a number: ")) << t.Screen();
    t.Send(number + "\r");
    ASSERT_TRUE(t.WaitForText(answer)) << t.Screen();
    ASSERT_TRUE(t.WaitForText(kPrompt));
    t.Send(" ");
    ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); })) << t.Screen();
  }
  // The terminal as the user had it: modes, primary screen, cursor shown.
  void ExpectGivenBack(const Terminal& t, const std::string& stty) {
    EXPECT_EQ(t.SttyState(), stty);
    EXPECT_FALSE(t.AltScreen());
    EXPECT_TRUE(t.CursorVisible());
    EXPECT_EQ(t.Row(1).substr(0, 16), "$ earlier output");
  }

  DataDir data_;
};

TEST_F(HardeningTest, PrefixFileOfAnyLengthIsReadAndNeverResized) {
  const std::string sample = Prefix();
  for (size_t length : {size_t{0}, size_t{1}, size_t{355}, size_t{5598}, size_t{5600},
                        size_t{5602}, size_t{5605}, size_t{9000}}) {
    SCOPED_TRACE(length);
    std::string file = sample.substr(0, std::min(length, sample.size()));
    file.resize(length, '\x02');
    data_.Write("dialmap.dat", file);
    const RunResult r = RunPlain({"818-555", "310-999", "602"}, data_.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Prefix 555 of 818 is byte 355: present from that length on.
    EXPECT_NE(r.out.find(length >= 355 ? "The prefix 555 is assigned to BURBANK"
                                       : "The prefix 555 is NOT ASSIGNED"),
              std::string::npos)
        << r.out.substr(0, 400);
    EXPECT_NE(r.out.find("The prefix 999 is "), std::string::npos);
    EXPECT_NE(r.out.find(" 999 - "), std::string::npos);  // the listing ran to its end
    EXPECT_EQ(Prefix(), file);
  }
}

TEST_F(HardeningTest, CityFileOfAnyLengthIsReadAndNeverResized) {
  const std::string sample = Cities();
  for (size_t length : {size_t{0}, size_t{7}, size_t{16}, size_t{17}, size_t{3183},
                        size_t{3185}, size_t{6000}}) {
    SCOPED_TRACE(length);
    std::string file = sample.substr(0, std::min(length, sample.size()));
    file.resize(length, 'Q');
    data_.Write("dmcity.dat", file);
    const RunResult r = RunPlain({"818-555", "BURBANK", "818"}, data_.path());
    EXPECT_EQ(r.status, 0) << r.err;
    if (length >= 7) {
      EXPECT_NE(r.out.find("BURBANK (818 area code) (LOCAL)"), std::string::npos) << r.out;
    } else {
      EXPECT_NE(r.out.find("BURBANK - ERROR: City not supported by DIALMAP"), std::string::npos);
    }
    EXPECT_NE(r.out.find(" 999 - "), std::string::npos);
    EXPECT_EQ(Cities(), file);
  }
}

TEST_F(HardeningTest, SettingsBytesOutOfRangeStillGiveAWorkingProgram) {
  std::string file = Prefix();
  file[5600] = file[5601] = file[5602] = static_cast<char>(200);
  file[5603] = 7;  // no such row count: the run uses 25
  data_.Write("dialmap.dat", file);

  const RunResult r = RunPlain({"818-555"}, data_.path());
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("assigned to BURBANK"), std::string::npos);

  Terminal t;
  StartMenu(t);
  EXPECT_EQ(t.CharAt(6, 18), 0xC9);  // the box where 25 rows put it
  t.Send("4");  // the colour screen takes the stored values modulo 16
  ASSERT_TRUE(t.WaitForText("Current highlight color:")) << t.Screen();
  t.Send("\x1b");
  ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); })) << t.Screen();
  t.Send("5");
  ASSERT_TRUE(t.WaitForText("Choose text mode: ")) << t.Screen();
  t.Send("\r");
  ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); })) << t.Screen();
  t.Send("9");
  EXPECT_EQ(t.WaitExit(), 0);
  EXPECT_EQ(Prefix(), file);  // nothing was saved, so nothing was rewritten
}

TEST_F(HardeningTest, CityNumbersAbove199ReadAsNotAssigned) {
  std::string file = Prefix();
  for (int n = 200; n <= 255; n++) file[static_cast<size_t>(n - 200)] = static_cast<char>(n);
  data_.Write("dialmap.dat", file);  // 818-201 .. 818-256 hold 200 .. 255

  const RunResult r = RunPlain({"818-201", "818-255", "818-256", "818"}, data_.path());
  EXPECT_EQ(r.status, 0);
  for (const char* line : {"The prefix 201 is NOT ASSIGNED in the 818 area code\n",
                           "The prefix 255 is NOT ASSIGNED in the 818 area code\n",
                           "The prefix 256 is NOT ASSIGNED in the 818 area code\n"}) {
    EXPECT_NE(r.out.find(line), std::string::npos) << line;
  }
  EXPECT_NE(r.out.find(" 201 - NOT ASSIGNED"), std::string::npos);
  EXPECT_NE(r.out.find(" 256 - NOT ASSIGNED"), std::string::npos);

  Terminal t;  // the editor shows such a prefix as unassigned
  StartMenu(t);
  t.Send("7");
  ASSERT_TRUE(t.WaitForText("Enter area code: "));
  t.Send("818\r");
  ASSERT_TRUE(t.WaitForText("Enter prefix: "));
  t.Send("255\r");
  ASSERT_TRUE(t.WaitForText("City currently assigned is: UNASSIGNED")) << t.Screen();
  t.Send("\r");  // CR skips
  ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); })) << t.Screen();
  t.Send("9");
  EXPECT_EQ(t.WaitExit(), 0);
  EXPECT_EQ(Prefix(), file);
}

TEST_F(HardeningTest, ControlBytesInACityNameAreShownAsGlyphsNeverSent) {
  // Escape sequences, bell, backspace, line ends, NUL and DEL in record 1.
  const std::string name("\x1b[2J\x07\x08\r\n\x00\x7f\x01\x1b" "cAB", 16);
  std::string cities = Cities();
  cities.replace(0, 16, name);
  data_.Write("dmcity.dat", cities);

  const RunResult r = RunPlain({"818-555"}, data_.path());
  EXPECT_EQ(r.status, 0);
  for (char c : r.out) {
    const auto b = static_cast<unsigned char>(c);
    EXPECT_TRUE(b == '\n' || (b >= 32 && b != 127)) << "raw byte " << int{b} << " in the output";
  }
  EXPECT_NE(r.out.find("\xe2\x86\x90[2J"), std::string::npos) << r.out;  // ESC as its arrow

  Terminal t;
  Start(t, {"818-555"}, kPrompt);
  EXPECT_EQ(t.Row(1).substr(0, 12), "DIALMAP v3.1");  // no escape reached the terminal
  const std::string row = t.Row(3);
  const std::string shown("\x1b[2J\x07\x08\r\n \x7f\x01\x1b" "CAB");
  EXPECT_NE(row.find("assigned to " + shown), std::string::npos) << row;
  t.Send(" ");
  EXPECT_EQ(t.WaitExit(), 0);
  EXPECT_EQ(Cities(), cities);
}

TEST_F(HardeningTest, ADataFileThatIsADirectoryEndsTheStartWithItsMessage) {
  struct {
    const char* name;
    const char* message;
  } cases[] = {
      {"dmcity.dat", "The file DMCITY.DAT must be in the same directory as DM31.EXE!\n"},
      {"dialmap.dat", "The file DIALMAP.DAT must be in the same directory as DM31.EXE!\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DataDir data;
    const fs::path file = fs::path(data.path()) / c.name;
    fs::remove(file);
    fs::create_directory(file);
    const RunResult r = RunPlain({"818-555"}, data.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_TRUE(fs::is_empty(file));
  }
}

TEST_F(HardeningTest, UnreadableOrReadOnlyFilesAreToldNotIgnored) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads and writes files whatever their mode";
  const std::string file = Prefix();
  const std::string path = data_.path() + "/dialmap.dat";
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  RunResult r = RunPlain({"818-555"}, data_.path());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("DIALMAP.DAT"), std::string::npos) << r.err;

  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  Terminal t;
  StartMenu(t);
  t.Send("4");
  ASSERT_TRUE(t.WaitForText("Current highlight color:"));
  t.Send("\r");  // save: refused, and said so
  ASSERT_TRUE(t.WaitForText("Can't save: the file is read-only")) << t.Screen();
  t.Send(" ");
  ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); }));
  t.Send("9");
  EXPECT_EQ(t.WaitExit(), 0);
  chmod(path.c_str(), 0644);
  EXPECT_EQ(Prefix(), file);
}

TEST_F(HardeningTest, DataFilesRemovedWhileRunningAreReportedAndNotRecreated) {
  Terminal t;
  StartMenu(t);
  SearchNumber(t, "818-555", "assigned to BURBANK");
  fs::remove(fs::path(data_.path()) / "dialmap.dat");
  SearchNumber(t, "818-555", "Can't read DIALMAP.DAT (file not found)");
  t.Send("6");  // the city file is still there
  ASSERT_TRUE(t.WaitForText("BURBANK")) << t.Screen();
  fs::remove(fs::path(data_.path()) / "dmcity.dat");
  for (int i = 0; i < 5 && !MenuShown(t); i++) {
    ASSERT_TRUE(t.WaitForText(kPrompt));
    t.Send(" ");
    t.Settle(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); })) << t.Screen();
  t.Send("6");
  ASSERT_TRUE(t.WaitForText("Can't read: the file is missing")) << t.Screen();
  t.Send(" ");
  ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); }));
  t.Send("9");
  EXPECT_EQ(t.WaitExit(), 0);
  EXPECT_FALSE(fs::exists(fs::path(data_.path()) / "dialmap.dat"));
  EXPECT_FALSE(fs::exists(fs::path(data_.path()) / "dmcity.dat"));
}

// The entry of prefix p in a plain listing of an area code: its 16 characters.
std::string ListedEntry(const std::string& listing, int p) {
  const size_t at = listing.find(" " + std::to_string(p) + " - ");
  return at == std::string::npos ? "" : listing.substr(at + 7, 16);
}

// One instance edits prefixes and colours in a terminal while another lists
// the same area code again and again. Each save lands or is refused with a
// message; the file ends holding exactly the saves that were told as done;
// every listing is whole (or refused at its start), never torn.
TEST_F(HardeningTest, TwoInstancesEditAndListWithoutLosingOrTearingBytes) {
  const std::string before = Prefix();
  const RunResult first = RunPlain({"818"}, data_.path());
  ASSERT_EQ(first.status, 0);
  // The second instance: listings of 818 until the stop file appears.
  const std::string loop = "i=0; while [ ! -e stop ]; do i=$((i+1)); '" + DialmapPath() +
                           "' 818 > out.$i 2>&1; echo $? >> status; done";
  const pid_t lister = fork();
  ASSERT_GE(lister, 0);
  if (lister == 0) {
    if (chdir(data_.path().c_str()) != 0) _exit(126);
    execl("/bin/sh", "sh", "-c", loop.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }

  const char* const cities[] = {"BURBANK", "GLENDALE", "VAN NUYS"};  // city numbers 1, 2, 3
  std::string expected = before;
  int landed = 0, refused = 0;
  int foreground = before[5601];
  Terminal t;
  StartMenu(t);
  for (int pass = 0; pass < 12; pass++) {
    const int prefix = 555 + pass % 4;
    t.Send("7");
    ASSERT_TRUE(t.WaitForText("Enter area code: "));
    t.Send("818\r");
    ASSERT_TRUE(t.WaitForText("Enter prefix: "));
    t.Send(std::to_string(prefix) + "\r");
    // Reading the current city is refused too while a listing holds the file.
    ASSERT_TRUE(t.WaitFor([&] {
      return t.Contains("Change to [CR skips]: ") || t.Contains("the file is in use");
    })) << t.Screen();
    if (!t.Contains("the file is in use")) {
      t.Send(std::string(cities[pass % 3]) + "\r");
      ASSERT_TRUE(t.WaitFor([&] {
        return t.Contains("now assigned to") || t.Contains("Can't save: the file is in use");
      })) << t.Screen();
    }
    if (t.Contains("now assigned to")) {
      landed++;
      expected[static_cast<size_t>(prefix - 201)] = static_cast<char>(pass % 3 + 1);
      t.Send("N\r");
    } else {
      refused++;
      t.Send(" ");
    }
    ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); })) << t.Screen();

    t.Send("4");  // the colour screen: the foreground one step on, then save
    ASSERT_TRUE(t.WaitForText("Current highlight color:"));
    t.Send(keys::kRight);
    t.Send("\r");
    foreground = (foreground + 1) % 16;
    ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t) || t.Contains("Can't save"); }))
        << t.Screen();
    if (t.Contains("Can't save")) {
      EXPECT_TRUE(t.Contains("Can't save: the file is in use")) << t.Screen();
      refused++;
      t.Send(" ");
      ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); }));
    } else {
      landed++;
      expected[5601] = static_cast<char>(foreground);
    }
  }
  t.Send("9");
  EXPECT_EQ(t.WaitExit(), 0);
  std::ofstream(data_.path() + "/stop").put('\n');
  int wstatus = 0;
  waitpid(lister, &wstatus, 0);

  const std::string after = Prefix();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); i++) EXPECT_EQ(after[i], expected[i]) << "byte " << i + 1;
  std::cout << landed << " saves landed, " << refused << " refused\n";

  // Every listing the other instance made is whole, or refused before it
  // began; an edited prefix shows its old city or one of the new ones.
  int listings = 0;
  for (const auto& entry : fs::directory_iterator(data_.path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("out.", 0) != 0) continue;
    std::ifstream in(entry.path());
    const std::string out((std::istreambuf_iterator<char>(in)), {});
    if (out.find("Can't read DIALMAP.DAT (in use by another program)") != std::string::npos) continue;
    listings++;
    EXPECT_NE(out.find(" 999 - "), std::string::npos)
        << name << ":\n" << out.substr(out.size() > 2000 ? out.size() - 2000 : 0);
    for (int p = 555; p <= 558; p++) {
      const std::string shown = ListedEntry(out, p);
      bool known = shown == ListedEntry(first.out, p);
      for (const char* city : cities) known = known || shown.rfind(city, 0) == 0;
      EXPECT_TRUE(known) << name << ": " << p << " - " << shown;
    }
  }
  EXPECT_GT(listings, 0);
  std::ifstream status(data_.path() + "/status");
  for (int code; status >> code;) EXPECT_EQ(code, 0);
}

// SIGTERM, SIGHUP and SIGINT in the middle of a listing (at its page stop) and
// of a line input: the terminal is given back and the status is 128 + N.
TEST_F(HardeningTest, SignalsMidListingAndMidInputGiveTheTerminalBack) {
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
TEST_F(HardeningTest, LostTerminalMidListingAndMidInputEndsTheProgram) {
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
    EXPECT_TRUE(*status == 1 || *status == 129) << *status;
    errno = 0;
    EXPECT_EQ(kill(-pid, 0), -1);  // no process of its session is left behind
    EXPECT_EQ(errno, ESRCH);
  }
}

// Made smaller than 80 x 25 at a page stop of a listing and back: the notice
// shows, a key typed meanwhile is held, the page comes back as it was, and
// the held key then goes on with the listing where it stood.
TEST_F(HardeningTest, ResizeBelowTheScreenMidListingAndBack) {
  Terminal t;
  Start(t, {"818"}, kPrompt);
  t.Settle();
  const std::string page = t.Screen();
  // The last entry of the page, from the row above the page stop.
  const std::string lastRow = t.Row(23);
  const int last = std::stoi(lastRow.substr(lastRow.rfind(" - ") - 3, 3));

  t.Resize(24, 80);
  ASSERT_TRUE(t.WaitForText("this one is 80 x 24.")) << t.Screen();
  t.Send(" ");  // held while the notice shows
  t.Settle();
  EXPECT_TRUE(t.Contains("this one is 80 x 24."));
  t.Resize(25, 80);
  const std::string next = " " + std::to_string(last + 1) + " - ";
  ASSERT_TRUE(t.WaitFor([&] { return t.Row(1).rfind(next, 0) == 0; })) << t.Screen();
  EXPECT_FALSE(t.Contains("dialmap needs"));
  t.Send(std::string(40, ' '));  // the remaining pages and the final prompt
  EXPECT_EQ(t.WaitExit(), 0);
  EXPECT_NE(page.find("AREA CODE 818"), std::string::npos);
}

// Runs dialmap with args in dir, standard output to a file there; waits as
// long as it takes (the test's own time limit guards against a hang).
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
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  std::ifstream in(outPath);
  out.assign(std::istreambuf_iterator<char>(in), {});
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
}

TEST_F(HardeningTest, CommandLineOfHundredThousandWordsIsAnsweredToTheEnd) {
  std::vector<std::string> args(99999, "X");
  args.push_back("818-555-1234");
  std::string out;
  EXPECT_EQ(RunToFile(args, data_.path(), out), 0);
  size_t errors = 0;
  for (size_t at = 0; (at = out.find("X - ERROR: Unrecognized format\n", at)) != std::string::npos;
       at++) {
    errors++;
  }
  EXPECT_EQ(errors, 99999u);
  EXPECT_NE(out.find("The number 555-1234 is assigned to BURBANK in the 818 area code (LOCAL)\n",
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

TEST_F(HardeningTest, TypedLineOfHundredThousandCharactersIsBoundedAndAnswered) {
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
TEST_F(HardeningTest, RandomKeyStreamNeitherCrashesNorGrowsNorHangs) {
  const std::vector<std::string> input = RandomInput(300);
  Terminal t;
  t.Prefill(kEarlier);
  const std::string stty = t.SttyState();
  StartMenu(t, kNoQuarantine);
  long startKb = 0;
  for (size_t i = 0; i < input.size(); i++) {
    ASSERT_TRUE(t.Running()) << "ended with " << t.WaitExit().value_or(-1) << " after piece " << i << ":\n" << t.Screen();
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
