/*
 * Checks the byte-level file calls against small real files, special files and child processes.
 * Names are mostly relative, so a TempDir has to stay alive while a test opens what was written
 * through it. The usual path is to write known bytes, open a handle, seek, transfer, close, and
 * compare buffer, count and code with a table of expected rows. Out-parameters often start at
 * values such as -7 or 99 that no row expects, so a call that leaves one unset shows up. Handles
 * come from one limited table, so a handle left open would take a slot from later tests.
 */
#include "data/file_routines.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "data/file_errors.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

using testing::TempDir;

// Position p holds the byte at index p - 1: position 1 is '0', position 11 is 'a' and position 20
// is 'j', the last one.
const std::string kBytes = "0123456789abcdefghij";  // 20 bytes

int16_t Open(const std::string& name, int access, int share, int16_t& errorCode) {
  // Starts at neither 0 nor a usable handle, so a failed open that forgot to set the handle to 0
  // would be noticed.
  int16_t handle = -7;
  DosOpen(name, access, share, handle, errorCode);
  return handle;
}

// Takes a read lock, so several of these can be open on one file while a writer is refused. A
// failure is only recorded, and the caller then goes on with handle 0.
int16_t OpenRead(const std::string& name) {
  int16_t e = -7;
  int16_t h = Open(name, kAccessRead, kShareDenyWrite, e);
  EXPECT_EQ(e, 0) << name;
  return h;
}

TEST(FileRoutines, EmptyNameFailsWithTwoAndExistsIsFalse) {
  TempDir dir;
  // The second name needs its explicit length of 9: built from the bare literal it would end at
  // the leading zero byte and merely repeat the first case. Cut at that byte, it is empty too and
  // gets the same code 2.
  for (const std::string& name : {std::string(), std::string("\0file.dat", 9)}) {
    int16_t e = -7;
    int16_t h = Open(name, kAccessRead, kShareDenyWrite, e);
    EXPECT_EQ(e, 2);
    EXPECT_EQ(h, 0);
    EXPECT_EQ(FileExists(name), 0);
  }
}

// The first name has 83 bytes and is cut back to the 79 that were written as a file; the second
// ends at its zero byte and so opens x.dat.
TEST(FileRoutines, NameIsCutAt79BytesAndAtAZeroByte) {
  TempDir dir;
  const std::string longName(79, 'n');
  dir.Write(longName, "L");
  dir.Write("x.dat", "X");
  for (const std::string& name : {longName + "tail", std::string("x.dat\0junk", 10)}) {
    EXPECT_EQ(FileExists(name), -1) << name;
    int16_t h = OpenRead(name);
    EXPECT_GT(h, 0);
    DosClose(h);
  }
  // 78 bytes of the long name name no file.
  EXPECT_EQ(FileExists(longName.substr(0, 78)), 0);
}

TEST(FileRoutines, OpenErrorsAreMappedToTheirCodes) {
  TempDir dir;
  dir.Write("plain.dat", kBytes);
  mkdir("folder", 0755);
  struct Case {
    std::string name;
    int16_t code;
  };
  // A missing directory gives the same code 2 as a missing file, since the system reports ENOENT
  // for both. Code 3 needs a path that goes through something that is no directory, here
  // plain.dat.
  for (const Case& c : std::vector<Case>{{"missing.dat", 2},
                                         {"plain.dat/inner.dat", 3},
                                         {"nodir/x.dat", 2},
                                         {"folder", kIsADirectory}}) {
    int16_t e = -7;
    int16_t h = Open(c.name, kAccessRead, kShareDenyWrite, e);
    EXPECT_EQ(e, c.code) << c.name;
    EXPECT_EQ(h, 0) << c.name;
    EXPECT_EQ(FileExists(c.name), 0) << c.name;
  }
  // The file exists and can be read, so the 12 can come only from access value 3, one past
  // kAccessReadWrite.
  int16_t e = -7;
  EXPECT_EQ(Open("plain.dat", 3, kShareDenyWrite, e), 0);
  EXPECT_EQ(e, 12);
}

