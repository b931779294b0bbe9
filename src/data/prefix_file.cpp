// The prefix file's layout and the start-up load of the four settings bytes.
#include "data/prefix_file.h"

#include <array>
#include <utility>

#include "data/file_errors.h"
#include "data/file_routines.h"

namespace dm {
int32_t PrefixPosition(int areaIndex, int prefix) { return 800 * (areaIndex - 1) + prefix - 200; }

bool LoadSettings(Settings& settings, std::string& failureMessage) {
  // The city file is looked at first: with both missing only its message shows.
  for (const auto& [name, missing] : {std::pair{kCityFileName, kCityFileMissing},
                                      std::pair{kPrefixFileName, kPrefixFileMissing}}) {
    if (FileExists(name)) continue;
    failureMessage = missing;
    // The line above reads as if nothing were there: say what is.
    const std::string kind = NotAFileKind(name);
    if (!kind.empty()) {
      failureMessage +=
          std::string("\ndialmap: ") + name + " here is " + kind + ", not a data file";
    } else if (const int16_t why = ReadRefusal(name); why != kFileNotFound) {
      failureMessage += std::string("\ndialmap: ") + name + " is here but cannot be read (" +
                        FileErrorWords(why, FailureWording::kReport) + ")";
    }
    return false;
  }
  int16_t handle = 0;
  int16_t errorCode = 0;
  DosOpen(kPrefixFileName, kAccessRead, kShareDenyWrite, handle, errorCode);
  if (errorCode != 0) {
    failureMessage = std::string("Can't read ") + kPrefixFileTitle;
    return false;
  }
  DosSeek(handle, kSettingsPosition);
  // A file cut short gives the default for every byte it lacks, not a stale value.
  std::array<int16_t, 4> values = {14, 7, 1, 25};
  for (int16_t& value : values) {
    std::string byte(1, '\0');
    int16_t bytesRead = 0;
    int16_t readError = 0;
    DosRead(handle, byte, bytesRead, readError);
    if (bytesRead == 1) value = static_cast<unsigned char>(byte[0]);
  }
  DosClose(handle);
  settings.highlightColor = values[0];
  settings.foregroundColor = values[1];
  settings.backgroundColor = values[2];
  settings.screenLines = values[3];
  return true;
}

}  // namespace dm
