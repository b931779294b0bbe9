// Runs the dialmap-data binary on small inputs: building, dumping and
// checking, and the message for each kind of bad input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace {

using dm::testing::AssignPrefix;
using dm::testing::MakeCityFile;
using dm::testing::MakePrefixFile;
using dm::testing::ReadFile;
using dm::testing::TempDir;

struct Result {
  int status;
  std::string output;  // standard output and error together
};

// With `redirect`, standard output goes there instead (error output stays);
// `setup` (shell commands) runs first, in the same shell.
Result RunTool(const std::string& args, const std::string& redirect = "",
               const std::string& setup = "") {
  const std::string command =
      setup + std::string(DIALMAP_BINARY_DIR) + "/dialmap-data " + args + " 2>&1 " + redirect;
  FILE* pipe = popen(command.c_str(), "r");
  Result r{-1, ""};
  if (pipe == nullptr) return r;
  char chunk[4096];
  size_t n;
  while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) r.output.append(chunk, n);
  int status = pclose(pipe);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

const std::string kCities = "number,name\n1,BURBANK\n2,GLENDALE\n3,\n27,SANTA MONICA\n";
const std::string kPrefixes = "area,prefix,city\n818,555,1\n818,201,2\n310,999,27\n";
const std::string kSettings = "highlight,foreground,background,lines\n14,7,1,25\n";

void WriteText(const TempDir& dir, const std::string& cities, const std::string& prefixes,
               const std::string& settings) {
  std::filesystem::create_directory(dir.path() + "/csv");
  dir.Write("csv/cities.csv", cities);
  dir.Write("csv/prefixes.csv", prefixes);
  dir.Write("csv/settings.csv", settings);
}

TEST(DataTool, HelpAndUsage) {
  Result help = RunTool("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("Usage: dialmap-data build CSVDIR OUTDIR"), std::string::npos);
  EXPECT_EQ(RunTool("-h").output, help.output);
  // The GNU form: name and version, the copyright, the licence.
  for (const char* args : {"--version", "-V"}) {
    Result version = RunTool(args);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output,
              "dialmap-data 3.1\nCopyright (C) 2026 the dialmap developers\n"
              "License: MIT <https://opensource.org/licenses/MIT>\n")
        << args;
  }
  // One line that names what is wrong, one that tells where to look.
  const struct {
    std::string args, reason;
  } kUsageErrors[] = {
      {"", "no command (build, dump, check or init)"},
      {"bogus", "unknown command 'bogus'"},
      {"frobnicate a b", "unknown command 'frobnicate'"},
      {"check . --frob", "unknown option '--frob'"},
      {"-x check .", "unknown option '-x'"},
      {"--help=yes", "option '--help' takes no value"},
      {"build onlyone", "build takes CSVDIR and OUTDIR"},
      {"dump a b c", "dump takes DATADIR and CSVDIR"},
      {"check", "check takes DATADIR"},
      {"init a b", "init takes at most DIR"},
      {"--force check .", "--force goes with dump only"},
  };
  for (const auto& c : kUsageErrors) {
    Result r = RunTool(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_EQ(r.output, "dialmap-data: " + c.reason + "\nTry 'dialmap-data --help'.\n") << c.args;
  }
  // Help and a sound check whose output is lost fail, and say so.
  const std::string check = std::string("check ") + DIALMAP_BINARY_DIR + "/sample";
  for (const std::string& args : {std::string("--help"), std::string("--version"), check}) {
    Result r = RunTool(args, ">/dev/full");
    EXPECT_EQ(r.status, 1) << args;
    EXPECT_EQ(r.output, "dialmap-data: cannot write the output: No space left on device\n");
  }
}

// Runs the tool with standard output and error on a pipe whose reader has
// gone; the wait status.
int RunIntoClosedPipe(const std::vector<std::string>& args) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  close(fds[0]);
  const std::string tool = std::string(DIALMAP_BINARY_DIR) + "/dialmap-data";
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    std::vector<char*> argv{const_cast<char*>(tool.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(tool.c_str(), argv.data());
    _exit(127);
  }
  close(fds[1]);
  int status = -1;
  waitpid(pid, &status, 0);
  return status;
}

// Output into a closed pipe (dialmap-data --help | true) ends the run
// quietly with the status it has, never by SIGPIPE.
TEST(DataTool, AClosedPipeEndsTheRunWithItsStatus) {
  TempDir dir;
  WriteText(dir, kCities, kPrefixes + "818,202,3\n", kSettings);  // a note on standard output
  const std::string sample = std::string(DIALMAP_BINARY_DIR) + "/sample";
  const struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"--help"}, 0},           {{"--version"}, 0},
      {{"check", sample}, 0},    {{"build", "csv", "out"}, 0},
      {{"check", "nowhere"}, 1}, {{"frobnicate"}, 2},
      {{"--frob"}, 2},
  };
  for (const auto& c : cases) {
    const int status = RunIntoClosedPipe(c.args);
    EXPECT_TRUE(WIFEXITED(status))
        << c.args[0] << ": ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.status) << c.args[0];
  }
  EXPECT_EQ(dir.Read("out/dialmap.dat").size(), 5604u);
}

