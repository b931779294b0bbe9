// The real program's --map: on a terminal the coloured picture written as
// lines that stay on the screen after the end; NO_COLOR and a pipe give the
// plain form; error lines, other query words and a file that cannot be read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "e2e/harness.h"

namespace dm::e2e {
namespace {

// 818: 201 and 999 BURBANK (local), 202 MALIBU (zone 2), 203 AGOURA (toll),
// 204 SMALLTOWN (long distance); everything else unassigned.
class MapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string prefixes(5604, '\0');
    prefixes[5600] = 14;  // highlight yellow, light grey on blue, 25 rows
    prefixes[5601] = 7;
    prefixes[5602] = 1;
    prefixes[5603] = 25;
    const struct {
      int prefix, city;
    } assigned[] = {{201, 1}, {202, 2}, {203, 3}, {204, 4}, {999, 1}};
    for (const auto& a : assigned) prefixes[a.prefix - 201] = static_cast<char>(a.city);
    data.Write("dialmap.dat", prefixes);
    std::string cities;
    for (std::string name : {"BURBANK", "MALIBU", "AGOURA", "SMALLTOWN"}) {
      cities += name + std::string(16 - name.size(), ' ');
    }
    data.Write("dmcity.dat", cities);
  }

  // Runs dialmap with args on the pty until it ends; its status.
  int RunOnTerminal(const std::vector<std::string>& args,
                    const std::vector<std::string>& env = {}) {
    std::string error;
    EXPECT_TRUE(t.Start(args, data.path(), env, DialmapPath(), &error)) << error;
    const std::optional<int> status = t.WaitExit();
    EXPECT_TRUE(status.has_value()) << "still running:\n" << t.Screen();
    return status.value_or(-1);
  }

  DataDir data;
  Terminal t;
};

constexpr uint8_t kLeftHalf = 0xDD, kRightHalf = 0xDE;
// PC colours of the inks as the emulator reports them back.
constexpr int kGreen = 2, kCyan = 3, kMagenta = 5, kBrown = 6, kGrey = 8, kDefault = -1;

