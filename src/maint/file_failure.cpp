// The wording of read and save failures in the maintenance screens.
#include "maint/file_failure.h"

#include "data/file_errors.h"

namespace dm {

std::string SaveFailureText(int16_t errorCode) {
  return "Can't save: " + FileErrorWords(errorCode, FailureWording::kSaving);
}

std::string ReadFailureText(int16_t errorCode) {
  return "Can't read: " + FileErrorWords(errorCode, FailureWording::kReading);
}

}  // namespace dm