// Only regular files are data files: a FIFO must neither hang the open nor
// be read, and the code says what stands there instead.
TEST(FileRoutines, FifosDevicesAndDirectoriesAreNoDataFiles) {
  TempDir dir;
  ASSERT_EQ(mkfifo("pipe.dat", 0644), 0);
  ASSERT_EQ(mkdir("folder.dat", 0755), 0);
  struct Case {
    std::string name;
    int access;
    int16_t code;
  };
  // The system's own answers differ by access mode: a directory opens for reading but gives EISDIR
  // for writing, and a non-blocking write-only open of a FIFO without a reader gives ENXIO, which
  // the errno table maps to 21. The expected code depends only on what stands at the name, so
  // errno alone cannot supply it.
  for (const Case& c : std::vector<Case>{{"pipe.dat", kAccessRead, kNotAFile},
                                         {"pipe.dat", kAccessWrite, kNotAFile},  // no reader
                                         {"/dev/null", kAccessRead, kNotAFile},
                                         {"/dev/null", kAccessReadWrite, kNotAFile},
                                         {"folder.dat", kAccessRead, kIsADirectory},
                                         {"folder.dat", kAccessReadWrite, kIsADirectory}}) {
    int16_t e = -7;
    EXPECT_EQ(Open(c.name, c.access, kShareCompatibility, e), 0) << c.name;
    EXPECT_EQ(e, c.code) << c.name << " access " << c.access;
  }
  EXPECT_EQ(FileExists("pipe.dat"), 0);
  EXPECT_EQ(FileExists("/dev/null"), 0);
  EXPECT_EQ(FileExists("folder.dat"), 0);
  EXPECT_EQ(NotAFileKind("pipe.dat"), "a named pipe (FIFO)");
  EXPECT_EQ(NotAFileKind("/dev/null"), "a character device");
  EXPECT_EQ(NotAFileKind("folder.dat"), "a directory");
  // A regular file and a missing one both give "", so an empty answer does not prove that a file
  // is there.
  dir.Write("plain.dat", "x");
  EXPECT_EQ(NotAFileKind("plain.dat"), "");
  EXPECT_EQ(NotAFileKind("missing.dat"), "");
}

// Pins the mapping value by value. The last row feeds 0, which is no error at all, and still
// expects the catch-all 31 rather than success.
TEST(FileRoutines, ErrnoTable) {
  struct Case {
    int err;
    int16_t code;
  };
  for (const Case& c : std::vector<Case>{{ENOENT, 2},
                                         {ENOTDIR, 3},
                                         {EMFILE, 4},
                                         {ENFILE, 4},
                                         {EACCES, 5},
                                         {EPERM, 5},
                                         {EISDIR, kIsADirectory},
                                         {EROFS, 19},
                                         {ENXIO, 21},
                                         {ENODEV, 21},
                                         {EIO, 31},
                                         {ELOOP, kSymlinkLoop},
                                         {ENOSPC, kDiskFull},
                                         {EDQUOT, kDiskFull},
                                         {0, 31}}) {
    EXPECT_EQ(DosErrorFromErrno(c.err), c.code) << c.err;
  }
}

TEST(FileRoutines, PermissionDeniedIsFive) {
  // Permission bits do not stop root, so the open below would succeed and the test would fail for
  // no fault of the code.
  if (geteuid() == 0) GTEST_SKIP() << "root opens any file";
  TempDir dir;
  dir.Write("locked.dat", kBytes);
  chmod("locked.dat", 0);
  int16_t e = -7;
  EXPECT_EQ(Open("locked.dat", kAccessRead, kShareDenyWrite, e), 0);
  EXPECT_EQ(e, 5);
}

