// The installed program: `cmake --install` with DESTDIR into a temporary
// tree, run from an empty directory with HOME and the XDG directories
// pointed at temporary ones. Which directory's data answered is told by the
// name each copy gives the city of 818-555.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "e2e/harness.h"

namespace dm::e2e {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPrefix = "/opt/dialmap";

// The city of 818-555 as the answer names it, or the output when none does.
std::string CityOf555(const RunResult& r) {
  const std::string lead = "The prefix 555 is assigned to ";
  const size_t at = r.out.find(lead);
  if (at == std::string::npos) return "no answer: " + r.out + r.err;
  const size_t from = at + lead.size();
  return r.out.substr(from, r.out.find(" in the 818", from) - from);
}

class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/dialmap-install-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    root_ = name;
    const std::string install = "DESTDIR='" + root_ + "/stage' '" + DIALMAP_CMAKE_COMMAND +
                                "' --install '" + DIALMAP_BINARY_DIR + "' --prefix " + kPrefix +
                                " >/dev/null";
    ASSERT_EQ(std::system(install.c_str()), 0) << install;
    for (const char* d : {"empty", "home", "system"}) fs::create_directory(root_ + "/" + d);
  }
  void TearDown() override { fs::remove_all(root_); }

  std::string Installed(const std::string& path) const {
    return root_ + "/stage" + kPrefix + "/" + path;
  }
  std::string Dir(const std::string& name) const { return root_ + "/" + name; }
  std::vector<std::string> Env(std::vector<std::string> more = {}) const {
    more.insert(more.begin(), {"HOME=" + Dir("home"), "XDG_DATA_HOME=" + Dir("xdg-home"),
                               "XDG_DATA_DIRS=" + Dir("none") + ":" + Dir("system")});
    return more;
  }
  // Asks the installed dialmap for 818-555 from the empty directory (or cwd).
  std::string Answer(std::vector<std::string> args, const std::vector<std::string>& env = {},
                     const std::string& cwd = "empty") const {
    args.push_back("818-555");
    return CityOf555(RunPlain(args, Dir(cwd), std::nullopt, Installed("bin/dialmap"), Env(env)));
  }
  // A copy of the installed data in dir, where the city of 818-555 is `city`.
  void PlaceData(const std::string& dir, const std::string& city) const {
    fs::create_directories(dir);
    for (const char* f : {"/dialmap.dat", "/dmcity.dat"}) {
      fs::copy_file(Installed("share/dialmap") + f, dir + f, fs::copy_options::overwrite_existing);
    }
    Rename(dir, city);
  }
  // Renames the city of 818-555 (ARCADIA in the sample) in dir's city file.
  static void Rename(const std::string& dir, const std::string& city) {
    std::string cities = ReadFile(dir + "/dmcity.dat");
    const size_t at = cities.find("ARCADIA         ");
    ASSERT_NE(at, std::string::npos);
    cities.replace(at, 16, (city + std::string(16, ' ')).substr(0, 16));
    WriteFile(dir + "/dmcity.dat", cities);
  }

  std::string root_;
};

