// The snapshot: its files answer every open for reading with the bytes of the
// start, whatever happens to the files on disk meanwhile; a file that could
// not be opened at the start keeps failing with that code; nothing is written.
#include "data/data_snapshot.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "data/data_state.h"
#include "data/file_errors.h"
#include "data/file_names.h"
#include "data/file_routines.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

// The first n bytes of name through the file routines, or "error N".
std::string ReadStart(const std::string& name, size_t n, int32_t position = 1) {
  int16_t handle = 0, error = 0;
  DosOpen(name, kAccessRead, kShareDenyWrite, handle, error);
  if (error != 0) return "error " + std::to_string(error);
  std::string bytes(n, '.');
  int16_t count = 0;
  DosSeek(handle, position);
  DosRead(handle, bytes, count, error);
  DosClose(handle);
  bytes.resize(static_cast<size_t>(count));
  return bytes;
}

class DataSnapshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDataState();
    std::string prefixes = testing::MakePrefixFile();
    testing::AssignPrefix(prefixes, 1, 555, 1);
    dir_.Write(kPrefixFileName, prefixes);
    dir_.Write(kCityFileName, testing::MakeCityFile({"BURBANK", "GLENDALE"}));
  }
  void TearDown() override { ResetDataState(); }
  testing::TempDir dir_;
};

TEST_F(DataSnapshotTest, ChangesOnDiskDuringTheScopeAreNotSeen) {
  const DataSnapshot snapshot = TakeSnapshot();
  EXPECT_EQ(snapshot.prefixFile.bytes.size(), 5604u);
  EXPECT_EQ(snapshot.cityFile.bytes.size(), 32u);
  {
    SnapshotScope scope(snapshot);
    dir_.Write(kCityFileName, testing::MakeCityFile({"VAN NUYS", "GLENDALE"}));
    std::remove(kPrefixFileName);
    EXPECT_EQ(ReadStart(kCityFileName, 16), "BURBANK         ");
    // A read past the end is short, as on disk.
    EXPECT_EQ(ReadStart(kCityFileName, 20, 17), "GLENDALE        ");
    EXPECT_EQ(ReadStart(kPrefixFileName, 1, 355), std::string(1, '\1'));
    for (const OpenFile& f : dataState().openFiles) EXPECT_TRUE(f.free());
  }
  // Out of the scope the files are read again.
  EXPECT_EQ(ReadStart(kCityFileName, 8), "VAN NUYS");
  EXPECT_EQ(ReadStart(kPrefixFileName, 1), "error " + std::to_string(kFileNotFound));
}

TEST_F(DataSnapshotTest, AFileLockedAtTheStartFailsAsItsOpenDidThen) {
  const int fd = open(kCityFileName, O_RDWR | O_CLOEXEC);
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(fcntl(fd, F_OFD_SETLK, &lock), 0);
  const std::string locked = ReadStart(kCityFileName, 1);
  EXPECT_EQ(locked, "error " + std::to_string(kSharingViolation));
  const DataSnapshot snapshot = TakeSnapshot();
  close(fd);  // let go at once: the snapshot still tells the lock
  EXPECT_EQ(snapshot.cityFile.openError, kSharingViolation);
  EXPECT_EQ(snapshot.prefixFile.openError, 0);
  SnapshotScope scope(snapshot);
  EXPECT_EQ(ReadStart(kCityFileName, 1), locked);
  EXPECT_EQ(ReadStart(kPrefixFileName, 1, 355), std::string(1, '\1'));
}

TEST_F(DataSnapshotTest, NothingIsWrittenWhileInForce) {
  const DataSnapshot snapshot = TakeSnapshot();
  SnapshotScope scope(snapshot);
  for (int access : {kAccessWrite, kAccessReadWrite}) {
    int16_t handle = 0, error = 0;
    DosOpen(kPrefixFileName, access, kShareDenyAll, handle, error);
    EXPECT_EQ(handle, 0);
    EXPECT_EQ(error, kAccessDenied);
  }
  // Another file is opened as ever.
  dir_.Write("other.dat", "x");
  EXPECT_EQ(ReadStart("other.dat", 1), "x");
}

}  // namespace
}  // namespace dm
