/*
 * Gives a test its own working directory and builds the data files to put there. The directory
 * change holds for the whole process, which is how the bare names in ExpectDataFilesClosed come to
 * mean the test's files. MakePrefixFile, AssignPrefix and MakeCityFile work on images in memory;
 * Write puts one on disk.
 */
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "data/file_routines.h"

namespace dm::testing {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "dialmap-test-XXXXXX").string();
  if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
  previous_ = std::filesystem::current_path().string();
  std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::current_path(previous_, ec);
  // A test may have taken permissions off the directory, which would stop its removal. The
  // error_code forms keep these calls from throwing file system errors out of a destructor.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
  std::filesystem::remove_all(path_, ec);
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path_ + "/" + name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string TempDir::Read(const std::string& name) const { return ReadFile(path_ + "/" + name); }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string MakePrefixFile(int highlight, int foreground, int background, int lines) {
  std::string f(5604, '\0');
  f[5600] = static_cast<char>(highlight);
  f[5601] = static_cast<char>(foreground);
  f[5602] = static_cast<char>(background);
  f[5603] = static_cast<char>(lines);
  return f;
}

void AssignPrefix(std::string& prefixFile, int areaIndex, int prefix, int cityNumber) {
  // Each area has a block of 800 bytes: area 2, prefix 201 is offset 800, and area 7, prefix 999
  // is 5598.
  prefixFile[static_cast<size_t>(800 * (areaIndex - 1) + prefix - 201)] =
      static_cast<char>(cityNumber);
}

void ExpectDataFilesClosed() {
  for (const char* name : {"dialmap.dat", "dmcity.dat"}) {
    // Starts nonzero, so an open that never sets it fails the check.
    int16_t handle = 0, error = -9;
    DosOpen(name, kAccessReadWrite, kShareCompatibility, handle, error);
    EXPECT_EQ(error, 0) << name << " is still held open";
    DosClose(handle);
  }
}

std::string MakeCityFile(const std::vector<std::string>& names) {
  std::string f;
  for (const auto& n : names) {
    // A longer name is cut to 16 bytes, so later records keep their offsets.
    std::string r = n.substr(0, 16);
    r.resize(16, ' ');
    f += r;
  }
  return f;
}

}  // namespace dm::testing
