// The one table of wordings: each code told three ways, as the screens show it.
#include "data/file_errors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dm {
namespace {

// Each code is asked for in all three wordings, so a row also pins the fallbacks: saving without
// words of its own takes those of reading, and a wording with none at all becomes "error N". The
// general failure shows both: "general failure" in a report, then "error 31" for reading and for
// saving.
TEST(FileErrorWords, EveryCodeInEveryPlace) {
  struct Case {
    // A plain int16_t, not FileError, so that a number outside the enum, such as 99, can stand
    // beside the named codes, which convert to it.
    int16_t code;
    std::string report, reading, saving;
  };
  const std::vector<Case> cases = {
      {kShortTransfer, "error -1", "the file is cut short", "the file is too short"},
      {kFileNotFound, "file not found", "the file is missing", "the file is missing"},
      {kPathNotFound, "path not found", "the path is not found", "the path is not found"},
      {kTooManyOpenFiles, "too many open files", "too many files are open",
       "too many files are open"},
      {kAccessDenied, "access denied", "access is denied", "the file is read-only"},
      {kInvalidHandle, "error 6", "error 6", "error 6"},
      {kInvalidAccess, "error 12", "error 12", "error 12"},
      {kWriteProtected, "write-protected", "the disk is write-protected",
       "the disk is write-protected"},
      {kDriveNotReady, "drive not ready", "the drive is not ready", "the drive is not ready"},
      {kGeneralFailure, "general failure", "error 31", "error 31"},
      {kSharingViolation, "in use by another program", "the file is in use", "the file is in use"},
      {kDiskFull, "disk full", "the disk is full", "the disk is full"},
      {kIsADirectory, "is a directory", "it is a directory, not a file",
       "it is a directory, not a file"},
      {kNotAFile, "not a file", "it is a device or a pipe, not a file",
       "it is a device or a pipe, not a file"},
      {kNoSaveCopy, "no copy could be made", "no copy could be made",
       "no copy can be made in your data directory"},
      {99, "error 99", "error 99", "error 99"},
  };
  // The code is printed with a failure, since the texts alone may not tell the row: several repeat
  // one wording.
  for (const Case& c : cases) {
    EXPECT_EQ(FileErrorWords(c.code, FailureWording::kReport), c.report) << c.code;
    EXPECT_EQ(FileErrorWords(c.code, FailureWording::kReading), c.reading) << c.code;
    EXPECT_EQ(FileErrorWords(c.code, FailureWording::kSaving), c.saving) << c.code;
  }
}

}  // namespace
}  // namespace dm