// Text saved by editors of another habit: a byte-order mark before the
// header, lines ended by CR LF. Both build the same bytes as plain text.
TEST(DataTool, AByteOrderMarkAndCrLfLinesBuildAsPlainText) {
  TempDir dir;
  WriteText(dir, kCities, kPrefixes, kSettings);
  ASSERT_EQ(RunTool("build csv plain").status, 0);
  auto windows = [](const std::string& text) {
    std::string out = "\xEF\xBB\xBF";
    for (char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
  };
  std::filesystem::remove_all(dir.path() + "/csv");
  WriteText(dir, windows(kCities), windows(kPrefixes), windows(kSettings));
  Result r = RunTool("build csv marked");
  ASSERT_EQ(r.status, 0) << r.output;
  EXPECT_EQ(dir.Read("marked/dialmap.dat"), dir.Read("plain/dialmap.dat"));
  EXPECT_EQ(dir.Read("marked/dmcity.dat"), dir.Read("plain/dmcity.dat"));
}

// City names are text: UTF-8 in the CSV file, code page 437 in the record,
// each character by its glyph both ways.
TEST(DataTool, CityNamesAreUtf8TextAndCodePageBytesInTheRecord) {
  TempDir dir;
  WriteText(dir,
            "number,name\n1,LA CA\xC3\x91"
            "ADA\n2,\xC3\x89L \xE2\x96\x91\n",
            kPrefixes.substr(0, 27), kSettings);
  Result built = RunTool("build csv data");
  ASSERT_EQ(built.status, 0) << built.output;
  const std::string cities = dir.Read("data/dmcity.dat");
  auto record = [](std::string name) { return name.append(16 - name.size(), ' '); };
  EXPECT_EQ(cities.substr(0, 16), record("LA CA\xA5"
                                         "ADA"));          // Ñ is A5h
  EXPECT_EQ(cities.substr(16, 16), record("\x90L \xB0"));  // É, the light shade
  ASSERT_EQ(RunTool("dump data text").status, 0);
  EXPECT_EQ(dir.Read("text/cities.csv"),
            "number,name\n1,LA CA\xC3\x91"
            "ADA\n2,\xC3\x89L \xE2\x96\x91\n");
}

TEST(DataTool, DumpWritesOverTextFilesOnlyWithForce) {
  TempDir dir;
  const std::string sample = std::string(DIALMAP_BINARY_DIR) + "/sample";
  std::filesystem::create_directory(dir.path() + "/text");
  dir.Write("text/prefixes.csv", "MINE");
  Result refused = RunTool("dump " + sample + " text");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.output,
            "dialmap-data: text/prefixes.csv: is there already; nothing written (--force writes "
            "over it)\n");
  EXPECT_EQ(dir.Read("text/prefixes.csv"), "MINE");
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path() + "/text"))
    entries += !!e.exists();
  EXPECT_EQ(entries, 1);  // neither the other two files nor a temporary
  // Another failure is no case for --force.
  dir.Write("file", "");
  Result notDirectory = RunTool("dump " + sample + " file");
  EXPECT_EQ(notDirectory.status, 1);
  EXPECT_EQ(notDirectory.output,
            "dialmap-data: file: cannot make the directory: Not a directory\n");
  Result forced = RunTool("dump --force " + sample + " text");
  EXPECT_EQ(forced.status, 0) << forced.output;
  EXPECT_EQ(dir.Read("text/prefixes.csv"),
            ReadFile(std::string(DIALMAP_SOURCE_DIR) + "/sample/prefixes.csv"));
}

TEST(DataTool, InitNeverWritesOverAFile) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() + "/mine");
  dir.Write("mine/dmcity.dat", "MINE");
  Result r = RunTool("init mine");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(dir.Read("mine/dmcity.dat"), "MINE");
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/mine/dialmap.dat"));
}

TEST(DataTool, BuildsTheFormatsByteForByte) {
  TempDir dir;
  WriteText(dir, kCities, kPrefixes, kSettings);
  Result r = RunTool("build csv out");
  ASSERT_EQ(r.status, 0) << r.output;
  std::string prefixes = MakePrefixFile(14, 7, 1, 25);
  AssignPrefix(prefixes, 1, 555, 1);
  AssignPrefix(prefixes, 1, 201, 2);
  AssignPrefix(prefixes, 7, 999, 27);
  EXPECT_EQ(dir.Read("out/dialmap.dat"), prefixes);
  std::vector<std::string> names(27);
  names[0] = "BURBANK";
  names[1] = "GLENDALE";
  names[26] = "SANTA MONICA";
  EXPECT_EQ(dir.Read("out/dmcity.dat"), MakeCityFile(names));  // up to the last record
  // Nothing else is left in the output directory.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path() + "/out"))
    entries += !!e.exists();
  EXPECT_EQ(entries, 2);
  EXPECT_EQ(RunTool("check out").status, 0);
}

TEST(DataTool, TheSampleBuildsDumpsAndBuildsAgainToTheSameBytes) {
  TempDir dir;
  const std::string sample = std::string(DIALMAP_SOURCE_DIR) + "/sample";
  ASSERT_EQ(RunTool("build " + sample + " one").status, 0);
  EXPECT_EQ(dir.Read("one/dialmap.dat").size(), 5604u);
  EXPECT_EQ(dir.Read("one/dmcity.dat").size(), 3184u);
  Result check = RunTool("check one");
  EXPECT_EQ(check.status, 0) << check.output;
  ASSERT_EQ(RunTool("dump one text").status, 0);
  // The sample's text is exactly what a dump writes.
  for (const char* name : {"cities.csv", "prefixes.csv", "settings.csv"}) {
    EXPECT_EQ(dir.Read(std::string("text/") + name), ReadFile(sample + "/" + name)) << name;
  }
  ASSERT_EQ(RunTool("build text two").status, 0);
  EXPECT_EQ(dir.Read("two/dialmap.dat"), dir.Read("one/dialmap.dat"));
  EXPECT_EQ(dir.Read("two/dmcity.dat"), dir.Read("one/dmcity.dat"));
  // The build's own copy of the sample passes the check too.
  Result built = RunTool(std::string("check ") + DIALMAP_BINARY_DIR + "/sample");
  EXPECT_EQ(built.status, 0) << built.output;
}

// Files the sample does not show: lower-case and PC-character names, blank
// records at the end, every prefix of a block, other settings.
TEST(DataTool, DumpThenBuildKeepsEveryByteOfASoundFile) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() + "/data");
  std::vector<std::string> names(199);
  names[0] = "burbank";
  names[1] = "West Los Angeles";
  names[2] = "SE\x84OR \x9a";
  names[4] = "EL  MONTE";
  dir.Write("data/dmcity.dat", MakeCityFile(names));
  std::string prefixes = MakePrefixFile(0, 15, 8, 50);
  for (int p = 201; p <= 999; p++) AssignPrefix(prefixes, 1, p, 1 + p % 3);
  AssignPrefix(prefixes, 1, 444, 5);
  dir.Write("data/dialmap.dat", prefixes);
  ASSERT_EQ(RunTool("check data").status, 0) << RunTool("check data").output;
  ASSERT_EQ(RunTool("dump data text").status, 0);
  ASSERT_EQ(RunTool("build text again").status, 0) << RunTool("build text again").output;
  EXPECT_EQ(dir.Read("again/dialmap.dat"), prefixes);
  EXPECT_EQ(dir.Read("again/dmcity.dat"), MakeCityFile(names));
}

