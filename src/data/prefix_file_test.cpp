#include "data/prefix_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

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
  Loaded r{false, "", -9, -9, -9, -9};
  r.ok = LoadSettings(r.h, r.f, r.b, r.l, r.message);
  return r;
}

TEST(PrefixFile, PrefixPositions) {
  struct Case {
    int area, prefix;
    int32_t position;
  };
  for (const Case& c : std::vector<Case>{
           {1, 201, 1}, {1, 999, 799}, {2, 201, 801}, {2, 555, 1155}, {7, 999, 5599}}) {
    EXPECT_EQ(PrefixPosition(c.area, c.prefix), c.position) << c.area << "-" << c.prefix;
  }
}

TEST(PrefixFile, LoadsTheFourSettingsBytesUnchecked) {
  TempDir dir;
  dir.Write(kCityFileName, MakeCityFile({"BURBANK"}));
  std::string prefixes = MakePrefixFile(3, 4, 5, 43);
  prefixes[5599] = 99;  // the byte before the settings is not one of them
  dir.Write(kPrefixFileName, prefixes);
  Loaded r = Load();
  ASSERT_TRUE(r.ok) << r.message;
  EXPECT_EQ(r.h, 3);
  EXPECT_EQ(r.f, 4);
  EXPECT_EQ(r.b, 5);
  EXPECT_EQ(r.l, 43);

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
  const std::string prefixMissing = "The file DIALMAP.DAT must be in the same directory as DM31.EXE!";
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

TEST(PrefixFile, AFileHeldByAWriterCannotBeRead) {
  TempDir dir;
  dir.Write(kCityFileName, MakeCityFile({"BURBANK"}));
  dir.Write(kPrefixFileName, MakePrefixFile());
  int16_t writer = 0, e = 0;
  DosOpen(kPrefixFileName, kAccessReadWrite, kShareCompatibility, writer, e);
  ASSERT_EQ(e, 0);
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
