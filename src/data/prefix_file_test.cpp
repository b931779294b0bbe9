/*
 * Checks the prefix file's position formula and LoadSettings, mostly through Load, which turns one
 * call into a plain result to compare. Each loading test first puts a city file and a prefix file,
 * or a chosen lack of them, into a TempDir. Where access rights matter, the load runs in a forked
 * child without root's privileges, and its message comes back through a pipe.
 */
#include "data/prefix_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "data/file_routines.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

using testing::MakeCityFile;
using testing::MakePrefixFile;
using testing::TempDir;

struct Loaded {
  bool ok;
  std::string message;
  int16_t h, f, b, l;
};

Loaded Load() {
  // -9 cannot come from a stored byte (0 to 255) or a default, so a field still holding it was not
  // filled in.
  Loaded r{false, "", -9, -9, -9, -9};
  Settings s{-9, -9, -9, -9};
  r.ok = LoadSettings(s, r.message);
  r.h = s.highlightColor;
  r.f = s.foregroundColor;
  r.b = s.backgroundColor;
  r.l = s.screenLines;
  return r;
}

TEST(PrefixFile, PrefixPositions) {
  struct Case {
    int area, prefix;
    int32_t position;
  };
  // Area 2, prefix 555 is 800 * 1 + 555 - 200 = 1155. The highest, area 7 with 999, is 4800 + 799
  // = 5599, which leaves position 5600 unused just before the settings at 5601.
  for (const Case& c : std::vector<Case>{
           {1, 201, 1}, {1, 999, 799}, {2, 201, 801}, {2, 555, 1155}, {7, 999, 5599}}) {
    EXPECT_EQ(PrefixPosition(c.area, c.prefix), c.position) << c.area << "-" << c.prefix;
  }
}

TEST(PrefixFile, LoadsTheFourSettingsBytesUnchecked) {
  TempDir dir;
  dir.Write(kCityFileName, MakeCityFile({"BURBANK"}));
  std::string prefixes = MakePrefixFile(3, 4, 5, 43);
  // Index 5599 is position 5600, so a seek one byte too low would load 99 as the highlight colour.
  prefixes[5599] = 99;  // the byte before the settings is not one of them
  dir.Write(kPrefixFileName, prefixes);
  Loaded r = Load();
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.h, 3);
  EXPECT_EQ(r.f, 4);
  EXPECT_EQ(r.b, 5);
  EXPECT_EQ(r.l, 43);

  // 255 and 200 would turn negative if the bytes were taken as signed, and no value is forced into
  // a usable range.
  dir.Write(kPrefixFileName, MakePrefixFile(255, 16, 200, 7));
  r = Load();
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.h, 255);
  EXPECT_EQ(r.f, 16);
  EXPECT_EQ(r.b, 200);
  EXPECT_EQ(r.l, 7);
}

TEST(PrefixFile, FailureMessages) {
  const std::string cityMissing = "The file DMCITY.DAT must be in the same directory as DM31.EXE!";
  const std::string prefixMissing =
      "The file DIALMAP.DAT must be in the same directory as DM31.EXE!";
  struct Case {
    bool city, prefix, prefixIsDirectory, cityIsFifo;
    std::string message;
  };
  // The line stays; what stands in the file's place is told on a line of its own.
  for (const Case& c : std::vector<Case>{
           {false, false, false, false, cityMissing},
           {false, true, false, false, cityMissing},
           {true, false, false, false, prefixMissing},
           {true, false, true, false,
            prefixMissing + "\ndialmap: dialmap.dat here is a directory, not a data file"},
           {false, true, false, true,
            cityMissing + "\ndialmap: dmcity.dat here is a named pipe (FIFO), not a data file"}}) {
    TempDir dir;
    if (c.city) dir.Write(kCityFileName, MakeCityFile({"BURBANK"}));
    if (c.prefix) dir.Write(kPrefixFileName, MakePrefixFile());
    if (c.prefixIsDirectory) mkdir(kPrefixFileName, 0755);
    if (c.cityIsFifo) mkfifo(kCityFileName, 0644);
    Loaded r = Load();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(r.h, -9);  // nothing filled in
    EXPECT_EQ(r.l, -9);
  }
}

