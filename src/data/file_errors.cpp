// The wordings of the file routines' error codes, one row per code.
#include "data/file_errors.h"

#include <array>

namespace dm {
namespace {

struct Wording {
  FileError code;
  const char* report;   // nullptr: "error N"
  const char* reading;  // nullptr: "error N"
  const char* saving;   // nullptr: as reading
};

constexpr std::array<Wording, 14> kWordings = {{
    // A write is refused when it would land past the end: the file is cut short.
    {kShortTransfer, nullptr, "the file is cut short", "the file is too short"},
    {kFileNotFound, "file not found", "the file is missing", nullptr},
    {kPathNotFound, "path not found", "the path is not found", nullptr},
    {kTooManyOpenFiles, "too many open files", "too many files are open", nullptr},
    {kAccessDenied, "access denied", "access is denied", "the file is read-only"},
    {kWriteProtected, "write-protected", "the disk is write-protected", nullptr},
    {kDriveNotReady, "drive not ready", "the drive is not ready", nullptr},
    {kGeneralFailure, "general failure", nullptr, nullptr},
    {kSharingViolation, "in use by another program", "the file is in use", nullptr},
    {kDiskFull, "disk full", "the disk is full", nullptr},
    {kIsADirectory, "is a directory", "it is a directory, not a file", nullptr},
    {kNotAFile, "not a file", "it is a device or a pipe, not a file", nullptr},
    {kNoSaveCopy, "no copy could be made", "no copy could be made",
     "no copy can be made in your data directory"},
    {kSymlinkLoop, "too many levels of symbolic links", "its symbolic links lead round in a loop",
     nullptr},
}};

}  // namespace

std::string FileErrorWords(int16_t errorCode, FailureWording wording) {
  const char* words = nullptr;
  for (const Wording& w : kWordings) {
    if (w.code != errorCode) continue;
    if (wording == FailureWording::kReport) {
      words = w.report;
    } else {
      words = wording == FailureWording::kSaving && w.saving != nullptr ? w.saving : w.reading;
    }
  }
  return words != nullptr ? words : "error " + std::to_string(errorCode);
}

}  // namespace dm
