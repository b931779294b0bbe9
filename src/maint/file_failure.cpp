// The wording of read and save failures, by the error codes of the file routines.
#include "maint/file_failure.h"

namespace dm {
namespace {

std::string Reason(int16_t errorCode, bool saving) {
  switch (errorCode) {
    case -1:
      // A write is refused when it would land past the end: the file is cut short.
      return saving ? "the file is too short" : "the file is cut short";
    case 2:
      return "the file is missing";
    case 3:
      return "the path is not found";
    case 4:
      return "too many files are open";
    case 5:
      return saving ? "the file is read-only" : "access is denied";
    case 19:
      return "the disk is write-protected";
    case 21:
      return "the drive is not ready";
    case 32:
      return "the file is in use";
    default:
      return "error " + std::to_string(errorCode);
  }
}

}  // namespace

std::string SaveFailureText(int16_t errorCode) { return "Can't save: " + Reason(errorCode, true); }

std::string ReadFailureText(int16_t errorCode) { return "Can't read: " + Reason(errorCode, false); }

}  // namespace dm