// Row `row` of the screen without its trailing blanks.
std::string Text(const Terminal& t, int row) {
  const std::string text = t.Row(row);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

void ExpectCell(const Terminal& t, int row, int col, uint8_t ch, int fg, int bg) {
  const Cell c = t.CellAt(row, col);
  EXPECT_EQ(c.ch, ch) << row << "," << col;
  EXPECT_EQ(c.fg, fg) << row << "," << col;
  EXPECT_EQ(c.bg, bg) << row << "," << col;
}

TEST_F(MapTest, ColourPictureStaysOnTheScreenAfterTheEnd) {
  EXPECT_EQ(RunOnTerminal({"--map", "818"}), 0);
  EXPECT_FALSE(t.AltScreen());
  EXPECT_EQ(t.Row(1).substr(0, 14), "AREA CODE 818 ");
  EXPECT_EQ(Text(t, 2), "    00   10   20   30   40   50   60   70   80   90");
  EXPECT_EQ(t.Row(3).substr(0, 4), "2xx ");
  EXPECT_EQ(t.Row(10).substr(0, 4), "9xx ");
  // 200 is no prefix: 201 alone on the right half of the first cell.
  ExpectCell(t, 3, 5, kRightHalf, kGreen, kDefault);
  ExpectCell(t, 3, 6, kLeftHalf, kCyan, kBrown);    // 202 zone 2, 203 toll
  ExpectCell(t, 3, 7, kLeftHalf, kMagenta, kGrey);  // 204 long distance, 205 unassigned
  ExpectCell(t, 3, 54, kLeftHalf, kGrey, kGrey);    // 298, 299
  ExpectCell(t, 10, 54, kLeftHalf, kGrey, kGreen);  // 998, 999
  ExpectCell(t, 3, 55, ' ', kDefault, kDefault);    // nothing past the 50 cells
  EXPECT_EQ(t.Row(11).find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(Text(t, 12), "   LOCAL 2      ZONE2 1      TOLL 1      LD 1      NOT ASSIGNED 794");
  ExpectCell(t, 12, 1, ' ', kGreen, kGreen);  // the swatch
  ExpectCell(t, 12, 3, ' ', kDefault, kDefault);
}

TEST_F(MapTest, CityPictureInTheHighlightColour) {
  EXPECT_EQ(RunOnTerminal({"--map", "burbank"}), 0);
  EXPECT_EQ(t.Row(1).substr(0, 32), "BURBANK (818 area code) (LOCAL) ");
  ExpectCell(t, 3, 5, kRightHalf, 14, kDefault);  // 201
  ExpectCell(t, 3, 6, kLeftHalf, kGrey, kGrey);   // 202 and 203: other cities, dim
  ExpectCell(t, 10, 54, kLeftHalf, kGrey, 14);    // 999
  EXPECT_EQ(Text(t, 12), "   BURBANK 2      OTHER PREFIXES 797");
}

TEST_F(MapTest, NoColorGivesThePlainFormOnATerminal) {
  EXPECT_EQ(RunOnTerminal({"--map", "818"}, {"NO_COLOR=1"}), 0);
  EXPECT_EQ(Text(t, 2), "    00/50     10/60     20/70     30/80     40/90");
  EXPECT_EQ(t.Row(3).substr(0, 10), "2xx  L2TD.");
  EXPECT_EQ(t.Row(18).substr(0, 54), "    " + std::string(49, '.') + "L");
  EXPECT_EQ(t.CellAt(3, 6).fg, kDefault);
  EXPECT_EQ(t.CellAt(3, 6).bg, kDefault);
  EXPECT_EQ(Text(t, 20), "L LOCAL 2   2 ZONE2 1   T TOLL 1   D LD 1   . NOT ASSIGNED 794");
}

TEST_F(MapTest, ThroughAPipeWithErrorLinesAndOtherQueries) {
  const RunResult r = RunPlain({"--map", "818", "818-201", "--map", "NOWHERE"}, data.path());
  EXPECT_EQ(r.status, 1);  // a map word got an error line
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out.find('\x1b'), std::string::npos);
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_GE(lines.size(), 25u) << r.out;
  EXPECT_EQ(lines[0], "AREA CODE 818");
  EXPECT_EQ(lines[2], "2xx  L2TD" + std::string(45, '.'));
  EXPECT_EQ(lines[17], "    " + std::string(49, '.') + "L");
  EXPECT_EQ(lines[19], "L LOCAL 2   2 ZONE2 1   T TOLL 1   D LD 1   . NOT ASSIGNED 794");
  EXPECT_EQ(lines[20], "");
  EXPECT_EQ(lines[21], "NOWHERE - ERROR: City not supported by DIALMAP");
  EXPECT_EQ(lines[22], "");
  // Then the query word, answered as before.
  EXPECT_EQ(lines[23], "DIALMAP v3.1  Prefix directory for L.A.");
  EXPECT_NE(r.out.find("BURBANK in the 818 area code (LOCAL)"), std::string::npos) << r.out;
}

TEST_F(MapTest, ACityFileInUseGivesTheReportsErrorLine) {
  // Another program writing the city file: the start-up check only asks
  // whether it is there; the picture cannot read it.
  const int fd = open((data.path() + "/dmcity.dat").c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  ASSERT_EQ(fcntl(fd, F_OFD_SETLK, &lock), 0);
  const RunResult r = RunPlain({"--map", "818"}, data.path());
  close(fd);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "818 - ERROR: Can't read DMCITY.DAT (in use by another program)\n\n");
}

TEST_F(MapTest, MapWithFormatIsAUsageError) {
  const RunResult r = RunPlain({"--map", "818", "--format", "json"}, data.path());
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("--map"), std::string::npos) << r.err;
}

// The README's example is the picture the program draws of the sample data's
// 818, line for line, so that it cannot drift from what a user sees.
TEST(MapReadmeTest, TheReadmePictureIsTheSampleDatasOwn) {
  const DataDir sample;
  const RunResult r = RunPlain({"--map", "818"}, sample.path());
  ASSERT_EQ(r.status, 0) << r.err;
  std::vector<std::string> lines = Lines(r.out);
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  ASSERT_FALSE(lines.empty());
  std::string block;  // indented by four as a code block, its empty line bare
  for (const std::string& line : lines) block += (line.empty() ? "" : "    " + line) + "\n";
  const std::string readme = ReadFile(std::string(DIALMAP_SOURCE_DIR) + "/README.md");
  EXPECT_NE(readme.find(block), std::string::npos) << "README.md lacks this picture:\n" << block;
}

}  // namespace
}  // namespace dm::e2e
