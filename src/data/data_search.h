// Where the data files are: the directories looked in, in order, and the
// first of them that holds the prefix file. Both files are then taken from
// that one directory.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace dm {

// Reads an environment variable; nullptr when it is not set.
using GetEnv = std::function<const char*(const char*)>;

// The installation's share/dialmap, beside the running program's bin/;
// empty when the program's own path cannot be read.
std::string InstalledDataDirectory();
// `path` with each "." and each "name/.." left out and repeated slashes made
// one, as std::filesystem::path::lexically_normal gives it.
std::string LexicallyNormal(const std::string& path);
// The user's own data directory: $XDG_DATA_HOME/dialmap (when set to an
// absolute path), else $HOME/.local/share/dialmap; empty without either.
std::string UserDataDirectory(const GetEnv& getEnv);

// The directories to look in, in order, each once: only `dataOption` when
// given; else only $DIALMAP_DATA when set and not empty; else ".",
// UserDataDirectory, DIR/dialmap for each absolute DIR of $XDG_DATA_DIRS
// (default /usr/local/share:/usr/share), and `installed` when not empty.
std::vector<std::string> DataDirectories(const std::optional<std::string>& dataOption,
                                         const GetEnv& getEnv, const std::string& installed);
// The first directory in `dirs` that holds dialmap.dat, or nullopt.
std::optional<std::string> FindDataDirectory(const std::vector<std::string>& dirs);
// Where saves into the data found in `found` (one of `dirs`) go instead:
// nullopt when `found` is the user's (the one directory of --data or
// $DIALMAP_DATA, ".", UserDataDirectory), which is written where it is; else,
// for a system place, UserDataDirectory (empty when there is none).
std::optional<std::string> SaveCopyDirectory(const std::vector<std::string>& dirs,
                                             const std::string& found, const GetEnv& getEnv);

}  // namespace dm
