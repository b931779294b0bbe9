// The copy of a system data set into the user's data directory, made at the
// first save. The one place outside dialmap-data that creates data files: the
// file routines never do.
#include "data/save_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "data/data_state.h"
#include "data/file_errors.h"
#include "data/file_names.h"

namespace dm {
namespace {

// Far above both files' sizes (5604 bytes, 199 records of 16): whatever is
// larger is no data file to copy.
constexpr off_t kLargestDataFile = 64 * 1024;

bool ReadSmallFile(const char* name, std::string& bytes) {
  const int fd = open(name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st {};
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kLargestDataFile;
  if (ok) {
    bytes.assign(static_cast<size_t>(st.st_size), '\0');
    size_t done = 0;
    while (ok && done < bytes.size()) {
      const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      ok = n > 0;
      if (ok) done += static_cast<size_t>(n);
    }
  }
  close(fd);
  return ok;
}

// mkdir -p, each new directory private (0700) as the base-directory rules ask.
bool MakeDirectories(const std::string& path) {
  for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
    const std::string dir = path.substr(0, slash);
    if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool WriteNewFile(const std::string& path, const std::string& bytes) {
  unlink(path.c_str());  // a temporary left by an earlier run of this process id
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  bool ok = true;
  size_t done = 0;
  while (ok && done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  // On disk before the rename, so that a crash leaves the old state or the whole copy.
  ok = ok && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  if (!ok) unlink(path.c_str());
  return ok;
}

// Both files of the working directory into dir: every file written in full
// before any is renamed, the city file first, so that the search never finds
// a prefix file there without its city file.
bool CopyDataSet(const std::string& dir) {
  const char* const names[] = {kCityFileName, kPrefixFileName};
  std::string bytes[2];
  for (int i = 0; i < 2; i++) {
    if (!ReadSmallFile(names[i], bytes[i])) return false;
  }
  if (!MakeDirectories(dir)) return false;
  std::string temporaries[2];
  bool ok = true;
  for (int i = 0; i < 2 && ok; i++) {
    temporaries[i] = dir + "/." + names[i] + ".tmp-" + std::to_string(getpid());
    ok = WriteNewFile(temporaries[i], bytes[i]);
  }
  for (int i = 0; i < 2 && ok; i++) {
    ok = rename(temporaries[i].c_str(), (dir + "/" + names[i]).c_str()) == 0;
  }
  if (!ok) {
    for (const std::string& t : temporaries) {
      if (!t.empty()) unlink(t.c_str());
    }
  }
  return ok;
}

}  // namespace

void CopyBeforeFirstSave(const std::string& userDirectory) {
  dataState().copyBeforeSave = true;
  dataState().saveCopyDirectory = userDirectory;
}

int16_t SaveCopyBeforeWriting() {
  DataState& state = dataState();
  if (!state.copyBeforeSave) return kFileOk;
  const std::string& dir = state.saveCopyDirectory;
  // Relative, it would name a place under the system directory we are in.
  if (dir.empty() || dir[0] != '/') return kNoSaveCopy;
  // A copy that another run made meanwhile is the user's data now: it is
  // taken as it is, not overwritten with the system's.
  struct stat st {};
  const bool copyThere = stat((dir + "/" + kPrefixFileName).c_str(), &st) == 0;
  if (!copyThere && !CopyDataSet(dir)) return kNoSaveCopy;
  if (chdir(dir.c_str()) != 0) return kNoSaveCopy;
  state.copyBeforeSave = false;
  return kFileOk;
}

}  // namespace dm
