/*
 * Checks where the data files are looked for, which directory is chosen, and when a save goes to a
 * copy instead. The environment comes from a map wrapped by From, so the order of the search and
 * the save rule are tested without touching the real one; finding the prefix file works on real
 * files in a temporary directory. The list DataDirectories builds is also the input of the save
 * test, as the save rule depends on the list searched. Path folding is held against the standard
 * library.
 */
#include "data/data_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace dm {
namespace {

using Env = std::map<std::string, std::string>;
using Dirs = std::vector<std::string>;

// The function returned keeps a reference to env, so the map must outlive every call; the
// temporary in From({}) lasts just to the end of the full expression that uses it. A name not in
// the map gives nullptr (unset), while an entry of "" gives an empty string, so the cases can tell
// the two apart.
GetEnv From(const Env& env) {
  return [&env](const char* name) -> const char* {
    auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  };
}

TEST(DataSearchTest, TheOrderOfTheDirectories) {
  // The same path as DIR/dialmap for a DIR of /opt/dm/share, so the last case meets it three times
  // and must list it once, at its first place.
  const std::string kInstalled = "/opt/dm/share/dialmap";
  const struct {
    std::optional<std::string> option;
    // In the fourth case the empty DIALMAP_DATA counts as unset, and of "/a:rel::/b/" the relative
    // and the empty entries drop out, while /b/ gives /b/dialmap with a single slash.
    Env env;
    Dirs dirs;
  } kCases[] = {
      {std::nullopt,
       {{"HOME", "/h"}},
       {".", "/h/.local/share/dialmap", "/usr/local/share/dialmap", "/usr/share/dialmap",
        kInstalled}},
      {"d", {{"DIALMAP_DATA", "/e"}, {"HOME", "/h"}}, {"d"}},  // --data: only there
      {std::nullopt, {{"DIALMAP_DATA", "/e"}, {"HOME", "/h"}}, {"/e"}},
      {std::nullopt,
       {{"DIALMAP_DATA", ""}, {"XDG_DATA_HOME", "/x"}, {"XDG_DATA_DIRS", "/a:rel::/b/"}},
       {".", "/x/dialmap", "/a/dialmap", "/b/dialmap", kInstalled}},
      // A relative XDG_DATA_HOME is ignored; an empty XDG_DATA_DIRS is the default.
      {std::nullopt,
       {{"XDG_DATA_HOME", "x"}, {"HOME", "/h"}, {"XDG_DATA_DIRS", ""}},
       {".", "/h/.local/share/dialmap", "/usr/local/share/dialmap", "/usr/share/dialmap",
        kInstalled}},
      // Without HOME there is no user directory; each directory comes once.
      {std::nullopt,
       {{"XDG_DATA_DIRS", "/opt/dm/share:/usr/share:/opt/dm/share"}},
       {".", "/opt/dm/share/dialmap", "/usr/share/dialmap"}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(DataDirectories(c.option, From(c.env), kInstalled), c.dirs);
  }
  // With nothing set and no installation, neither may leave an empty string in the list.
  EXPECT_EQ(DataDirectories(std::nullopt, From({}), ""),
            (Dirs{".", "/usr/local/share/dialmap", "/usr/share/dialmap"}));
}

// The relative names are found only because the temporary directory is the current one while dir
// lives.
TEST(DataSearchTest, TheFirstDirectoryThatHoldsThePrefixFile) {
  testing::TempDir dir;
  for (const char* d : {"a", "b", "c"}) std::filesystem::create_directory(dir.path() + "/" + d);
  dir.Write("b/dmcity.dat", "");  // the city file alone does not count
  dir.Write("c/dialmap.dat", "");
  // A dangling link: the name is there but leads to no file, so "a" must be passed over.
  std::filesystem::create_symlink("nowhere", dir.path() + "/a/dialmap.dat");
  EXPECT_EQ(FindDataDirectory({"a", "b", "c", "."}), "c");
  EXPECT_EQ(FindDataDirectory({"a", "b"}), std::nullopt);
  EXPECT_EQ(FindDataDirectory({"/nonexistent"}), std::nullopt);
  // Now both "." and "c" hold the file, and the order of the list alone decides.
  dir.Write("dialmap.dat", "");
  EXPECT_EQ(FindDataDirectory({".", "c"}), ".");
}

// Only data found in a system place is copied before a save, whoever runs.
TEST(DataSearchTest, OnlyASystemPlaceIsCopiedBeforeASave) {
  const std::string kInstalled = "/opt/dm/share/dialmap";
  const Env home = {{"HOME", "/h"}};
  const Dirs search = DataDirectories(std::nullopt, From(home), kInstalled);
  const struct {
    // The list matters as much as the place found: /usr/share/dialmap asks for a copy as one of
    // several directories, but not as the only one.
    Dirs dirs;
    std::string found;
    Env env;
    // An empty string differs from nullopt: a copy is needed but has no place to go.
    std::optional<std::string> copy;
  } kCases[] = {
      {search, ".", home, std::nullopt},
      {search, "/h/.local/share/dialmap", home, std::nullopt},
      {search, "/usr/local/share/dialmap", home, "/h/.local/share/dialmap"},
      {search, "/usr/share/dialmap", home, "/h/.local/share/dialmap"},
      {search, kInstalled, home, "/h/.local/share/dialmap"},
      {{".", "/x/dialmap", "/usr/share/dialmap"},
       "/usr/share/dialmap",
       {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}},
       "/x/dialmap"},
      // Without HOME there is nowhere to copy to: the save will be refused.
      {{".", "/usr/share/dialmap"}, "/usr/share/dialmap", {}, ""},
      // --data and $DIALMAP_DATA name the one directory, written where it is.
      {{"/usr/share/dialmap"}, "/usr/share/dialmap", home, std::nullopt},
      // Installed into ~/.local, the installation is the user's own directory.
      {{".", "/h/.local/share/dialmap", "/usr/share/dialmap"},
       "/h/.local/share/dialmap",
       home,
       std::nullopt},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(SaveCopyDirectory(c.dirs, c.found, From(c.env)), c.copy) << c.found;
  }
}

TEST(DataSearchTest, PathsAreFoldedAsTheStandardLibraryFoldsThem) {
  for (const char* path : {"",
                           "/",
                           ".",
                           "..",
                           "./",
                           "../",
                           "a",
                           "a/",
                           "a/.",
                           "a/..",
                           "a/../",
                           "a/b/..",
                           "a/b/../..",
                           "a/../..",
                           "../a",
                           "../../a/b",
                           "a/../../b",
                           "./a/./b/.",
                           "a//b///c",
                           "/..",
                           "/../a",
                           "/a/../..",
                           "/a/b/../../../c",
                           "/opt/dm/bin/../share/dialmap",
                           "/opt/dm/bin/../../usr/share/dialmap",
                           "a/b/c/../../d/",
                           "a/./",
                           ".../a/..."}) {
    // Compared as strings, since comparing paths goes element by element and would take "a//b" for
    // "a/b".
    EXPECT_EQ(LexicallyNormal(path), std::filesystem::path(path).lexically_normal().string())
        << path;
  }
}

TEST(DataSearchTest, TheInstalledDirectoryIsNamedWithoutDotDot) {
  const std::string installed = InstalledDataDirectory();
  EXPECT_EQ(installed.find(".."), std::string::npos) << installed;
  // An empty result would pass the check for ".." above, but fails here.
  EXPECT_TRUE(installed.ends_with("/share/dialmap")) << installed;
}

}  // namespace
}  // namespace dm
