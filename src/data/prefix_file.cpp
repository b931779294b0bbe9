// The prefix file's layout and the start-up load of the four settings bytes.
#include "data/prefix_file.h"

#include <array>
#include <string>

#include "data/file_errors.h"
#include "data/file_routines.h"

namespace dm {
int32_t PrefixPosition(int areaIndex, int prefix) { return 800 * (areaIndex - 1) + prefix - 200; }

namespace {

// The message of a data file that is not there to be read, and what stands
// there in its place when something does.
std::string MissingMessage(const char* name, const char* missing) {
  std::string message = missing;
  // The line above reads as if nothing were there: say what is.
  const std::string kind = NotAFileKind(name);
  if (!kind.empty()) {
    message += std::string("\ndialmap: ") + name + " here is " + kind + ", not a data file";
  } else if (const int16_t why = ReadRefusal(name); why != kFileNotFound) {
    message += std::string("\ndialmap: ") + name + " is here but cannot be read (" +
               FileErrorWords(why, FailureWording::kReport) + ")";
  }
  return message;
}

}  // namespace

bool LoadSettings(Settings& settings, std::string& failureMessage) {
  // The city file is looked at first: with both missing only its message shows.
  if (!FileExists(kCityFileName)) {
    failureMessage = MissingMessage(kCityFileName, kCityFileMissing);
    return false;
  }
  // The prefix file is opened for its settings at once: an open that works
  // is the proof that it exists, asked of the file system only when it fails.
  int16_t handle = 0;
  int16_t errorCode = 0;
  DosOpen(kPrefixFileName, kAccessRead, kShareDenyWrite, handle, errorCode);
  if (errorCode != 0) {
    failureMessage = FileExists(kPrefixFileName)
                         ? std::string("Can't read ") + kPrefixFileTitle
                         : MissingMessage(kPrefixFileName, kPrefixFileMissing);
    return false;
  }
  DosSeek(handle, kSettingsPosition);
  // The four bytes side by side, in one read. A file cut short gives the
  // default for every byte it lacks, not a stale value.
  std::array<int16_t, 4> values = {14, 7, 1, 25};
  std::string bytes(values.size(), '\0');
  int16_t bytesRead = 0;
  int16_t readError = 0;
  DosRead(handle, bytes, bytesRead, readError);
  for (size_t i = 0; i < values.size() && static_cast<int>(i) < bytesRead; i++) {
    values[i] = static_cast<unsigned char>(bytes[i]);
  }
  DosClose(handle);
  settings.highlightColor = values[0];
  settings.foregroundColor = values[1];
  settings.backgroundColor = values[2];
  settings.screenLines = values[3];
  return true;
}

}  // namespace dm