TEST_F(InstallTest, InstallsExactlyTheProgramsPagesSampleDataAndDocuments) {
  std::set<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root_ + "/stage")) {
    if (!e.is_directory()) files.insert(fs::relative(e.path(), root_ + "/stage").string());
  }
  const std::set<std::string> expected = {
      "opt/dialmap/bin/dialmap",
      "opt/dialmap/bin/dialmap-data",
      "opt/dialmap/share/man/man1/dialmap.1.gz",
      "opt/dialmap/share/man/man1/dialmap-data.1.gz",
      "opt/dialmap/share/dialmap/dialmap.dat",
      "opt/dialmap/share/dialmap/dmcity.dat",
      "opt/dialmap/share/dialmap/calls.csv",
      "opt/dialmap/share/dialmap/rates.csv",
      "opt/dialmap/share/doc/dialmap/README.md",
      "opt/dialmap/share/doc/dialmap/data-format.md",
      "opt/dialmap/share/doc/dialmap/performance.md",
      "opt/dialmap/share/doc/dialmap/copyright",
      "opt/dialmap/share/doc/dialmap/changelog.gz",
      "opt/dialmap/share/bash-completion/completions/dialmap",
      "opt/dialmap/share/bash-completion/completions/dialmap-data",
      "opt/dialmap/share/zsh/vendor-completions/_dialmap",
      "opt/dialmap/share/fish/vendor_completions.d/dialmap.fish",
      "opt/dialmap/share/fish/vendor_completions.d/dialmap-data.fish",
  };
  EXPECT_EQ(files, expected);
  EXPECT_EQ(ReadFile(Installed("share/dialmap/dialmap.dat")),
            ReadFile(std::string(DIALMAP_BINARY_DIR) + "/sample/dialmap.dat"));
}

TEST_F(InstallTest, EachPlaceOfTheSearchWinsOverTheOnesAfterIt) {
  EXPECT_EQ(Answer({}), "ARCADIA");  // the installation's share/dialmap

  PlaceData(Dir("system/dialmap"), "SYSTEM DIR");
  EXPECT_EQ(Answer({}), "SYSTEM DIR");  // a directory of XDG_DATA_DIRS

  // init copies the installed sample into XDG_DATA_HOME, and only once.
  const std::string init = Installed("bin/dialmap-data");
  RunResult made = RunPlain({"init"}, Dir("empty"), std::nullopt, init, Env());
  ASSERT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(made.out, "dialmap.dat and dmcity.dat copied into " + Dir("xdg-home/dialmap") + "\n");
  for (const char* f : {"dialmap.dat", "dmcity.dat"}) {
    EXPECT_EQ(ReadFile(Dir("xdg-home/dialmap/") + f), ReadFile(Installed("share/dialmap/") + f));
  }
  EXPECT_EQ(Answer({}), "ARCADIA");
  Rename(Dir("xdg-home/dialmap"), "XDG HOME");
  EXPECT_EQ(Answer({}), "XDG HOME");
  RunResult again = RunPlain({"init"}, Dir("empty"), std::nullopt, init, Env());
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(Answer({}), "XDG HOME");
  // Without XDG_DATA_HOME, init and the search use ~/.local/share/dialmap.
  RunResult home = RunPlain({"init"}, Dir("empty"), std::nullopt, init,
                            {"HOME=" + Dir("home"), "XDG_DATA_HOME="});
  EXPECT_EQ(home.status, 0) << home.err;
  EXPECT_TRUE(fs::exists(Dir("home/.local/share/dialmap/dmcity.dat")));

  PlaceData(Dir("cwd"), "CURRENT DIR");
  EXPECT_EQ(Answer({}, {}, "cwd"), "CURRENT DIR");  // the current directory wins over XDG

  PlaceData(Dir("env"), "ENV DIR");
  EXPECT_EQ(Answer({}, {"DIALMAP_DATA=" + Dir("env")}, "cwd"), "ENV DIR");
  EXPECT_EQ(Answer({}, {"DIALMAP_DATA="}, "cwd"), "CURRENT DIR");  // empty: not set

  PlaceData(Dir("option"), "OPTION DIR");
  EXPECT_EQ(Answer({"--data", Dir("option")}, {"DIALMAP_DATA=" + Dir("env")}, "cwd"), "OPTION DIR");
  EXPECT_EQ(Answer({"--data=" + Dir("option")}, {"DIALMAP_DATA=" + Dir("env")}, "cwd"),
            "OPTION DIR");
}

