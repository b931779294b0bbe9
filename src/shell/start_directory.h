// The directory dialmap was started in. The program enters the data
// directory before it reads anything; the files named on the command line
// (--input, --rates) are opened from where the user named them.
#pragma once

#include <string>

namespace dm {

// Keeps the current directory (call it before entering the data directory).
void KeepStartDirectory();
// Opens path (relative to the kept directory, if any) with flags; the
// descriptor, or -1 with errno.
int OpenFromStartDirectory(const std::string& path, int flags);

}  // namespace dm