// One bad line at a time: the message names the file and the line, and
// nothing is written (the files already in the output directory stay).
TEST(DataTool, BadTextIsToldByFileAndLineAndNothingIsWritten) {
  struct Case {
    std::string file;  // the file that gets the line
    std::string text;  // appended to its good content, or its whole content when replace
    bool replace;
    std::string message;  // expected in the output
  };
  const std::vector<Case> cases = {
      {"cities.csv", "4,BURBANK,X\n", false,
       "csv/cities.csv:6: 3 fields, expected 2 (number,name)"},
      {"cities.csv", "4\n", false, "csv/cities.csv:6: 1 field, expected 2 (number,name)"},
      {"cities.csv", "200,FOO\n", false, "csv/cities.csv:6: city number \"200\" is not 1..199"},
      {"cities.csv", "0,FOO\n", false, "csv/cities.csv:6: city number \"0\" is not 1..199"},
      {"cities.csv", "-4,FOO\n", false, "csv/cities.csv:6: city number \"-4\" is not 1..199"},
      {"cities.csv", " 4,FOO\n", false, "csv/cities.csv:6: city number \" 4\" is not 1..199"},
      {"cities.csv", "1,AGAIN\n", false,
       "csv/cities.csv:6: city 1 is given twice (first on line 2)"},
      {"cities.csv", "5,SEVENTEEN BYTES!!\n", false,
       "csv/cities.csv:6: city 5: the name is 17 bytes, at most 16 fit a record"},
      {"cities.csv", "5,CAF\xC3\n", false, "csv/cities.csv:6: city 5: the name is not UTF-8 text"},
      {"cities.csv", "5,EURO \xE2\x82\xAC\n", false,
       "csv/cities.csv:6: city 5: the name holds \xE2\x82\xAC, which code page 437 lacks"},
      {"cities.csv", "5,TAB\tNAME\n", false,
       "csv/cities.csv:6: city 5: the name holds the control byte 0x09; its glyph \xE2\x97\x8B "
       "stands for it in the text"},
      {"cities.csv", "5,\"OPEN\n", false,
       "csv/cities.csv:6: a quoted field does not end with a quote before a comma or the end of "
       "the line"},
      {"cities.csv", "5,\"SHUT\"X\n", false,
       "csv/cities.csv:6: a quoted field does not end with a quote before a comma or the end of "
       "the line"},
      {"cities.csv", "num,name\n1,BURBANK\n", true,
       "csv/cities.csv:1: the first line must be \"number,name\""},
      {"prefixes.csv", "626,201,1\n", false, "csv/prefixes.csv:5: unknown area code \"626\""},
      {"prefixes.csv", "8l8,201,1\n", false, "csv/prefixes.csv:5: unknown area code \"8l8\""},
      {"prefixes.csv", "818,200,1\n", false, "csv/prefixes.csv:5: prefix \"200\" is not 201..999"},
      {"prefixes.csv", "818,1000,1\n", false,
       "csv/prefixes.csv:5: prefix \"1000\" is not 201..999"},
      {"prefixes.csv", "818,202,0\n", false,
       "csv/prefixes.csv:5: 818-202: city \"0\" is not 1..199"},
      {"prefixes.csv", "818,202,200\n", false,
       "csv/prefixes.csv:5: 818-202: city \"200\" is not 1..199"},
      {"prefixes.csv", "818,202,4\n", false,
       "csv/prefixes.csv:5: 818-202: city 4 has no name in cities.csv"},
      {"prefixes.csv", "818,555,2\n", false,
       "csv/prefixes.csv:5: 818-555 is given twice (first on line 2)"},
      {"prefixes.csv", "818,202\n", false,
       "csv/prefixes.csv:5: 2 fields, expected 3 (area,prefix,city)"},
      {"settings.csv", "highlight,foreground,background,lines\n16,7,1,25\n", true,
       "csv/settings.csv:2: highlight colour 16 is not a colour 0..15"},
      {"settings.csv", "highlight,foreground,background,lines\n14,7,x,25\n", true,
       "csv/settings.csv:2: background colour \"x\" is not a number"},
      {"settings.csv", "highlight,foreground,background,lines\n14,7,1,30\n", true,
       "csv/settings.csv:2: screen lines 30 is not 25, 43 or 50"},
      {"settings.csv", "14,7,1,25\n", false,
       "csv/settings.csv: 2 rows of settings, expected exactly one"},
      {"settings.csv", "", true,
       "csv/settings.csv:1: empty file, expected \"highlight,foreground,background,lines\""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteText(dir, kCities, kPrefixes, kSettings);
    const std::string good = dir.Read("csv/" + c.file);
    dir.Write("csv/" + c.file, c.replace ? c.text : good + c.text);
    std::filesystem::create_directory(dir.path() + "/out");
    dir.Write("out/dialmap.dat", "OLD");
    Result r = RunTool("build csv out");
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_NE(r.output.find(c.message + "\n"), std::string::npos)
        << "expected: " << c.message << "\ngot: " << r.output;
    EXPECT_TRUE(dir.Read("out/dialmap.dat") == "OLD") << c.message;
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/out/dmcity.dat"));
  }
  TempDir dir;
  WriteText(dir, kCities, kPrefixes, kSettings);
  std::filesystem::remove(dir.path() + "/csv/settings.csv");
  Result r = RunTool("build csv out");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("csv/settings.csv: cannot read it"), std::string::npos) << r.output;
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/out"));
}