TEST_F(InstallTest, InitIntoTheInstalledDataDirectoryItselfHasNothingToDo) {
  // An installation into ~/.local puts the sample where the user's own data
  // goes: init then finds its own source there, which is no failure.
  const std::string share = Installed("share");
  const std::string before = ReadFile(Installed("share/dialmap/dialmap.dat"));
  RunResult r = RunPlain({"init"}, Dir("empty"), std::nullopt, Installed("bin/dialmap-data"),
                         {"XDG_DATA_HOME=" + share});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, share +
                       "/dialmap holds the installed sample data itself, where dialmap finds "
                       "it; nothing to copy\n");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(ReadFile(Installed("share/dialmap/dialmap.dat")), before);
}

TEST_F(InstallTest, GivenDirectoriesAreLookedInAlone) {
  PlaceData(Dir("cwd"), "CURRENT DIR");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--data", Dir("empty"), "818"}, std::vector<std::string>{"818"}}) {
    const bool option = args.size() > 1;
    RunResult r = RunPlain(args, Dir("cwd"), std::nullopt, Installed("bin/dialmap"),
                           Env(option ? std::vector<std::string>{}
                                      : std::vector<std::string>{"DIALMAP_DATA=" + Dir("empty")}));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
              "The file DMCITY.DAT must be in the same directory as DM31.EXE!\n"
              "dialmap: no dialmap.dat in " +
                  Dir("empty") + "; 'dialmap-data init " + Dir("empty") +
                  "' puts a copy of the sample data there\n");
  }
}

TEST_F(InstallTest, ALoopOfLinksAndAFileGivenForTheDirectoryAreToldAsWhatTheyAre) {
  // dialmap.dat a link to itself: there but unreadable, found by the search
  // in the current directory as in a given one.
  PlaceData(Dir("loop"), "LOOP");
  fs::remove(Dir("loop/dialmap.dat"));
  fs::create_symlink("dialmap.dat", Dir("loop/dialmap.dat"));
  const std::string loop =
      "The file DIALMAP.DAT must be in the same directory as DM31.EXE!\n"
      "dialmap: dialmap.dat is here but cannot be read (too many levels of symbolic links)\n";
  for (const std::string& cwd : {Dir("empty"), Dir("loop")}) {
    const std::vector<std::string> args =
        cwd == Dir("loop") ? std::vector<std::string>{"818"}
                           : std::vector<std::string>{"--data", Dir("loop"), "818"};
    RunResult r = RunPlain(args, cwd, std::nullopt, Installed("bin/dialmap"), Env());
    EXPECT_EQ(r.status, 2) << cwd;
    EXPECT_EQ(r.err, loop) << cwd;
  }
  // A file where the directory should be: no init into it is suggested.
  WriteFile(Dir("plainfile"), "");
  for (const bool option : {true, false}) {
    RunResult r =
        RunPlain(option ? std::vector<std::string>{"--data", Dir("plainfile"), "818"}
                        : std::vector<std::string>{"818"},
                 Dir("empty"), std::nullopt, Installed("bin/dialmap"),
                 Env(option ? std::vector<std::string>{}
                            : std::vector<std::string>{"DIALMAP_DATA=" + Dir("plainfile")}));
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "The file DMCITY.DAT must be in the same directory as DM31.EXE!\n"
              "dialmap: " +
                  Dir("plainfile") + " is not a directory\n");
  }
}

TEST_F(InstallTest, ADirectoryOfTheSearchWithoutTheCityFileIsNamed) {
  // The start-up message alone would send the user to look beside a program
  // file; the directory the search took the prefix file from is named too.
  PlaceData(Dir("half"), "HALF");
  fs::remove(Dir("half/dmcity.dat"));
  const std::string told =
      "The file DMCITY.DAT must be in the same directory as DM31.EXE!\n"
      "dialmap: " +
      Dir("half") +
      " holds dialmap.dat but no dmcity.dat; both are taken from the one"
      " directory\n";
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> env;
  };
  const std::vector<Case> cases = {
      {{"--data", Dir("half"), "818"}, {}},
      {{"818"}, {"DIALMAP_DATA=" + Dir("half")}},
      {{"--format=tsv", "--data", Dir("half"), "818"}, {}},
      {{"--map", "818", "--data", Dir("half")}, {}},
  };
  for (const Case& c : cases) {
    RunResult r =
        RunPlain(c.args, Dir("empty"), std::nullopt, Installed("bin/dialmap"), Env(c.env));
    EXPECT_EQ(r.status, 2) << c.args[0];
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, told) << c.args[0];
  }
  // In the current directory the start-up message stands alone, as it always has.
  RunResult here = RunPlain({"818"}, Dir("half"), std::nullopt, Installed("bin/dialmap"), Env());
  EXPECT_EQ(here.status, 2);
  EXPECT_EQ(here.err, "The file DMCITY.DAT must be in the same directory as DM31.EXE!\n");
}

