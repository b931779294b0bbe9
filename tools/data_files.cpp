// Whole-file reads and the temporary-then-rename writes of the data tool.
#include "data_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "data/prefix_file.h"

namespace dm::tool {

bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = path + ": is a directory";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot read it: " + std::strerror(errno);
    return false;
  }
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) {
    error = path + ": read error";
    return false;
  }
  bytes = s.str();
  return true;
}

bool ReadDataFiles(const std::string& dir, DataImages& images, std::string& error) {
  return ReadWholeFile(dir + "/" + kPrefixFileName, images.prefixFile, error) &&
         ReadWholeFile(dir + "/" + kCityFileName, images.cityFile, error);
}

bool WriteFilesInto(const std::string& dir,
                    const std::vector<std::pair<std::string, std::string>>& files,
                    std::string& error, bool replace) {
  std::error_code ec;
  for (const auto& file : files) {
    const std::string path = dir + "/" + file.first;
    if (!replace &&
        std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found) {
      error = path + ": is there already; nothing written";
      return false;
    }
  }
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    error = dir + ": cannot make the directory: " + ec.message();
    return false;
  }
  const std::string suffix = ".tmp-" + std::to_string(getpid());
  std::vector<std::string> temporaries;
  auto fail = [&](const std::string& message) {
    for (const std::string& t : temporaries) std::filesystem::remove(t, ec);
    error = message;
    return false;
  };
  // Every file is written in full before any is renamed into place.
  for (const auto& [name, bytes] : files) {
    const std::string temporary = dir + "/." + name + suffix;
    temporaries.push_back(temporary);
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) return fail(dir + "/" + name + ": cannot write it: " + std::strerror(errno));
  }
  for (size_t i = 0; i < files.size(); i++) {
    const std::string path = dir + "/" + files[i].first;
    if (replace) {
      std::filesystem::rename(temporaries[i], path, ec);
    } else if (renameat2(AT_FDCWD, temporaries[i].c_str(), AT_FDCWD, path.c_str(),
                         RENAME_NOREPLACE) != 0) {
      // Nor does a file that came meanwhile lose its place.
      ec.assign(errno, std::generic_category());
    }
    if (ec) return fail(path + ": cannot put it in place: " + ec.message());
  }
  return true;
}

}  // namespace dm::tool
