// The error codes of the file routines and the one table of their wordings.
#pragma once

#include <cstdint>
#include <string>

namespace dm {

// The file routines' error codes, with the numbers of the old system's file
// services. Unscoped so that a code converts to the int16_t the routines
// report through.
enum FileError : int16_t {
  kFileOk = 0,
  kShortTransfer = -1,  // also a write that would pass the end of the file
  kFileNotFound = 2,    // also an empty name
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,  // also a transfer the access mode forbids
  kInvalidHandle = 6,
  kInvalidAccess = 12,  // an access or sharing code out of range
  kWriteProtected = 19,
  kDriveNotReady = 21,
  kGeneralFailure = 31,  // any other system error
  kSharingViolation = 32,
  // Ours, where the old services had no words of their own: they took a full
  // disk for a short write, and a directory or device for access denied.
  kDiskFull = 39,      // ENOSPC, EDQUOT
  kIsADirectory = 40,  // a directory where the data file should be
  kNotAFile = 41,      // a FIFO, a device or a socket there
  kNoSaveCopy = 42,    // the user's copy of a system data set could not be made
  kSymlinkLoop = 43,   // ELOOP: symbolic links that lead round in a loop
};

// Where a failure is told, each with its own wording of the same code.
enum class FailureWording {
  kReport,   // a report's error line: "Can't read DIALMAP.DAT (file not found)"
  kReading,  // a maintenance screen reading: "Can't read: the file is missing"
  kSaving,   // a maintenance screen saving: "Can't save: the file is read-only"
};

// The words for errorCode told as `wording`; "error N" for a code that has none.
std::string FileErrorWords(int16_t errorCode, FailureWording wording);

}  // namespace dm
