// The data search. Each candidate is tested for the prefix file only: the
// city file then comes from the same directory, so that a pair never mixes.
#include "data/data_search.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "data/prefix_file.h"

namespace dm {
namespace {

bool IsSet(const char* value) { return value != nullptr && value[0] != '\0'; }

void AddOnce(std::vector<std::string>& dirs, const std::string& dir) {
  if (std::find(dirs.begin(), dirs.end(), dir) == dirs.end()) dirs.push_back(dir);
}

}  // namespace

std::string InstalledDataDirectory() {
  std::string exe(4096, '\0');
  const ssize_t n = readlink("/proc/self/exe", exe.data(), exe.size());
  if (n <= 0 || static_cast<size_t>(n) >= exe.size()) return "";
  exe.resize(exe.rfind('/', static_cast<size_t>(n) - 1) + 1);
  // The relative path from the installed bin/ to share/dialmap, so that an
  // installation moved as a whole (DESTDIR, --prefix at install) still finds it.
  return LexicallyNormal(exe + DIALMAP_DATA_FROM_BIN);
}

// Not std::filesystem: its path class alone links the C++ library's locale
// and stream machinery into the program, a megabyte and some 3000
// relocations paid at every start (docs/performance.md).
std::string LexicallyNormal(const std::string& path) {
  if (path.empty()) return path;
  const bool absolute = path[0] == '/';
  std::vector<std::string> names;
  bool endsInSlash = false;  // what the last name processed leaves behind it
  size_t start = 0;
  while (start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string name = path.substr(start, end - start);
    start = end + 1;
    if (name.empty()) continue;
    if (name == ".") {
      endsInSlash = true;
    } else if (name != "..") {
      names.push_back(name);
      endsInSlash = end < path.size();
    } else if (!names.empty() && names.back() != "..") {
      names.pop_back();
      endsInSlash = true;
    } else if (!absolute) {
      names.push_back(name);  // a leading ".." of a relative path stays, with no slash after it
      endsInSlash = false;
    }
  }
  std::string normal = absolute ? "/" : "";
  for (size_t i = 0; i < names.size(); i++) normal += (i > 0 ? "/" : "") + names[i];
  if (names.empty()) return absolute ? normal : ".";
  return endsInSlash ? normal + "/" : normal;
}

std::string UserDataDirectory(const GetEnv& getEnv) {
  // A relative XDG directory is invalid and ignored, as the base-directory rules say.
  const char* dataHome = getEnv("XDG_DATA_HOME");
  if (IsSet(dataHome) && dataHome[0] == '/') return std::string(dataHome) + "/dialmap";
  const char* home = getEnv("HOME");
  if (IsSet(home)) return std::string(home) + "/.local/share/dialmap";
  return "";
}

std::vector<std::string> DataDirectories(const std::optional<std::string>& dataOption,
                                         const GetEnv& getEnv, const std::string& installed) {
  if (dataOption) return {*dataOption};
  const char* dialmapData = getEnv("DIALMAP_DATA");
  if (IsSet(dialmapData)) return {dialmapData};

  std::vector<std::string> dirs = {"."};
  const std::string user = UserDataDirectory(getEnv);
  if (!user.empty()) AddOnce(dirs, user);
  const char* dataDirs = getEnv("XDG_DATA_DIRS");
  std::string list = IsSet(dataDirs) ? dataDirs : "/usr/local/share:/usr/share";
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    std::string dir = list.substr(start, end - start);
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (!dir.empty() && dir[0] == '/') AddOnce(dirs, dir + "/dialmap");
    start = end + 1;
  }
  if (!installed.empty()) AddOnce(dirs, installed);
  return dirs;
}

std::optional<std::string> FindDataDirectory(const std::vector<std::string>& dirs) {
  for (const std::string& dir : dirs) {
    struct stat st {};
    // Whatever stands there under the name counts, a loop of symbolic links
    // too: start-up says what is wrong with it.
    if (stat((dir + "/" + kPrefixFileName).c_str(), &st) == 0 || errno == ELOOP) return dir;
  }
  return std::nullopt;
}

std::optional<std::string> SaveCopyDirectory(const std::vector<std::string>& dirs,
                                             const std::string& found, const GetEnv& getEnv) {
  const std::string user = UserDataDirectory(getEnv);
  if (dirs.size() == 1 || found == "." || found == user) return std::nullopt;
  return user;
}

}  // namespace dm
