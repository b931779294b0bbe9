// The copy of a system data set at the first open for writing: made once,
// whole, into the user's directory, which the program then works in; a copy
// that cannot be made refuses the open and leaves the system files as they were.
#include "data/save_copy.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "data/data_state.h"
#include "data/file_errors.h"
#include "data/file_routines.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

namespace fs = std::filesystem;
using testing::MakeCityFile;
using testing::MakePrefixFile;
using testing::ReadFile;

class SaveCopyTest : public ::testing::Test {
 protected:
  SaveCopyTest() {
    ResetDataState();
    fs::create_directories(system_);
    dir_.Write("usr/share/dialmap/dialmap.dat", prefixFile_);
    dir_.Write("usr/share/dialmap/dmcity.dat", cityFile_);
    fs::current_path(system_);
  }
  ~SaveCopyTest() override { ResetDataState(); }

  // Opens dialmap.dat for writing as the screens do; the error code.
  int16_t OpenForSaving(int16_t& handle) {
    int16_t error = 0;
    DosOpen("dialmap.dat", kAccessReadWrite, kShareCompatibility, handle, error);
    return error;
  }
  int16_t SaveByte(int32_t position, char byte) {
    int16_t handle = 0;
    int16_t error = OpenForSaving(handle);
    if (error != 0) return error;
    DosSeek(handle, position);
    int16_t written = 0;
    DosWrite(handle, std::string(1, byte), written, error);
    DosClose(handle);
    return error;
  }
  void ExpectSystemFilesUntouched() {
    EXPECT_EQ(ReadFile(system_ + "/dialmap.dat"), prefixFile_);
    EXPECT_EQ(ReadFile(system_ + "/dmcity.dat"), cityFile_);
    EXPECT_EQ(Entries(system_), (std::set<std::string>{"dialmap.dat", "dmcity.dat"}));
  }
  static std::set<std::string> Entries(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
  }

  testing::TempDir dir_;
  const std::string system_ = dir_.path() + "/usr/share/dialmap";
  const std::string user_ = dir_.path() + "/home/.local/share/dialmap";
  const std::string prefixFile_ = MakePrefixFile(14, 7, 1, 25);
  const std::string cityFile_ = MakeCityFile({"BURBANK", "VAN NUYS"});
};

TEST_F(SaveCopyTest, TheFirstWriteCopiesBothFilesAndGoesIntoTheCopy) {
  CopyBeforeFirstSave(user_);
  // Reading copies nothing.
  EXPECT_EQ(FileExists("dialmap.dat"), -1);
  int16_t handle = 0, error = 0;
  DosOpen("dialmap.dat", kAccessRead, kShareDenyWrite, handle, error);
  DosClose(handle);
  EXPECT_FALSE(fs::exists(dir_.path() + "/home"));

  ASSERT_EQ(SaveByte(5601, 4), kFileOk);
  std::string saved = prefixFile_;
  saved[5600] = 4;
  EXPECT_EQ(ReadFile(user_ + "/dialmap.dat"), saved);
  EXPECT_EQ(ReadFile(user_ + "/dmcity.dat"), cityFile_);
  EXPECT_EQ(fs::current_path().string(), user_);
  // No temporary stays beside the copy; the new directories are private.
  EXPECT_EQ(Entries(user_), (std::set<std::string>{"dialmap.dat", "dmcity.dat"}));
  struct stat st {};
  ASSERT_EQ(stat((dir_.path() + "/home/.local").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ExpectSystemFilesUntouched();

  // Made once: a later save writes the copy and takes nothing from the system files.
  dir_.Write("usr/share/dialmap/dmcity.dat", MakeCityFile({"ELSEWHERE"}));
  ASSERT_EQ(SaveByte(5602, 9), kFileOk);
  saved[5601] = 9;
  EXPECT_EQ(ReadFile(user_ + "/dialmap.dat"), saved);
  EXPECT_EQ(ReadFile(user_ + "/dmcity.dat"), cityFile_);
}

TEST_F(SaveCopyTest, ACopyAlreadyThereIsTakenAsItIs) {
  const std::string theirs = MakePrefixFile(1, 2, 3, 43);
  fs::create_directories(user_);
  dir_.Write("home/.local/share/dialmap/dialmap.dat", theirs);
  dir_.Write("home/.local/share/dialmap/dmcity.dat", "");
  CopyBeforeFirstSave(user_);
  ASSERT_EQ(SaveByte(1, 2), kFileOk);
  std::string saved = theirs;
  saved[0] = 2;
  EXPECT_EQ(ReadFile(user_ + "/dialmap.dat"), saved);
  EXPECT_EQ(ReadFile(user_ + "/dmcity.dat"), "");
  ExpectSystemFilesUntouched();
}

TEST_F(SaveCopyTest, NoCopyNoSave) {
  const struct {
    const char* what;
    std::string userDir;
    std::string blocker;  // a regular file put where the copy needs a directory
    bool cityFileGone;
  } kCases[] = {
      {"no HOME", "", "", false},
      {"a relative HOME", "home/.local/share/dialmap", "", false},
      {"a file where a directory must be", user_, "home/.local", false},
      {"the system's city file unreadable", user_, "", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    fs::current_path(system_);
    fs::remove_all(dir_.path() + "/home");
    if (!c.blocker.empty()) {
      fs::create_directories(dir_.path() + "/home");
      dir_.Write(c.blocker, "x");
    }
    const std::string moved = dir_.path() + "/dmcity.dat";
    if (c.cityFileGone) fs::rename(system_ + "/dmcity.dat", moved);
    ResetDataState();
    CopyBeforeFirstSave(c.userDir);

    int16_t handle = 7;
    EXPECT_EQ(OpenForSaving(handle), kNoSaveCopy);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(fs::current_path().string(), system_);
    EXPECT_FALSE(fs::exists(user_ + "/dialmap.dat"));
    if (fs::is_directory(user_)) {
      EXPECT_TRUE(Entries(user_).empty());
    }
    if (c.cityFileGone) fs::rename(moved, system_ + "/dmcity.dat");
    ExpectSystemFilesUntouched();
  }
  // A refusal leaves the copy armed: with the city file back it is made.
  EXPECT_EQ(SaveByte(1, 5), kFileOk);
  EXPECT_EQ(ReadFile(user_ + "/dialmap.dat")[0], 5);
  ExpectSystemFilesUntouched();
}

TEST_F(SaveCopyTest, UnarmedEveryFileIsWrittenWhereItIs) {
  ASSERT_EQ(SaveByte(1, 3), kFileOk);
  EXPECT_EQ(ReadFile(system_ + "/dialmap.dat")[0], 3);
  EXPECT_FALSE(fs::exists(dir_.path() + "/home"));
}

}  // namespace
}  // namespace dm
