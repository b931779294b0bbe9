// Bounded reads of regular files: a stat before the open, so that no device
// is opened, O_NONBLOCK so that a FIFO put there after the stat cannot make
// the open wait, an fstat of what was opened, and reads that stop one byte
// past the bound whatever the size said.
#include "data_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "data/file_names.h"
#include "data/file_routines.h"

namespace dm::tool {
namespace {

bool NotAFile(const std::string& path, const struct stat& st, std::string& error) {
  const std::string kind = NotAFileKindOfMode(st.st_mode);
  if (kind.empty()) return false;
  error = path + " is " + kind + ", not a data file";
  return true;
}

std::string TooLarge(const std::string& path, const std::string& size, size_t maxBytes) {
  return path + ": " + size + " bytes, more than the " + std::to_string(maxBytes) +
         " such a file can have; not read";
}

}  // namespace

bool ReadWholeFile(const std::string& path, size_t maxBytes, std::string& bytes,
                   std::string& error) {
  auto cannot = [&](int err) {
    error = path + ": cannot read it: " + std::strerror(err);
    return false;
  };
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return cannot(errno);
  if (NotAFile(path, st, error)) return false;
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
    error = TooLarge(path, std::to_string(st.st_size), maxBytes);
    return false;
  }
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return cannot(errno);
  if (fstat(fd, &st) != 0 || NotAFile(path, st, error)) {
    const int err = errno;
    close(fd);
    return error.empty() ? cannot(err) : false;
  }
  // One byte more than the bound tells a file that grew, or one whose size
  // says nothing (as in /proc), from one that fits.
  std::string buffer(maxBytes + 1, '\0');
  size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t n = read(fd, buffer.data() + done, buffer.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int err = errno;
      close(fd);
      return cannot(err);
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  if (done > maxBytes) {
    error = TooLarge(path, "over " + std::to_string(maxBytes), maxBytes);
    return false;
  }
  buffer.resize(done);
  bytes = std::move(buffer);
  return true;
}

bool ReadDataFiles(const std::string& dir, DataImages& images, std::string& error) {
  return ReadWholeFile(dir + "/" + kPrefixFileName, kMaxPrefixFileBytes, images.prefixFile,
                       error) &&
         ReadWholeFile(dir + "/" + kCityFileName, kMaxCityFileBytes, images.cityFile, error);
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