// A limit of the tool's address space for a test of bounded reading, but for
// a build with the address sanitizer, whose shadow memory no such limit lets be.
#if defined(__SANITIZE_ADDRESS__)
const std::string kMemoryLimit;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
const std::string kMemoryLimit;
#else
const std::string kMemoryLimit = "ulimit -v 400000 && ";
#endif
#else
const std::string kMemoryLimit = "ulimit -v 400000 && ";
#endif

// Only regular files of bounded size are read: a FIFO in the place of any
// input is refused at once (the tool would wait for a writer for ever), a
// device is never opened (/dev/zero would fill the memory), and a file larger
// than its kind can be (a sparse one of 2 GiB) is refused by its size.
TEST(DataTool, OnlyRegularFilesOfBoundedSizeAreRead) {
  const struct {
    std::string run, input, setup, message;
  } cases[] = {
      {"check data", "data/dialmap.dat", "mkfifo",
       "data/dialmap.dat is a named pipe (FIFO), not a data file"},
      {"check data", "data/dmcity.dat", "mkfifo",
       "data/dmcity.dat is a named pipe (FIFO), not a data file"},
      {"dump data text", "data/dialmap.dat", "mkfifo",
       "data/dialmap.dat is a named pipe (FIFO), not a data file"},
      {"dump data text", "data/dmcity.dat", "mkfifo",
       "data/dmcity.dat is a named pipe (FIFO), not a data file"},
      {"build csv out", "csv/cities.csv", "mkfifo",
       "csv/cities.csv is a named pipe (FIFO), not a data file"},
      {"build csv out", "csv/prefixes.csv", "mkfifo",
       "csv/prefixes.csv is a named pipe (FIFO), not a data file"},
      {"build csv out", "csv/settings.csv", "mkfifo",
       "csv/settings.csv is a named pipe (FIFO), not a data file"},
      {"check data", "data/dialmap.dat", "ln -s /dev/zero",
       "data/dialmap.dat is a character device, not a data file"},
      {"build csv out", "csv/prefixes.csv", "ln -s /dev/zero",
       "csv/prefixes.csv is a character device, not a data file"},
      {"check data", "data/dialmap.dat", "truncate -s 2G",
       "data/dialmap.dat: 2147483648 bytes, more than the 5604 such a file can have; not read"},
      {"dump data text", "data/dmcity.dat", "truncate -s 3200",
       "data/dmcity.dat: 3200 bytes, more than the 3184 such a file can have; not read"},
      {"build csv out", "csv/cities.csv", "truncate -s 262145",
       "csv/cities.csv: 262145 bytes, more than the 262144 such a file can have; not read"},
      // A file whose size says nothing is read for what it holds.
      {"build csv out", "csv/cities.csv", "ln -s /proc/self/status",
       "csv/cities.csv:1: the first line must be \"number,name\""},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteText(dir, kCities, kPrefixes, kSettings);
    ASSERT_EQ(RunTool("build csv data").status, 0);
    std::filesystem::remove(dir.path() + "/" + c.input);
    // The limits stop a tool that waits or reads without bound: it fails, not the test run.
    Result r = RunTool(c.run, "", c.setup + " " + c.input + " && " + kMemoryLimit + "timeout 20 ");
    EXPECT_EQ(r.status, 1) << c.setup << " " << c.input << ": " << r.output;
    EXPECT_NE(r.output.find(c.message + "\n"), std::string::npos)
        << c.setup << " " << c.input << ": " << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/out"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/text"));
  }
}

// One fault at a time in otherwise sound files: check names it and fails.
TEST(DataTool, CheckReportsEachBrokenRule) {
  struct Case {
    std::string message;
    void (*spoil)(std::string& prefixes, std::string& cities);
  };
  const std::vector<Case> cases = {
      {"dialmap.dat: 5603 bytes, the prefix file must be 5604",
       [](std::string& p, std::string&) { p.pop_back(); }},
      {"dmcity.dat: 49 bytes, not a whole number of 16-byte records",
       [](std::string&, std::string& c) { c += "X"; }},
      {"dialmap.dat: position 5601: highlight colour 16 is not a colour 0..15",
       [](std::string& p, std::string&) { p[5600] = 16; }},
      {"dialmap.dat: position 5603: background colour 255 is not a colour 0..15",
       [](std::string& p, std::string&) { p[5602] = '\xff'; }},
      {"dialmap.dat: position 5604: screen lines 24 is not 25, 43 or 50",
       [](std::string& p, std::string&) { p[5603] = 24; }},
      {"dialmap.dat: 818-201 (position 1): city 230 is above 199, no record can hold it",
       [](std::string& p, std::string&) { AssignPrefix(p, 1, 201, 230); }},
      {"dialmap.dat: 818-999 (position 799): city 20 lies past the end of dmcity.dat (3 records)",
       [](std::string& p, std::string&) { AssignPrefix(p, 1, 999, 20); }},
      {"dialmap.dat: position 800 belongs to no prefix and should be 0, not 7",
       [](std::string& p, std::string&) { p[799] = 7; }},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() + "/data");
    std::string prefixes = MakePrefixFile();
    AssignPrefix(prefixes, 1, 555, 1);
    AssignPrefix(prefixes, 1, 556, 2);
    std::string cities = MakeCityFile({"BURBANK", "GLENDALE", ""});
    dir.Write("data/dialmap.dat", prefixes);
    dir.Write("data/dmcity.dat", cities);
    ASSERT_EQ(RunTool("check data").status, 0);
    c.spoil(prefixes, cities);
    dir.Write("data/dialmap.dat", prefixes);
    dir.Write("data/dmcity.dat", cities);
    Result r = RunTool("check data");
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_NE(r.output.find(c.message + "\n"), std::string::npos)
        << "expected: " << c.message << "\ngot: " << r.output;
    EXPECT_NE(r.output.find("dialmap-data: 1 problem in data"), std::string::npos) << r.output;
  }
  TempDir dir;
  Result missing = RunTool("check nowhere");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.output.find("nowhere/dialmap.dat: cannot read it"), std::string::npos);
}