TEST(FileRoutines, ReadsByPositionAndRecord) {
  TempDir dir;
  dir.Write("f.dat", kBytes);
  struct Case {
    bool byRecord;
    int32_t where;  // position, or record number with size 16
    size_t size;
    int16_t count;
    int16_t code;
    std::string after;
  };
  const std::string f(16, '#');
  // Position 16 is offset 15, which leaves 5 of 20 bytes: count 5, code -1 and eleven '#'
  // untouched. Position 0 wraps to offset 4294967295 and -15 to 4294967280, both far past the end,
  // so nothing is read. Record 2 starts at offset 16 and gets 4 bytes; record 0 wraps to 65535 *
  // 16 = 1048560.
  for (const Case& c : std::vector<Case>{
           {false, 1, 1, 1, 0, "0"},
           {false, 20, 1, 1, 0, "j"},
           {false, 5, 4, 4, 0, "4567"},
           {false, 16, 16, 5, -1, "fghij" + std::string(11, '#')},
           {false, 21, 16, 0, -1, f},
           {false, 1000, 16, 0, -1, f},
           {false, 0, 16, 0, -1, f},
           {false, -15, 16, 0, -1, f},
           {false, INT32_MIN, 16, 0, -1, f},
           {true, 1, 16, 16, 0, kBytes.substr(0, 16)},
           {true, 2, 16, 4, -1, "ghij" + std::string(12, '#')},
           {true, 0, 16, 0, -1, f},
           {true, 3, 16, 0, -1, f},
       }) {
    // A fresh handle for each row keeps one row's position from helping the next.
    int16_t h = OpenRead("f.dat");
    if (c.byRecord) {
      DosSeekRecord(h, 16, c.where);
    } else {
      DosSeek(h, c.where);
    }
    // The file holds no '#', so any '#' left afterwards is a byte the read did not transfer.
    std::string buffer(c.size, '#');
    int16_t count = 99, code = 99;
    DosRead(h, buffer, count, code);
    EXPECT_EQ(count, c.count) << c.byRecord << " " << c.where;
    EXPECT_EQ(code, c.code) << c.byRecord << " " << c.where;
    EXPECT_EQ(buffer, c.after) << c.byRecord << " " << c.where;
    DosClose(h);
  }
}

TEST(FileRoutines, ReadsGoOnFromWhereTheLastEndedAndEachHandleHasItsOwnPosition) {
  TempDir dir;
  dir.Write("f.dat", kBytes);
  int16_t a = OpenRead("f.dat");
  int16_t b = OpenRead("f.dat");
  ASSERT_NE(a, b);
  // Position 11 is offset 10, so two reads of three bytes give "abc" and then "def" without a
  // second seek.
  DosSeek(a, 11);
  std::string buffer(3, ' ');
  int16_t count = 0, code = 0;
  DosRead(a, buffer, count, code);
  EXPECT_EQ(buffer, "abc");
  DosRead(a, buffer, count, code);
  EXPECT_EQ(buffer, "def");
  DosRead(b, buffer, count, code);  // b was never moved
  EXPECT_EQ(buffer, "012");
  DosClose(a);
  DosClose(b);
}

TEST(FileRoutines, EmptyBufferTouchesNeitherOutParameter) {
  TempDir dir;
  dir.Write("f.dat", kBytes);
  int16_t e = 0;
  int16_t h = Open("f.dat", kAccessReadWrite, kShareCompatibility, e);
  // Handle 0 and the unopened 19 would give code 6 with a non-empty buffer. Here both values must
  // survive, so the test for an empty buffer has to come before the handle is checked.
  for (int16_t handle : {h, int16_t{0}, int16_t{19}}) {
    std::string empty;
    int16_t count = 77, code = 88;
    DosRead(handle, empty, count, code);
    EXPECT_EQ(count, 77);
    EXPECT_EQ(code, 88);
    DosWrite(handle, empty, count, code);
    EXPECT_EQ(count, 77);
    EXPECT_EQ(code, 88);
  }
  DosClose(h);
  EXPECT_EQ(dir.Read("f.dat"), kBytes);
}