TEST_F(InstallTest, WithNoDataAnywhereTheStartUpMessageIsFollowedByWhereItLooked) {
  fs::remove_all(Installed("share/dialmap"));
  fs::create_directory(Dir("cityonly"));
  WriteFile(Dir("cityonly/dmcity.dat"), "");
  for (const std::string cwd : {"empty", "cityonly"}) {
    RunResult r = RunPlain({"818"}, Dir(cwd), std::nullopt, Installed("bin/dialmap"), Env());
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    const std::string missing = cwd == "empty" ? "DMCITY.DAT" : "DIALMAP.DAT";
    EXPECT_EQ(r.err, "The file " + missing + " must be in the same directory as DM31.EXE!\n" +
                         "dialmap: no dialmap.dat in the current directory, " +
                         Dir("xdg-home/dialmap") + ", " + Dir("none/dialmap") + ", " +
                         Dir("system/dialmap") + ", " + Installed("share/dialmap") +
                         "; 'dialmap-data init' puts a copy of the sample data in " +
                         Dir("xdg-home/dialmap") + "\n");
  }
  RunResult init =
      RunPlain({"init"}, Dir("empty"), std::nullopt, Installed("bin/dialmap-data"), Env());
  EXPECT_EQ(init.status, 1);
  EXPECT_NE(init.err.find("the installed sample data"), std::string::npos) << init.err;
  EXPECT_FALSE(fs::exists(Dir("xdg-home/dialmap/dialmap.dat")));
}

TEST_F(InstallTest, AnEditLandsInTheFileThatWasFound) {
  RunResult made =
      RunPlain({"init"}, Dir("empty"), std::nullopt, Installed("bin/dialmap-data"), Env());
  ASSERT_EQ(made.status, 0) << made.err;
  const std::string found = Dir("xdg-home/dialmap/dialmap.dat");
  const std::string installed = ReadFile(Installed("share/dialmap/dialmap.dat"));
  ASSERT_EQ(installed[5601], 7);  // the sample's text colour, light grey

  Terminal t;
  std::string error;
  ASSERT_TRUE(t.Start({}, Dir("empty"), Env(), Installed("bin/dialmap"), &error)) << error;
  ASSERT_TRUE(t.WaitForText("Exit to DOS")) << t.Screen();
  t.Send("4");
  ASSERT_TRUE(t.WaitForText("Current foreground color:")) << t.Screen();
  t.Send(keys::kRight);  // text colour 7 -> 8
  t.Send(keys::kEnter);
  ASSERT_TRUE(t.WaitFor([&] { return ReadFile(found)[5601] == 8; })) << t.Screen();
  ASSERT_TRUE(t.WaitForText("Exit to DOS")) << t.Screen();
  t.Send(keys::kEsc);
  EXPECT_EQ(t.WaitExit(), 0);
  EXPECT_EQ(ReadFile(Installed("share/dialmap/dialmap.dat")), installed);
  EXPECT_FALSE(fs::exists(Dir("empty/dialmap.dat")));
}