// Files as the prefix editor may leave them (`prefixes` beside the cities
// BURBANK, GLENDALE and a blank record 3, in data/): check passes and tells
// each of `told`, and dump and build give the same bytes back, build telling
// `buildNote`.
void ExpectSoundAndRebuilt(const TempDir& dir, const std::string& prefixes,
                           const std::vector<std::string>& told, const std::string& buildNote) {
  std::filesystem::create_directory(dir.path() + "/data");
  dir.Write("data/dialmap.dat", prefixes);
  dir.Write("data/dmcity.dat", MakeCityFile({"BURBANK", "GLENDALE", ""}));
  Result check = RunTool("check data");
  EXPECT_EQ(check.status, 0) << check.output;
  for (const std::string& line : told) {
    EXPECT_NE(check.output.find(line), std::string::npos) << line << "\ngot: " << check.output;
  }
  ASSERT_EQ(RunTool("dump data text").status, 0);
  Result build = RunTool("build text again");
  ASSERT_EQ(build.status, 0) << build.output;
  EXPECT_NE(build.output.find(buildNote), std::string::npos) << build.output;
  EXPECT_EQ(dir.Read("again/dialmap.dat"), prefixes);
}

// The editor un-assigns a prefix by pointing it at the first blank record
// (a city reply of spaces), in any area code: the files it leaves are sound,
// dump and build back to the same bytes, and each such prefix is a note.
TEST(DataTool, APrefixOfABlankRecordIsANoteNotAProblem) {
  TempDir dir;
  std::string prefixes = MakePrefixFile();
  AssignPrefix(prefixes, 1, 555, 1);
  AssignPrefix(prefixes, 1, 202, 3);  // city 3 is blank
  AssignPrefix(prefixes, 2, 201, 3);  // and numbered for 818, not 213: no matter
  ExpectSoundAndRebuilt(
      dir, prefixes,
      {"note: dialmap.dat: 818-202 (position 2): city 3 has a blank record, so the prefix reads "
       "as not assigned\n",
       "note: dialmap.dat: 213-201 (position 801): city 3 has a blank record, so the prefix reads "
       "as not assigned\n",
       "data: sound, 3 city records, 1 prefixes assigned\n"},
      "note: text/prefixes.csv:2: 818-202: city 3 has a blank record");
  // A city not listed at all is still refused: that is a typing error.
  WriteText(dir, kCities, kPrefixes + "818,202,4\n", kSettings);
  Result unlisted = RunTool("build csv out");
  EXPECT_EQ(unlisted.status, 1);
  EXPECT_NE(unlisted.output.find("818-202: city 4 has no name in cities.csv"), std::string::npos);
}

// The editor assigns any city of the city file to any prefix, one of
// another area code's range included: the files it leaves are sound, dump
// and build back to the same bytes, and each such prefix is a note.
TEST(DataTool, APrefixOfACityOfAnotherAreaCodeIsANoteNotAProblem) {
  TempDir dir;
  std::string prefixes = MakePrefixFile();
  AssignPrefix(prefixes, 1, 555, 1);
  AssignPrefix(prefixes, 2, 201, 1);  // BURBANK, numbered for 818, in 213
  ExpectSoundAndRebuilt(dir, prefixes,
                        {"note: dialmap.dat: 213-201 (position 801): city 1 (BURBANK) is numbered "
                         "for area code 818, not 213; the prefix reads as BURBANK\n",
                         "data: sound, 3 city records, 2 prefixes assigned\n"},
                        "note: text/prefixes.csv:3: 213-201: city 1 (BURBANK) is numbered for area "
                        "code 818, not 213");
}

// A full file system while a temporary is written: the tool refuses, and
// nothing is renamed into place or left behind. A file-size limit stands in
// for the full disk (the tool takes the write's EFBIG, not the SIGXFSZ that
// would end it): at 1024 bytes the build fails on its first file
// (dialmap.dat) and the dump writes cities.csv in full and then fails on the
// long prefixes.csv; at 5120 bytes only the last 484 bytes of dialmap.dat
// fail, a short write followed by a failed one.
TEST(DataTool, AFailedWriteOfATemporaryPutsNothingInPlace) {
  std::string prefixes = kPrefixes;
  for (int p = 202; p <= 999; p++) {
    if (p != 555) prefixes += "818," + std::to_string(p) + ",1\n";
  }
  for (const char* limit : {"2", "10"}) {
    for (const char* order : {"build csv out", "--force dump data out"}) {
      const std::string what = std::string(order) + " at ulimit -f " + limit;
      TempDir dir;
      WriteText(dir, kCities, prefixes, kSettings);
      ASSERT_EQ(RunTool("build csv data").status, 0);
      std::filesystem::create_directory(dir.path() + "/out");
      dir.Write("out/dialmap.dat", "OLD");
      dir.Write("out/cities.csv", "OLD");
      Result r = RunTool(order, "", std::string("ulimit -f ") + limit + "; ");
      EXPECT_EQ(r.status, 1) << what << ": " << r.output;
      EXPECT_NE(r.output.find("cannot write it: File too large"), std::string::npos)
          << what << ": " << r.output;
      EXPECT_EQ(dir.Read("out/dialmap.dat"), "OLD") << what;
      EXPECT_EQ(dir.Read("out/cities.csv"), "OLD") << what;
      std::vector<std::string> left;
      for (const auto& e : std::filesystem::directory_iterator(dir.path() + "/out")) {
        left.push_back(e.path().filename().string());
      }
      std::sort(left.begin(), left.end());
      EXPECT_EQ(left, (std::vector<std::string>{"cities.csv", "dialmap.dat"})) << what;
    }
  }
}

