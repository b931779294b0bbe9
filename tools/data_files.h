// The two data files as byte images, read whole and written whole: the data
// tool is the one place that creates them, always through a temporary name
// that is renamed into place.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace dm::tool {

// The bytes of dialmap.dat and dmcity.dat.
struct DataImages {
  std::string prefixFile;
  std::string cityFile;
};

// Reads a whole file; false with a message when it cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error);
// Reads both data files of dir; false with a message when one cannot be read.
bool ReadDataFiles(const std::string& dir, DataImages& images, std::string& error);
// Writes each (name, bytes) into dir (made when missing), each first under a
// temporary name and then renamed; false with a message, leaving no temporary.
// Unless `replace`, a file already there is refused and nothing is written.
bool WriteFilesInto(const std::string& dir,
                    const std::vector<std::pair<std::string, std::string>>& files,
                    std::string& error, bool replace = true);

}  // namespace dm::tool