// LoadSettings in a child process that runs as an ordinary user (root
// reads any file); the message it gives, or "loaded".
std::string LoadAsAUser() {
  int out[2];
  if (pipe(out) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == 0) {
    close(out[0]);
    std::string message = "cannot drop root";
    // The group has to be dropped first: after setuid the process no longer has the right to
    // change it. A process that is not root loads as it is.
    if (geteuid() != 0 || (setgid(65534) == 0 && setuid(65534) == 0)) {
      Loaded r = Load();
      message = r.ok ? "loaded" : r.message;
    }
    const ssize_t n = write(out[1], message.data(), message.size());
    // Leaves at once, so the child neither goes on with the remaining tests nor removes the
    // parent's directory.
    _exit(n == static_cast<ssize_t>(message.size()) ? 0 : 1);
  }
  // The read loop ends only when no write end is open, so keeping this one would make the parent
  // wait forever.
  close(out[1]);
  std::string message;
  char buffer[256];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) message.append(buffer, n);
  close(out[0]);
  // After a failed fork child is -1, which waitpid would take to mean any child.
  if (child > 0) waitpid(child, nullptr, 0);
  return message;
}

TEST(PrefixFile, AFileThatIsThereButCannotBeReadIsToldSo) {
  TempDir dir;
  dir.Write(kCityFileName, MakeCityFile({"BURBANK"}));
  dir.Write(kPrefixFileName, MakePrefixFile());
  // The other user must be able to enter the directory. The load that works first shows that the
  // later refusals come from the changed file modes alone.
  chmod(dir.path().c_str(), 0755);
  chmod(kCityFileName, 0644);
  chmod(kPrefixFileName, 0644);
  ASSERT_EQ(LoadAsAUser(), "loaded");
  // The start-up line stays; the next one says the file is there after all.
  chmod(kCityFileName, 0200);
  EXPECT_EQ(LoadAsAUser(),
            "The file DMCITY.DAT must be in the same directory as DM31.EXE!\n"
            "dialmap: dmcity.dat is here but cannot be read (access denied)");
  // The city file is checked first, so it must be readable again before the prefix file's message
  // can appear.
  chmod(kCityFileName, 0644);
  chmod(kPrefixFileName, 0);
  EXPECT_EQ(LoadAsAUser(),
            "The file DIALMAP.DAT must be in the same directory as DM31.EXE!\n"
            "dialmap: dialmap.dat is here but cannot be read (access denied)");
}

TEST(PrefixFile, AFileHeldByAWriterCannotBeRead) {
  TempDir dir;
  dir.Write(kCityFileName, MakeCityFile({"BURBANK"}));
  dir.Write(kPrefixFileName, MakePrefixFile());
  int16_t writer = 0, e = 0;
  DosOpen(kPrefixFileName, kAccessReadWrite, kShareCompatibility, writer, e);
  ASSERT_EQ(e, 0);
  // The writer's lock refuses the open, but FileExists takes no lock and still finds the file, so
  // the message is "Can't read" and not the one for a missing file.
  Loaded r = Load();
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "Can't read DIALMAP.DAT");
  DosClose(writer);
  EXPECT_TRUE(Load().ok);
}

// Every truncated length of a prefix file loads without fault: the settings
// bytes that are there are taken, each missing one takes its default.
TEST(PrefixFile, EveryTruncatedLengthLoadsWithDefaultsForMissingBytes) {
  TempDir dir;
  dir.Write(kCityFileName, MakeCityFile({"BURBANK"}));
  const std::string full = MakePrefixFile(3, 4, 5, 43);
  const int16_t stored[4] = {3, 4, 5, 43};
  const int16_t defaults[4] = {14, 7, 1, 25};
  for (size_t length = 0; length <= full.size(); length++) {
    dir.Write(kPrefixFileName, full.substr(0, length));
    Loaded r = Load();
    ASSERT_TRUE(r.ok) << length;
    const int16_t got[4] = {r.h, r.f, r.b, r.l};
    for (size_t i = 0; i < 4; i++) {
      // Settings byte i sits at 1-based position 5601 + i. A length of 5602 therefore gives 3 and
      // 4 from the file, then the defaults 1 and 25.
      const bool present = length >= 5601 + i;
      EXPECT_EQ(got[i], present ? stored[i] : defaults[i]) << "length " << length << " byte " << i;
    }
  }
  // Longer files are read at the same positions.
  dir.Write(kPrefixFileName, full + "xyz");
  EXPECT_EQ(Load().l, 43);
}

}  // namespace
}  // namespace dm