// Every name dialmap reads has a text form that builds back to its bytes:
// leading spaces, control bytes (TAB, CR, LF, 7Fh) as their glyphs, NUL as
// U+2400, a comma or a leading quote within quotes, a second of a name.
// What no search finds is a note of check and of build, not a fault.
TEST(DataTool, EveryNameDumpsToTextThatBuildsItAgain) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() + "/data");
  const std::vector<std::string> names = {
      "  LEADING",         "TAB\tIN",      "DEL\x7F",     std::string("NUL\0IN", 6),
      "CR\rLF\n",          "\x01\x1B\x1F", "VAN NUYS,CA", "\"QUOTED\"",
      "IN \"THE\" MIDDLE", "burbank",      "BURBANK",     "\xFF\xB0 END",
  };
  std::string prefixes = MakePrefixFile();
  for (int city = 1; city <= static_cast<int>(names.size()); city++) {
    AssignPrefix(prefixes, 1, 200 + city, city);
  }
  dir.Write("data/dialmap.dat", prefixes);
  dir.Write("data/dmcity.dat", MakeCityFile(names));
  Result check = RunTool("check data");
  EXPECT_EQ(check.status, 0) << check.output;
  for (const char* note :
       {"note: dmcity.dat: record 1: the name begins with a space, so no search finds it\n",
        "note: dmcity.dat: record 4: the name holds a NUL byte, shown as a space, so no search "
        "finds it\n",
        "note: dmcity.dat: record 11: BURBANK is also record 10, so a search never finds this "
        "one\n"}) {
    EXPECT_NE(check.output.find(note), std::string::npos) << note << "got: " << check.output;
  }
  Result dump = RunTool("dump data text");
  ASSERT_EQ(dump.status, 0) << dump.output;
  EXPECT_EQ(dir.Read("text/cities.csv"),
            "number,name\n"
            "1,  LEADING\n"
            "2,TAB\xE2\x97\x8BIN\n"                     // ○
            "3,DEL\xE2\x8C\x82\n"                       // ⌂
            "4,NUL\xE2\x90\x80IN\n"                     // ␀
            "5,CR\xE2\x99\xAALF\xE2\x97\x99\n"          // ♪ ◙
            "6,\xE2\x98\xBA\xE2\x86\x90\xE2\x96\xBC\n"  // ☺ ← ▼
            "7,\"VAN NUYS,CA\"\n"
            "8,\"\"\"QUOTED\"\"\"\n"
            "9,IN \"THE\" MIDDLE\n"
            "10,burbank\n"
            "11,BURBANK\n"
            "12,\xC2\xA0\xE2\x96\x91 END\n");  // no-break space, light shade
  Result build = RunTool("build text again");
  ASSERT_EQ(build.status, 0) << build.output;
  for (const char* note :
       {"note: text/cities.csv:2: city 1: the name begins with a space, so no search finds it\n",
        "note: text/cities.csv:5: city 4: the name holds a NUL byte, shown as a space, so no "
        "search finds it\n",
        "note: text/cities.csv:12: BURBANK is already city 10, and a search finds only the "
        "first\n"}) {
    EXPECT_NE(build.output.find(note), std::string::npos) << note << "got: " << build.output;
  }
  EXPECT_TRUE(dir.Read("again/dmcity.dat") == MakeCityFile(names));
  EXPECT_TRUE(dir.Read("again/dialmap.dat") == prefixes);
}

TEST(DataTool, DumpRefusesWhatTextCannotCarry) {
  struct Case {
    std::string prefixes, cities, message;
  };
  const std::vector<Case> cases = {
      {MakePrefixFile().substr(0, 100), MakeCityFile({"A"}),
       "dialmap.dat: 100 bytes, the prefix file must be 5604"},
      {MakePrefixFile(), "ABC", "dmcity.dat: 3 bytes, not a whole number of at most 199 records"},
      {[] {
         std::string p = MakePrefixFile();
         AssignPrefix(p, 2, 201, 2);
         return p;
       }(),
       MakeCityFile({"A"}),
       "dialmap.dat: 213-201 (position 801): city 2 has no record in dmcity.dat; the text form "
       "cannot carry it"},
      {[] {
         std::string p = MakePrefixFile();
         p[799] = 7;
         return p;
       }(),
       MakeCityFile({"A"}),
       "dialmap.dat: position 800 belongs to no prefix and holds 7; the text form cannot carry it"},
      {MakePrefixFile(14, 7, 1, 44), MakeCityFile({"A"}),
       "dialmap.dat: position 5604: screen lines 44 is not 25, 43 or 50; the text form cannot "
       "carry it"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() + "/data");
    dir.Write("data/dialmap.dat", c.prefixes);
    dir.Write("data/dmcity.dat", c.cities);
    Result r = RunTool("dump data text");
    EXPECT_EQ(r.status, 1) << c.message;
    EXPECT_NE(r.output.find(c.message + "\n"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "/text"));
  }
}

}  // namespace

