// Hardening against the data files: files of the wrong size, settings and
// city numbers out of range, control bytes in names, a directory in place of
// a file, unreadable, read-only and vanished files, and a second instance
// writing while another reads. Every case ends with an answer or a clear
// message, and the files keep their size and every byte not meant to change.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "e2e/hardening_fixture.h"

namespace dm::e2e {
namespace {

namespace fs = std::filesystem;

TEST_F(HardeningTest, PrefixFileOfAnyLengthIsReadAndNeverResized) {
  const std::string sample = Prefix();
  for (size_t length : {size_t{0}, size_t{1}, size_t{355}, size_t{5598}, size_t{5600}, size_t{5602},
                        size_t{5605}, size_t{9000}}) {
    SCOPED_TRACE(length);
    std::string file = sample.substr(0, std::min(length, sample.size()));
    file.resize(length, '\x02');
    data_.Write("dialmap.dat", file);
    const RunResult r = RunPlain({"818-555", "310-999", "602"}, data_.path());
    // Prefix 555 of 818 is byte 355 and prefix 999 of 310, the sample's
    // COMPTON, byte 5599: each present from that length on.
    EXPECT_EQ(r.status, length >= 5599 ? 0 : 1) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find(length >= 355 ? "The prefix 555 is assigned to ARCADIA"
                                       : "The prefix 555 is NOT ASSIGNED"),
              std::string::npos)
        << r.out.substr(0, 400);
    EXPECT_NE(r.out.find(length >= 5599 ? "The prefix 999 is assigned to COMPTON"
                                        : "The prefix 999 is NOT ASSIGNED"),
              std::string::npos)
        << r.out.substr(0, 400);
    EXPECT_NE(r.out.find(" 999 - "), std::string::npos);  // the listing ran to its end
    EXPECT_EQ(Prefix(), file);
  }
}

TEST_F(HardeningTest, CityFileOfAnyLengthIsReadAndNeverResized) {
  const std::string sample = Cities();
  for (size_t length : {size_t{0}, size_t{7}, size_t{10}, size_t{16}, size_t{17}, size_t{3183},
                        size_t{3185}, size_t{6000}}) {
    SCOPED_TRACE(length);
    std::string file = sample.substr(0, std::min(length, sample.size()));
    file.resize(length, 'Q');
    data_.Write("dmcity.dat", file);
    // SUN VALLEY is record 1 and has 818-310; 7 bytes leave "SUN VAL" of it.
    const RunResult r = RunPlain({"818-310", "SUN_VALLEY", "818"}, data_.path());
    EXPECT_EQ(r.status, length >= 10 ? 0 : 1) << r.err;
    if (length >= 10) {
      EXPECT_NE(r.out.find("SUN VALLEY (818 area code) (LOCAL)"), std::string::npos) << r.out;
    } else {
      EXPECT_NE(r.out.find("SUN VALLEY - ERROR: City not supported by DIALMAP"), std::string::npos);
    }
    EXPECT_NE(r.out.find(length >= 7 ? "The prefix 310 is assigned to SUN VAL"
                                     : "The prefix 310 is NOT ASSIGNED"),
              std::string::npos)
        << r.out.substr(0, 400);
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
  EXPECT_NE(r.out.find("assigned to ARCADIA"), std::string::npos);

  Terminal t;
  StartMenu(t);
  EXPECT_EQ(t.CharAt(6, 18), 0xC9);  // the box where 25 rows put it
  t.Send("5");
  ASSERT_TRUE(t.WaitForText("Choose text mode: ")) << t.Screen();
  t.Send("\r");  // no choice: nothing is saved
  ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); })) << t.Screen();
  t.Send("4");  // the colour screen takes the stored values modulo 16: 8
  ASSERT_TRUE(t.WaitForText("Current highlight color:")) << t.Screen();
  EXPECT_TRUE(t.Contains("DARK GREY")) << t.Screen();
  t.Send("\x1b");
  ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); })) << t.Screen();
  EXPECT_EQ(Prefix(), file);  // left without saving: nothing rewritten
  t.Send("4");
  ASSERT_TRUE(t.WaitForText("Current highlight color:")) << t.Screen();
  t.Send("\r");  // saved: the three bytes as shown, nothing else
  ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t); })) << t.Screen();
  t.Send("9");
  EXPECT_EQ(t.WaitExit(), 0);
  file[5600] = file[5601] = file[5602] = 8;
  EXPECT_EQ(Prefix(), file);
}