// Saves the colours once on the installed program's colour screen from the
// empty directory: the text colour one step to the right. The status.
std::optional<int> SaveTextColourOnceMore(const std::string& program,
                                          const std::vector<std::string>& env,
                                          const std::string& dir, const std::string& copy) {
  Terminal t;
  std::string error;
  EXPECT_TRUE(t.Start({}, dir, env, program, &error)) << error;
  EXPECT_TRUE(t.WaitForText("Exit to DOS")) << t.Screen();
  const char before = ReadFile(copy).empty() ? 7 : ReadFile(copy)[5601];
  t.Send("4");
  EXPECT_TRUE(t.WaitForText("Current foreground color:")) << t.Screen();
  t.Send(keys::kRight);
  t.Send(keys::kEnter);
  EXPECT_TRUE(t.WaitFor([&] {
    return ReadFile(copy).size() == 5604 && ReadFile(copy)[5601] == before + 1;
  })) << t.Screen();
  EXPECT_TRUE(t.WaitForText("Exit to DOS")) << t.Screen();
  t.Send(keys::kEsc);
  return t.WaitExit();
}

TEST_F(InstallTest, ASaveOfSystemDataGoesIntoTheUsersCopyAndStaysThere) {
  // Found in the installation's share/dialmap, then in a directory of XDG_DATA_DIRS.
  for (const bool xdgDir : {false, true}) {
    SCOPED_TRACE(xdgDir ? "XDG_DATA_DIRS" : "share/dialmap");
    const std::string system = xdgDir ? Dir("system/dialmap") : Installed("share/dialmap");
    if (xdgDir) PlaceData(system, "ARCADIA");
    fs::remove_all(Dir("xdg-home"));
    const std::string installed = ReadFile(system + "/dialmap.dat");
    const std::string cities = ReadFile(system + "/dmcity.dat");
    ASSERT_EQ(installed[5601], 7);  // the sample's text colour, light grey
    const std::string copy = Dir("xdg-home/dialmap/dialmap.dat");

    EXPECT_EQ(SaveTextColourOnceMore(Installed("bin/dialmap"), Env(), Dir("empty"), copy), 0);
    std::string saved = installed;
    saved[5601] = 8;
    EXPECT_EQ(ReadFile(copy), saved);
    EXPECT_EQ(ReadFile(Dir("xdg-home/dialmap/dmcity.dat")), cities);
    // The next run reads the copy: its colour goes on from 8.
    EXPECT_EQ(SaveTextColourOnceMore(Installed("bin/dialmap"), Env(), Dir("empty"), copy), 0);
    EXPECT_EQ(ReadFile(copy)[5601], 9);
    EXPECT_EQ(ReadFile(system + "/dialmap.dat"), installed);
    EXPECT_EQ(ReadFile(system + "/dmcity.dat"), cities);
    EXPECT_FALSE(fs::exists(Dir("empty/dialmap.dat")));
    if (xdgDir) fs::remove_all(system);
  }
}

TEST_F(InstallTest, WithNowhereToCopySystemDataTheSaveIsRefused) {
  const std::string installed = ReadFile(Installed("share/dialmap/dialmap.dat"));
  Terminal t;
  std::string error;
  ASSERT_TRUE(
      t.Start({}, Dir("empty"), {"HOME=", "XDG_DATA_HOME="}, Installed("bin/dialmap"), &error))
      << error;
  ASSERT_TRUE(t.WaitForText("Exit to DOS")) << t.Screen();
  t.Send("4");
  ASSERT_TRUE(t.WaitForText("Current foreground color:")) << t.Screen();
  t.Send(keys::kRight);
  t.Send(keys::kEnter);
  EXPECT_TRUE(
      t.WaitForText("DIALMAP.DAT - ERROR: Can't save: no copy can be made in your data directory"))
      << t.Screen();
  t.Send(" ");
  ASSERT_TRUE(t.WaitForText("Exit to DOS")) << t.Screen();
  t.Send(keys::kEsc);
  EXPECT_EQ(t.WaitExit(), 0);
  EXPECT_EQ(ReadFile(Installed("share/dialmap/dialmap.dat")), installed);
}

