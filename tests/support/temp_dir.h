// A fresh temporary directory that becomes the working directory for the
// life of the fixture, with helpers to write and read data files.
#pragma once

#include <string>
#include <vector>

namespace dm::testing {

class TempDir {
 public:
  TempDir();   // creates it and changes into it
  ~TempDir();  // changes back and removes it
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  void Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;

 private:
  std::string path_;
  std::string previous_;
};

// The bytes of the file at path; "" when it cannot be read.
std::string ReadFile(const std::string& path);

// A prefix file of 5604 bytes, all prefixes unassigned, with these settings.
std::string MakePrefixFile(int highlight = 14, int foreground = 7, int background = 1,
                           int lines = 25);
// Sets the byte of (areaIndex, prefix) in a prefix file image.
void AssignPrefix(std::string& prefixFile, int areaIndex, int prefix, int cityNumber);
// Fails the test unless both data files in the working directory can be
// opened for writing, i.e. no reader holds them open any more.
void ExpectDataFilesClosed();
// A city file image: names[i] is record i + 1, padded to 16 bytes with spaces.
std::string MakeCityFile(const std::vector<std::string>& names);

}  // namespace dm::testing