namespace {

// The entries of dir, sorted.
std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    names.push_back(e.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

const std::vector<std::string> kDataPair = {"dialmap.dat", "dmcity.dat"};

// A directory `out` holding a pair built from the small text, and csv/
// holding that text: the old set a run is to replace by the sample's.
struct OldSet {
  TempDir dir;
  std::string prefixes, cities;
  OldSet() {
    WriteText(dir, kCities, kPrefixes, kSettings);
    EXPECT_EQ(RunTool("build csv out").status, 0);
    prefixes = dir.Read("out/dialmap.dat");
    cities = dir.Read("out/dmcity.dat");
  }
  void ExpectOld(const std::string& what) const {
    EXPECT_TRUE(dir.Read("out/dialmap.dat") == prefixes) << what;
    EXPECT_TRUE(dir.Read("out/dmcity.dat") == cities) << what;
    EXPECT_EQ(Entries(dir.path() + "/out"), kDataPair) << what;
  }
  void ExpectSample(const std::string& what) const {
    const std::string sample = std::string(DIALMAP_BINARY_DIR) + "/sample/";
    EXPECT_TRUE(dir.Read("out/dialmap.dat") == ReadFile(sample + "dialmap.dat")) << what;
    EXPECT_TRUE(dir.Read("out/dmcity.dat") == ReadFile(sample + "dmcity.dat")) << what;
    EXPECT_EQ(Entries(dir.path() + "/out"), kDataPair) << what;
  }
};

const std::string kBuildSample = "build " + std::string(DIALMAP_SOURCE_DIR) + "/sample out";

// A failure to put the second file in place puts the first one back: the
// old set stays whole, and no temporary is left.
TEST(DataToolSet, AFailedRenamePutsTheFilesBack) {
  {
    OldSet set;
    std::filesystem::remove(set.dir.path() + "/out/dmcity.dat");
    std::filesystem::create_directories(set.dir.path() + "/out/dmcity.dat/inside");
    Result r = RunTool(kBuildSample);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.output,
              "dialmap-data: out/dmcity.dat: cannot put it in place (Is a directory); the files "
              "there stay as they were\n");
    EXPECT_EQ(set.dir.Read("out/dialmap.dat"), set.prefixes);
    EXPECT_EQ(Entries(set.dir.path() + "/out"), kDataPair);
  }
  {
    // The third of dump's files: the first two are put back.
    OldSet set;
    WriteText(set.dir, "OLD", "OLD", "OLD");
    std::filesystem::remove(set.dir.path() + "/csv/settings.csv");
    std::filesystem::create_directories(set.dir.path() + "/csv/settings.csv/inside");
    Result r = RunTool("--force dump out csv");
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_EQ(set.dir.Read("csv/cities.csv"), "OLD");
    EXPECT_EQ(set.dir.Read("csv/prefixes.csv"), "OLD");
    EXPECT_EQ(Entries(set.dir.path() + "/csv"),
              (std::vector<std::string>{"cities.csv", "prefixes.csv", "settings.csv"}));
  }
  // A file that cannot be replaced (immutable) where the file system and
  // the user allow the mark.
  OldSet set;
  const std::string city = set.dir.path() + "/out/dmcity.dat";
  if (std::system(("chattr +i " + city + " 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "no immutable files here";
  }
  Result r = RunTool(kBuildSample);
  std::system(("chattr -i " + city).c_str());
  EXPECT_EQ(r.status, 1) << r.output;
  set.ExpectOld("immutable dmcity.dat");
}

// Starts the tool with these arguments (traced: stopped at its exec for a
// tracer); its process number.
pid_t StartTool(const std::vector<std::string>& args, bool traced = false) {
  const std::string tool = std::string(DIALMAP_BINARY_DIR) + "/dialmap-data";
  const pid_t pid = fork();
  if (pid == 0) {
    if (traced) ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    std::freopen("/dev/null", "w", stdout);
    std::vector<char*> argv{const_cast<char*>(tool.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(tool.c_str(), argv.data());
    _exit(127);
  }
  return pid;
}

// Runs the tool under ptrace, stopped at the entry of its `nth` system call
// among `calls` (a known point of the run, with no hook in the tool) while
// `atPoint` runs; the wait status.
int RunStoppedAt(const std::vector<std::string>& args, const std::vector<long>& calls, int nth,
                 const std::function<void(pid_t)>& atPoint) {
  const pid_t pid = StartTool(args, true);
  int status = 0;
  waitpid(pid, &status, 0);  // stopped at the exec
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
  int seen = 0;
  int deliver = 0;
  while (true) {
    ptrace(PTRACE_SYSCALL, pid, nullptr, deliver);
    deliver = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) return status;
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
      deliver = WSTOPSIG(status);
      continue;
    }
    __ptrace_syscall_info info{};
    ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info);
    if (info.op != PTRACE_SYSCALL_INFO_ENTRY ||
        std::find(calls.begin(), calls.end(), static_cast<long>(info.entry.nr)) == calls.end() ||
        ++seen < nth) {
      continue;
    }
    atPoint(pid);
    ptrace(PTRACE_DETACH, pid, nullptr, 0);
    waitpid(pid, &status, 0);
    return status;
  }
}

// The same, sent `signal` at that point.
int RunSignalledAt(const std::vector<std::string>& args, const std::vector<long>& calls, int nth,
                   int signal) {
  return RunStoppedAt(args, calls, nth, [&](pid_t pid) { kill(pid, signal); });
}

const std::vector<long> kRenames = {SYS_rename, SYS_renameat, SYS_renameat2};
const std::vector<long> kSyncs = {SYS_fsync};

std::vector<std::string> Words(const std::string& args) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < args.size()) {
    size_t space = args.find(' ', start);
    if (space == std::string::npos) space = args.size();
    words.push_back(args.substr(start, space - start));
    start = space + 1;
  }
  return words;
}

// SIGINT, SIGTERM or SIGHUP while a set is written: the run ends by the
// signal, its temporaries removed, and the set is the old one whole, or,
// when the signal came with the last file on its way into place, the new one.
TEST(DataToolSet, AnInterruptedRunLeavesAWholeSet) {
  const struct {
    const std::vector<long>* calls;
    int nth, signal;
    bool replaced;
    const char* point;
  } cases[] = {
      {&kSyncs, 1, SIGTERM, false, "the first file written"},
      {&kSyncs, 2, SIGINT, false, "the second file written"},
      {&kRenames, 1, SIGHUP, false, "the first file put in place"},
      {&kRenames, 1, SIGUSR1, false, "the first file put in place, another signal"},
      {&kRenames, 2, SIGINT, true, "the last file put in place"},
  };
  for (const auto& c : cases) {
    OldSet set;
    const int status = RunSignalledAt(Words(kBuildSample), *c.calls, c.nth, c.signal);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.point;
    if (c.replaced) {
      set.ExpectSample(c.point);
    } else {
      set.ExpectOld(c.point);
    }
  }
}

// What a killed run left is seen to by the next run into the directory:
// check tells it, and a build, even one that fails, removes new files not
// all written, or finishes putting in place a set that was.
TEST(DataToolSet, TheNextRunSeesToWhatAKilledRunLeft) {
  {
    OldSet set;
    const int status = RunSignalledAt(Words(kBuildSample), kSyncs, 1, SIGKILL);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    Result check = RunTool("check out");
    EXPECT_NE(check.output.find("that was stopped left files of dialmap.dat (to be removed)"),
              std::string::npos)
        << check.output;
    set.dir.Write("csv/settings.csv", "");
    Result r = RunTool("build csv out");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("was stopped before its files were in place; removed its new "
                            "dialmap.dat, and the files there stay as they were\n"),
              std::string::npos)
        << r.output;
    set.ExpectOld("killed while writing");
  }
  OldSet set;
  const int status = RunSignalledAt(Words(kBuildSample), kRenames, 2, SIGKILL);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(Entries(set.dir.path() + "/out").size(), 6u);  // half the new set, and the rest
  // A run that only reads the directory tells it, and leaves it.
  for (const char* reading : {"check out", "--force dump out csv"}) {
    Result r = RunTool(reading);
    EXPECT_NE(r.output.find("(to be put in place); the next build, dump or init into out sees to "
                            "them\n"),
              std::string::npos)
        << reading << ": " << r.output;
  }
  set.dir.Write("csv/settings.csv", "");
  Result r = RunTool("build csv out");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("was stopped while putting its files in place; dmcity.dat is put in "
                          "place now\n"),
            std::string::npos)
      << r.output;
  set.ExpectSample("killed between its renames");
}