TEST(FileRoutines, WritesInPlaceAndNeverExtendTheFile) {
  TempDir dir;
  dir.Write("f.dat", kBytes);
  struct Case {
    int32_t position;
    std::string bytes;
    int16_t count;
    int16_t code;
    std::string file;
  };
  // Three bytes at position 18 fill offsets 17 to 19 and just fit. At position 19 they would end
  // at offset 20, so the whole write is refused with count 0; unlike a short read, it does not
  // transfer the part that fits.
  for (const Case& c : std::vector<Case>{
           {1, "X", 1, 0, "X123456789abcdefghij"},
           {18, "XYZ", 3, 0, "0123456789abcdefgXYZ"},
           {19, "XYZ", 0, -1, kBytes},  // one byte would land past the end
           {21, "X", 0, -1, kBytes},
           {0, "X", 0, -1, kBytes},
           {-15, "X", 0, -1, kBytes},
       }) {
    // The first two rows change the file, so it is restored before each one.
    dir.Write("f.dat", kBytes);
    int16_t e = 0;
    int16_t h = Open("f.dat", kAccessReadWrite, kShareCompatibility, e);
    ASSERT_EQ(e, 0);
    DosSeek(h, c.position);
    int16_t count = 99, code = 99;
    DosWrite(h, c.bytes, count, code);
    DosClose(h);
    EXPECT_EQ(count, c.count) << c.position;
    EXPECT_EQ(code, c.code) << c.position;
    EXPECT_EQ(dir.Read("f.dat"), c.file) << c.position;
  }
}

// The handle itself is good, so a transfer against its access mode gives 5 (access denied), not
// the 6 of a bad handle, and leaves buffer and file alone.
TEST(FileRoutines, TransfersTheAccessModeForbidsAreRefused) {
  TempDir dir;
  dir.Write("f.dat", kBytes);
  int16_t h = OpenRead("f.dat");
  int16_t count = 99, code = 99;
  DosWrite(h, "X", count, code);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(code, 5);
  DosClose(h);
  int16_t e = 0;
  h = Open("f.dat", kAccessWrite, kShareCompatibility, e);
  ASSERT_EQ(e, 0);
  std::string buffer = "#";
  DosRead(h, buffer, count, code);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(code, 5);
  EXPECT_EQ(buffer, "#");
  DosClose(h);
  EXPECT_EQ(dir.Read("f.dat"), kBytes);
}

// Handle 0 (a failed open), a closed handle and numbers never handed out name
// no file: nothing is read from or written to any descriptor through them,
// standard input and output included.
TEST(FileRoutines, BadHandlesAreRefused) {
  TempDir dir;
  dir.Write("f.dat", kBytes);
  int16_t closed = OpenRead("f.dat");
  DosClose(closed);
  // 1 and 2 would reach standard output and error if a handle were used directly as a descriptor;
  // 21 is one past the twenty slots, and -1 and 32767 would index far outside a table.
  for (int16_t handle :
       {int16_t{0}, int16_t{1}, int16_t{2}, closed, int16_t{-1}, int16_t{21}, int16_t{32767}}) {
    DosSeek(handle, 1);
    DosSeekRecord(handle, 16, 1);
    std::string buffer = "##";
    int16_t count = 99, code = 99;
    DosRead(handle, buffer, count, code);
    EXPECT_EQ(count, 0) << handle;
    EXPECT_EQ(code, 6) << handle;
    EXPECT_EQ(buffer, "##");
    // The read has just set these to 0 and 6, the very values expected next, so without the reset
    // a write that reported nothing would pass.
    count = 99;
    code = 99;
    DosWrite(handle, "oops\n", count, code);
    EXPECT_EQ(count, 0) << handle;
    EXPECT_EQ(code, 6) << handle;
    DosClose(handle);
  }
}

TEST(FileRoutines, TooManyOpenFilesIsFour) {
  TempDir dir;
  dir.Write("f.dat", kBytes);
  std::vector<int16_t> handles;
  int16_t e = 0;
  // Stops at the first refused open. The bound of 1000 ends the test if the table ever loses its
  // limit.
  while (true) {
    int16_t h = Open("f.dat", kAccessRead, kShareDenyNone, e);
    if (e != 0) break;
    handles.push_back(h);
    ASSERT_LT(handles.size(), 1000u);
  }
  EXPECT_EQ(e, 4);
  EXPECT_EQ(handles.size(), 20u);
  for (int16_t h : handles) DosClose(h);
  // Closing must give the slots back, otherwise this open would fail with 4 as well.
  const int16_t again = OpenRead("f.dat");
  EXPECT_GT(again, 0);
  DosClose(again);
}