TEST_F(HardeningTest, CityNumbersAbove199ReadAsNotAssigned) {
  std::string file = Prefix();
  for (int n = 200; n <= 255; n++) file[static_cast<size_t>(n - 200)] = static_cast<char>(n);
  data_.Write("dialmap.dat", file);  // 818-201 .. 818-256 hold 200 .. 255

  const RunResult r = RunPlain({"818-201", "818-255", "818-256", "818"}, data_.path());
  EXPECT_EQ(r.status, 1);  // not assigned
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
  // Escape sequences, bell, backspace, line ends, NUL and DEL in record 1,
  // the city of 818-310.
  const std::string name(
      "\x1b[2J\x07\x08\r\n\x00\x7f\x01\x1b"
      "cAB",
      16);
  std::string cities = Cities();
  cities.replace(0, 16, name);
  data_.Write("dmcity.dat", cities);

  const RunResult r = RunPlain({"818-310"}, data_.path());
  EXPECT_EQ(r.status, 0);
  for (char c : r.out) {
    const auto b = static_cast<unsigned char>(c);
    EXPECT_TRUE(b == '\n' || (b >= 32 && b != 127)) << "raw byte " << int{b} << " in the output";
  }
  EXPECT_NE(r.out.find("\xe2\x86\x90[2J"), std::string::npos) << r.out;  // ESC as its arrow

  Terminal t;
  Start(t, {"818-310"}, kPrompt);
  EXPECT_EQ(t.Row(1).substr(0, 12), "DIALMAP v3.1");  // no escape reached the terminal
  const std::string row = t.Row(3);
  const std::string shown(
      "\x1b[2J\x07\x08\r\n \x7f\x01\x1b"
      "CAB");
  EXPECT_NE(row.find("assigned to " + shown), std::string::npos) << row;
  t.Send(" ");
  EXPECT_EQ(t.WaitExit(), 0);
  EXPECT_EQ(Cities(), cities);
}

