// Reading the data tool's inputs: only regular files, each of bounded size,
// so that a FIFO, a device or a huge file in the place of one can neither
// hang the tool nor fill its memory.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "data/city_file.h"
#include "data/prefix_file.h"

namespace dm::tool {

// The bytes of dialmap.dat and dmcity.dat.
struct DataImages {
  std::string prefixFile;
  std::string cityFile;
};

// The largest file of each kind that is read: the formats' own sizes for the
// data files (5604 bytes, 199 city records), and for each CSV file of the
// text form 256 KiB, more than three times the longest text a sound pair
// dumps to (a line for every one of the 5593 prefixes, with CR LF ends).
inline constexpr size_t kMaxPrefixFileBytes = kPrefixFileSize;
inline constexpr size_t kMaxCityFileBytes = kMaxCities * kCityRecordSize;
inline constexpr size_t kMaxCsvBytes = 256 * 1024;

// Reads the regular file at path, of at most maxBytes bytes, whole. False
// with a message for anything else: nothing there, not readable, no regular
// file ("PATH is a named pipe (FIFO), not a data file"; a FIFO is opened
// without waiting for a writer, a device not at all), or too large.
bool ReadWholeFile(const std::string& path, size_t maxBytes, std::string& bytes,
                   std::string& error);
// Reads both data files of dir; false with a message when one cannot be read.
bool ReadDataFiles(const std::string& dir, DataImages& images, std::string& error);
// Writes each (name, bytes) into dir (made when missing), each first under a
// temporary name and then renamed; false with a message, leaving no temporary.
// Unless `replace`, a file already there is refused and nothing is written.
bool WriteFilesInto(const std::string& dir,
                    const std::vector<std::pair<std::string, std::string>>& files,
                    std::string& error, bool replace = true);

}  // namespace dm::tool