// Traditional fcntl record locks do not conflict within one process, so they alone could not
// produce the 32 expected here. The probe takes no lock and therefore gets along with a writer in
// either order.
TEST(FileRoutines, SharingModesConflictBetweenTwoOpensOfOneProcess) {
  TempDir dir;
  dir.Write("f.dat", kBytes);
  struct Mode {
    int access, share;
  };
  const Mode reader{kAccessRead, kShareDenyWrite};
  const Mode writer{kAccessReadWrite, kShareCompatibility};
  const Mode probe{kAccessRead, kShareDenyNone};
  struct Case {
    Mode first, second;
    int16_t code;
  };
  for (const Case& c : std::vector<Case>{{reader, reader, 0},
                                         {reader, writer, 32},
                                         {writer, reader, 32},
                                         {writer, writer, 32},
                                         {writer, probe, 0},
                                         {probe, writer, 0}}) {
    int16_t e1 = 0, e2 = 0;
    int16_t h1 = Open("f.dat", c.first.access, c.first.share, e1);
    ASSERT_EQ(e1, 0);
    int16_t h2 = Open("f.dat", c.second.access, c.second.share, e2);
    EXPECT_EQ(e2, c.code) << c.first.access << " then " << c.second.access;
    EXPECT_EQ(h2 == 0, c.code != 0);
    // After a refusal h2 is 0, and closing handle 0 does nothing.
    DosClose(h2);
    DosClose(h1);
  }
  // FileExists takes no lock, and a closed handle leaves none behind.
  int16_t e = 0;
  int16_t w = Open("f.dat", kAccessReadWrite, kShareCompatibility, e);
  EXPECT_EQ(FileExists("f.dat"), -1);
  DosClose(w);
  int16_t r = OpenRead("f.dat");
  EXPECT_GT(r, 0);
  DosClose(r);
}

TEST(FileRoutines, AReaderIsRefusedWhileAnotherProcessWrites) {
  TempDir dir;
  dir.Write("f.dat", kBytes);
  int16_t e = 0;
  int16_t w = Open("f.dat", kAccessReadWrite, kShareCompatibility, e);
  ASSERT_EQ(e, 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child reports through its exit status: the error code of the refused open, or 100 if the
  // open wrongly worked. _exit keeps it from running the parent's test cleanup, such as removing
  // the directory.
  if (child == 0) {
    int16_t code = 0;
    int16_t h = Open("f.dat", kAccessRead, kShareDenyWrite, code);
    _exit(h == 0 ? code : 100);
  }
  int status = 0;
  // Waiting comes before DosClose(w), so the child's attempt is sure to fall while the lock is
  // held.
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 32);
  DosClose(w);

  // Forked only after the writer is closed: the same open must now work, which shows that the lock
  // went with the handle.
  child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    int16_t code = 0;
    int16_t h = Open("f.dat", kAccessRead, kShareDenyWrite, code);
    _exit(h > 0 && code == 0 ? 0 : 100 + code);
  }
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(FileRoutines, OpenedFilesAreClosedOnExec) {
  TempDir dir;
  dir.Write("f.dat", kBytes);
  // The descriptor behind the handle is the lowest free one; it must carry FD_CLOEXEC.
  int probe = open("f.dat", O_RDONLY);
  // Frees the number again so that the next open receives it; nothing may open a descriptor
  // between here and OpenRead.
  close(probe);
  int16_t h = OpenRead("f.dat");
  int flags = fcntl(probe, F_GETFD);
  // A closed descriptor gives -1, which has every bit set and would pass the FD_CLOEXEC test below
  // by itself.
  EXPECT_NE(flags, -1);
  EXPECT_TRUE(flags & FD_CLOEXEC);
  DosClose(h);
}

}  // namespace
}  // namespace dm