// The start-up line stays as it is; one more line says what stands there.
TEST_F(HardeningTest, ADataFileThatIsADirectoryOrAPipeEndsTheStartWithItsMessage) {
  struct {
    const char* name;
    bool fifo;
    const char* message;
  } cases[] = {
      {"dmcity.dat", false,
       "The file DMCITY.DAT must be in the same directory as DM31.EXE!\n"
       "dialmap: dmcity.dat here is a directory, not a data file\n"},
      {"dialmap.dat", false,
       "The file DIALMAP.DAT must be in the same directory as DM31.EXE!\n"
       "dialmap: dialmap.dat here is a directory, not a data file\n"},
      {"dmcity.dat", true,
       "The file DMCITY.DAT must be in the same directory as DM31.EXE!\n"
       "dialmap: dmcity.dat here is a named pipe (FIFO), not a data file\n"},
      {"dialmap.dat", true,
       "The file DIALMAP.DAT must be in the same directory as DM31.EXE!\n"
       "dialmap: dialmap.dat here is a named pipe (FIFO), not a data file\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.fifo ? " FIFO" : " directory"));
    DataDir data;
    const fs::path file = fs::path(data.path()) / c.name;
    fs::remove(file);
    if (c.fifo) {
      ASSERT_EQ(mkfifo(file.c_str(), 0644), 0);
    } else {
      fs::create_directory(file);
    }
    const RunResult r = RunPlain({"818-555"}, data.path());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, c.message);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(fs::is_directory(file), !c.fifo);
    EXPECT_EQ(fs::is_fifo(file), c.fifo);
    if (!c.fifo) {
      EXPECT_TRUE(fs::is_empty(file));
    }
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

// Both files removed (and one replaced by a directory) between two searches:
// each search says which file it cannot read, and nothing is created.
TEST_F(HardeningTest, DataFilesRemovedWhileRunningAreReportedAndNotRecreated) {
  Terminal t;
  StartMenu(t);
  SearchNumber(t, "818-555", "assigned to ARCADIA");
  fs::remove(fs::path(data_.path()) / "dialmap.dat");
  SearchNumber(t, "818-555", "Can't read DIALMAP.DAT (file not found)");
  t.Send("6");  // the city file is still there
  ASSERT_TRUE(t.WaitForText("SUN VALLEY")) << t.Screen();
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
  // A directory where the prefix file was is no data file either.
  fs::create_directory(fs::path(data_.path()) / "dialmap.dat");
  SearchNumber(t, "818-555", "Can't read DIALMAP.DAT (is a directory)");
  t.Send("9");
  EXPECT_EQ(t.WaitExit(), 0);
  EXPECT_TRUE(fs::is_empty(fs::path(data_.path()) / "dialmap.dat"));
  EXPECT_FALSE(fs::exists(fs::path(data_.path()) / "dmcity.dat"));
}

// The entry of prefix p in a plain listing of an area code: its 16
// characters, or fewer where the entry ends its line.
std::string ListedEntry(const std::string& listing, int p) {
  const size_t at = listing.find(" " + std::to_string(p) + " - ");
  if (at == std::string::npos) return "";
  const std::string entry = listing.substr(at + 7, 16);
  return entry.substr(0, entry.find('\n'));
}

// One instance edits prefixes and colours in a terminal while another lists
// the same area code again and again. Each save lands or is refused with a
// message; the file ends holding exactly the saves that were told as done;
// every listing is whole (or refused at its start), never torn.
// A lock on a data file as another program's save takes it, let go on every
// way out of the test.
class WriteLock {
 public:
  explicit WriteLock(const std::string& path) : fd_(open(path.c_str(), O_RDWR | O_CLOEXEC)) {
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    taken_ = fd_ >= 0 && fcntl(fd_, F_OFD_SETLK, &lock) == 0;
  }
  ~WriteLock() {
    if (fd_ >= 0) close(fd_);
  }
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;
  bool taken() const { return taken_; }

 private:
  int fd_;
  bool taken_ = false;
};

TEST_F(HardeningTest, AListingPausedAtAPageStopHoldsNoDataFile) {
  const std::string before = Prefix();
  Terminal lister;
  Start(lister, {"818"}, kPrompt);  // the first page of 201 to 254, waiting

  // Another instance saves colours and a prefix while the listing waits.
  Terminal editor;
  StartMenu(editor);
  editor.Send("4");
  ASSERT_TRUE(editor.WaitForText("Current highlight color:"));
  editor.Send(keys::kRight);
  editor.Send("\r");
  ASSERT_TRUE(editor.WaitFor([&] { return MenuShown(editor) || editor.Contains("Can't save"); }));
  EXPECT_FALSE(editor.Contains("Can't save")) << editor.Screen();
  const bool wasFirst = before[354] == 1;  // 818-555 held city 1, SUN VALLEY
  editor.Send("7");
  ASSERT_TRUE(editor.WaitForText("Enter area code: "));
  editor.Send("818\r");
  ASSERT_TRUE(editor.WaitForText("Enter prefix: "));
  editor.Send("555\r");
  ASSERT_TRUE(editor.WaitFor([&] {
    return editor.Contains("Change to [CR skips]: ") || editor.Contains("ERROR");
  })) << editor.Screen();
  ASSERT_FALSE(editor.Contains("ERROR")) << editor.Screen();
  editor.Send(wasFirst ? "TARZANA\r" : "SUN VALLEY\r");
  ASSERT_TRUE(editor.WaitFor([&] {
    return editor.Contains("now assigned to") || editor.Contains("ERROR");
  })) << editor.Screen();
  EXPECT_TRUE(editor.Contains("now assigned to")) << editor.Screen();
  editor.Send("N\r");
  ASSERT_TRUE(editor.WaitFor([&] { return MenuShown(editor); })) << editor.Screen();
  editor.Send("9");
  EXPECT_EQ(editor.WaitExit(), 0);
  const std::string after = Prefix();
  EXPECT_EQ(after[5601], static_cast<char>((before[5601] + 1) % 16));
  EXPECT_EQ(after[354], wasFirst ? 2 : 1);

  // After the key the listing opens the files again and goes on: 255 to 323.
  lister.Send(" ");
  ASSERT_TRUE(lister.WaitForText(" 300 - ")) << lister.Screen();
  ASSERT_TRUE(lister.WaitForText(kPrompt));
  // A file taken while it waits ends the listing with its error line.
  WriteLock lock(data_.path() + "/dialmap.dat");
  ASSERT_TRUE(lock.taken());
  lister.Send(" ");
  ASSERT_TRUE(lister.WaitForText("818 - ERROR: Can't read DIALMAP.DAT (in use by another program)"))
      << lister.Screen();
  ASSERT_TRUE(lister.WaitForText(kPrompt));
  EXPECT_FALSE(lister.Contains(" - NOT ASSIGNED")) << lister.Screen();
  EXPECT_FALSE(lister.Contains(" 330 - ")) << lister.Screen();
  lister.Send(" ");
  EXPECT_EQ(lister.WaitExit(), 2);  // a data file unreadable during a report is trouble
}

TEST_F(HardeningTest, TwoInstancesEditAndListWithoutLosingOrTearingBytes) {
  const std::string before = Prefix();
  const RunResult first = RunPlain({"818"}, data_.path());
  ASSERT_EQ(first.status, 0);
  // The second instance: listings of 818 until the stop file appears.
  const std::string loop = "i=0; while [ ! -e stop ]; do i=$((i+1)); '" + DialmapPath() +
                           "' 818 > out.$i 2>&1; echo $? > status.$i; done";
  ChildGuard lister(loop, data_.path());
  ASSERT_TRUE(lister.Running());

  const char* const cities[] = {"SUN VALLEY", "TARZANA", "SIERRA MADRE"};  // city numbers 1, 2, 3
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
    ASSERT_TRUE(t.WaitFor([&] { return MenuShown(t) || t.Contains("Can't save"); })) << t.Screen();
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
  ASSERT_EQ(lister.Finish(), 0);

  const std::string after = Prefix();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); i++) EXPECT_EQ(after[i], expected[i]) << "byte " << i + 1;
  std::cout << landed << " saves landed, " << refused << " refused\n";

  // Every listing the other instance made is whole, or refused before it
  // began (at start-up while a save holds the file, the program ends with
  // its message); an edited prefix shows its old city or one of the new ones.
  int listings = 0;
  for (const auto& entry : fs::directory_iterator(data_.path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("out.", 0) != 0) continue;
    std::ifstream in(entry.path());
    const std::string out((std::istreambuf_iterator<char>(in)), {});
    int code = -1;
    std::ifstream(data_.path() + "/status." + name.substr(4)) >> code;
    if (out == "Can't read DIALMAP.DAT\n") {
      EXPECT_EQ(code, 2);
      continue;
    }
    // A listing cut short by a save is trouble; a whole one found its prefixes.
    const bool cut =
        out.find("Can't read DIALMAP.DAT (in use by another program)") != std::string::npos;
    EXPECT_EQ(code, cut ? 2 : 0) << name << ":\n" << out.substr(0, 2000);
    if (cut) continue;
    listings++;
    EXPECT_NE(out.find(" 999 - "), std::string::npos) << name << ":\n" << out.substr(0, 2000);
    for (int p = 555; p <= 558; p++) {
      const std::string shown = ListedEntry(out, p);
      bool known = shown == ListedEntry(first.out, p);
      for (const char* city : cities) known = known || shown.rfind(city, 0) == 0;
      EXPECT_TRUE(known) << name << ": " << p << " - " << shown;
    }
  }
  EXPECT_GT(listings, 0);
}

