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
// Writes each (name, bytes) into dir (made when missing) as one set: each
// first in full under a temporary name, then all renamed into place. On any
// failure, and on SIGINT, SIGTERM, SIGHUP or another signal that ends a run
// before the last is in place, the files there before are put back and no
// temporary is left: false with a message. Unless `replace`, a file already
// there is refused and nothing is written. What stopped runs left in dir is
// first seen to (TidyLeftovers), each told in `told` when given.
bool WriteFilesInto(const std::string& dir,
                    const std::vector<std::pair<std::string, std::string>>& files,
                    std::string& error, bool replace = true,
                    std::vector<std::string>* told = nullptr);

// Finishes or removes what runs that are gone (killed) left in dir: a run
// that had written every new file has the rest of them put in place (or,
// when one cannot be, the old set put back); of one that had not, the new
// files are removed and the old set stays. One line each is returned.
std::vector<std::string> TidyLeftovers(const std::string& dir);
// The same leftovers, told and left alone (for a run that only reads dir).
std::vector<std::string> LeftoverNotes(const std::string& dir);

}  // namespace dm::tool
