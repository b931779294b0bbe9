// The prefix file: seven 800-byte blocks of city numbers (one byte per prefix
// 201..999 of each area code) followed by the four settings bytes.
#pragma once

#include <cstdint>
#include <string>

#include "data/file_names.h"
#include "data/settings.h"

namespace dm {

// The start-up messages for a missing city file and a missing prefix file.
inline constexpr const char* kCityFileMissing =
    "The file DMCITY.DAT must be in the same directory as DM31.EXE!";
inline constexpr const char* kPrefixFileMissing =
    "The file DIALMAP.DAT must be in the same directory as DM31.EXE!";
constexpr int32_t kPrefixFileSize = 5604;
constexpr int32_t kSettingsPosition = 5601;  // highlight, foreground, background, lines
constexpr int32_t kLinesPosition = 5604;

// 1-based position of prefix (201..999) in the block of area index (1..7).
int32_t PrefixPosition(int areaIndex, int prefix);

// Checks both data files and reads the four settings bytes. On a failure it
// returns false with the message to print (the caller ends the program with
// status 1): one line, or two when a directory, a FIFO or a device stands in
// a data file's place. Settings bytes missing from a short file take the
// defaults 14, 7, 1, 25 instead of stale bytes.
bool LoadSettings(Settings& settings, std::string& failureMessage);

}  // namespace dm
