// One descriptor of the start directory, kept open for the whole run.
#include "shell/start_directory.h"

#include <fcntl.h>

namespace dm {
namespace {

int startDirectory = AT_FDCWD;

}  // namespace

void KeepStartDirectory() {
  const int fd = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) startDirectory = fd;
}

int OpenFromStartDirectory(const std::string& path, int flags) {
  return openat(startDirectory, path.c_str(), flags);
}

}  // namespace dm