// The Debian package that cpack makes of this build tree, installed by dpkg
// into a root of its own (with its own package database), as the package
// step makes and checks it. Run as root, as the package step runs.
class PackageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // dpkg installs as root only, and the save is to be made as root.
    if (geteuid() != 0) GTEST_SKIP() << "installing a package needs root";
    char name[] = "/tmp/dialmap-package-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    root_ = name;
    const std::string pack = "'" + std::string(DIALMAP_CPACK_COMMAND) + "' -G DEB -B '" + root_ +
                             "/pkg' --config '" + DIALMAP_BINARY_DIR + "/CPackConfig.cmake' >'" +
                             root_ + "/cpack.log' 2>&1";
    ASSERT_EQ(std::system(pack.c_str()), 0) << pack << "\n" << ReadFile(root_ + "/cpack.log");
    std::string deb;
    for (const auto& e : fs::directory_iterator(root_ + "/pkg")) {
      if (e.path().extension() == ".deb") deb = e.path().string();
    }
    ASSERT_FALSE(deb.empty());
    for (const char* d : {"sys/var/lib/dpkg/info", "sys/var/lib/dpkg/updates", "home", "empty"}) {
      fs::create_directories(root_ + "/" + d);
    }
    WriteFile(root_ + "/sys/var/lib/dpkg/status", "");
    // The libraries are the host's own: the new database knows none of them.
    const std::string install = "dpkg --root='" + root_ + "/sys' --force-depends --force-not-root" +
                                " --log=/dev/null -i '" + deb + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(install.c_str()), 0) << install;
  }
  void TearDown() override {
    if (!root_.empty()) fs::remove_all(root_);
  }

  // What `dpkg --verify` says of the installed files: empty when every
  // file's checksum is the package's.
  std::string Verify() const {
    const std::string out = root_ + "/verify";
    const std::string verify = "dpkg --root='" + root_ + "/sys' --verify dialmap >'" + out + "'";
    EXPECT_EQ(std::system(verify.c_str()), 0) << verify;
    return ReadFile(out);
  }

  std::string root_;
};

TEST_F(PackageTest, ASaveAsRootWritesTheUsersCopyAndLeavesThePackagedFilesAsTheyCame) {
  const std::string sys = root_ + "/sys/usr/share/dialmap/";
  const std::string packaged = ReadFile(sys + "dialmap.dat");
  ASSERT_EQ(packaged.size(), 5604u);
  ASSERT_EQ(Verify(), "");
  // HOME alone names the user's directory; no other system directory.
  const std::vector<std::string> env = {"HOME=" + root_ + "/home",
                                        "XDG_DATA_HOME=", "XDG_DATA_DIRS=" + root_ + "/none"};
  const std::string copy = root_ + "/home/.local/share/dialmap/";
  const std::string program = root_ + "/sys/usr/bin/dialmap";

  EXPECT_EQ(SaveTextColourOnceMore(program, env, root_ + "/empty", copy + "dialmap.dat"), 0);
  EXPECT_EQ(Verify(), "");
  EXPECT_TRUE(ReadFile(sys + "dialmap.dat") == packaged);  // no 5604-byte dump on failure
  std::string saved = packaged;
  saved[5601] = static_cast<char>(packaged[5601] + 1);
  EXPECT_TRUE(ReadFile(copy + "dialmap.dat") == saved);
  EXPECT_TRUE(ReadFile(copy + "dmcity.dat") == ReadFile(sys + "dmcity.dat"));
  // The second run reads the copy: its colour goes on from there.
  EXPECT_EQ(SaveTextColourOnceMore(program, env, root_ + "/empty", copy + "dialmap.dat"), 0);
  EXPECT_EQ(ReadFile(copy + "dialmap.dat")[5601], packaged[5601] + 2);
  EXPECT_EQ(Verify(), "");
  EXPECT_TRUE(fs::is_empty(root_ + "/empty"));
}

}  // namespace
}  // namespace dm::e2e