// Whatever way a test leaves, its forked loop is gone: the shell reaped, and
// what it started in the background killed with it.
TEST(ChildGuardTest, LeavingTheScopeStopsAndReapsTheWholeGroup) {
  DataDir dir;
  int shell = -1;
  pid_t background = -1;
  {
    ChildGuard loop("sleep 1000 & echo $! > bg.pid; while :; do sleep 1; done", dir.path());
    ASSERT_TRUE(loop.Running());
    shell = loop.pid();
    // The pid file is complete once it ends in a line break.
    const auto end = std::chrono::steady_clock::now() + kDeadline;
    std::string pidText;
    while (pidText.empty() || pidText.back() != '\n') {
      ASSERT_LT(std::chrono::steady_clock::now(), end) << "no pid file";
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      std::ifstream in(dir.path() + "/bg.pid");
      pidText.assign(std::istreambuf_iterator<char>(in), {});
    }
    background = std::stoi(pidText);
  }
  EXPECT_EQ(kill(shell, 0), -1) << "the shell is still there (running or a zombie)";
  // The background job ends (the kill arrives, it becomes a zombie of its
  // new parent) or is gone already.
  const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, background, 0));
  if (pidfd >= 0) {
    pollfd p{pidfd, POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, static_cast<int>(kDeadline.count())), 1) << "the background job runs on";
    close(pidfd);
  } else {
    EXPECT_EQ(errno, ESRCH);
  }
}

}  // namespace
}  // namespace dm::e2e