// A killed run whose set cannot be finished (a directory came in the place
// of its second file) has the old first file put back by the next run.
TEST(DataToolSet, AKilledRunThatCannotBeFinishedHasTheOldSetPutBack) {
  OldSet set;
  const int status = RunSignalledAt(Words(kBuildSample), kRenames, 2, SIGKILL);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  std::filesystem::remove(set.dir.path() + "/out/dmcity.dat");
  std::filesystem::create_directories(set.dir.path() + "/out/dmcity.dat/inside");
  set.dir.Write("csv/settings.csv", "");
  Result r = RunTool("build csv out");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find("was stopped while putting its files in place; out/dmcity.dat cannot be "
                          "put in place (Is a directory), so the files there before are put "
                          "back\n"),
            std::string::npos)
      << r.output;
  EXPECT_TRUE(set.dir.Read("out/dialmap.dat") == set.prefixes);
  EXPECT_EQ(Entries(set.dir.path() + "/out"), kDataPair);
}

// Two runs into one directory do not mix their sets: the second waits for
// the first, stopped between its two renames, and then puts its own set in
// place whole.
TEST(DataToolSet, TwoRunsIntoOneDirectoryDoNotMixTheirSets) {
  OldSet set;
  // The sample's pair goes to out first; the small pair comes second.
  pid_t second = -1;
  const int status = RunStoppedAt(Words(kBuildSample), kRenames, 2, [&](pid_t) {
    second = fork();
    if (second == 0) {
      std::freopen("/dev/null", "w", stdout);
      const std::string tool = std::string(DIALMAP_BINARY_DIR) + "/dialmap-data";
      execl(tool.c_str(), tool.c_str(), "build", "csv", "out", nullptr);
      _exit(127);
    }
    // Time for the second run to go through, were nothing to stop it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  int secondStatus = -1;
  waitpid(second, &secondStatus, 0);
  EXPECT_TRUE(WIFEXITED(secondStatus) && WEXITSTATUS(secondStatus) == 0);
  set.ExpectOld("the second run's set");  // the small pair, whole
}

// A reader holding the read lock of dialmap.dat, as dialmap's readers take
// it, keeps the set from being replaced under it: the run waits for it, and
// a signal meanwhile leaves the old set.
TEST(DataToolSet, ARunWaitsForAReaderOfTheOldSet) {
  for (const bool interrupted : {false, true}) {
    OldSet set;
    const int fd = open("out/dialmap.dat", O_RDONLY | O_CLOEXEC);
    struct flock lock {};
    lock.l_type = F_RDLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(fcntl(fd, F_OFD_SETLK, &lock), 0);
    const pid_t pid = StartTool(Words(kBuildSample));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(set.dir.Read("out/dialmap.dat") == set.prefixes) << "replaced under a reader";
    int status = -1;
    if (interrupted) {
      // Ended before the lock goes, however slow the machine: released first,
      // the lock could let a run not yet stopped replace the set.
      kill(pid, SIGTERM);
      for (int i = 0; i < 1000 && waitpid(pid, &status, WNOHANG) == 0; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    }
    close(fd);
    if (status == -1) waitpid(pid, &status, 0);
    if (interrupted) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
      set.ExpectOld("a signal while waiting for the reader");
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      set.ExpectSample("the reader gone");
    }
  }
}

// An init that an earlier version left with only the sample's
// dialmap.dat is finished by the next; one whose lone file is the user's
// own still refuses. The tool runs from a copy of an installation:
// bin/dialmap-data beside share/dialmap.
TEST(DataToolSet, AnInitLeftHalfWayIsFinished) {
  TempDir dir;
  const std::string sample = std::string(DIALMAP_BINARY_DIR) + "/sample/";
  std::filesystem::create_directories(dir.path() + "/inst/bin");
  std::filesystem::create_directories(dir.path() + "/inst/share/dialmap");
  std::filesystem::copy_file(std::string(DIALMAP_BINARY_DIR) + "/dialmap-data",
                             dir.path() + "/inst/bin/dialmap-data");
  for (const std::string& name : kDataPair) {
    std::filesystem::copy_file(sample + name, dir.path() + "/inst/share/dialmap/" + name);
  }
  auto init = [&](const std::string& target) {
    Result r{-1, ""};
    FILE* pipe =
        popen((dir.path() + "/inst/bin/dialmap-data init " + target + " 2>&1").c_str(), "r");
    char chunk[4096];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, pipe)) > 0) r.output.append(chunk, n);
    const int status = pclose(pipe);
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
  };
  std::filesystem::create_directories(dir.path() + "/half");
  std::filesystem::copy_file(sample + "dialmap.dat", dir.path() + "/half/dialmap.dat");
  Result finished = init("half");
  EXPECT_EQ(finished.status, 0) << finished.output;
  EXPECT_NE(finished.output.find("note: half/dialmap.dat is the sample's own, left by an init "
                                 "that was stopped; the other file is copied beside it\n"),
            std::string::npos)
      << finished.output;
  EXPECT_TRUE(dir.Read("half/dmcity.dat") == ReadFile(sample + "dmcity.dat"));
  EXPECT_EQ(Entries(dir.path() + "/half"), kDataPair);

  std::filesystem::create_directories(dir.path() + "/mine");
  dir.Write("mine/dialmap.dat", "MINE");
  Result refused = init("mine");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(Entries(dir.path() + "/mine"), std::vector<std::string>{"dialmap.dat"});
}

}  // namespace
