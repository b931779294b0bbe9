/*
 * Drives EditPrefixes from the keyboard to the disk: a test queues keys on a scripted console,
 * runs the editor to its end, then compares the screen rows, the attributes and the whole prefix
 * file with what is expected. SetUp writes a fresh prefix file and city file into a temporary
 * directory and keeps both images in memory, so a case can restore them or derive the expected
 * result. The keys must be queued before the editor starts, because it returns only when the
 * dialogue is over. HookConsole lets a test spoil a file in the middle of a reply.
 */
#include "maint/prefix_editor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "data/file_routines.h"
#include "data/prefix_file.h"
#include "screen/program_state.h"
#include "support/scripted_console.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

using testing::AttrAt;
using testing::RowText;

// MakeAttr puts the background in the high four bits: 7 on 1 gives 0x17, and the highlight 14 on 1
// gives 0x1E. Both follow the colours that SetUp passes to ResetProgram.
constexpr int kNormal = 0x17;
constexpr int kHighlight = 0x1E;

// Text must be at most 80 characters: the subtraction is unsigned and would wrap to a huge count
// for a longer one.
std::string Padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

// A scripted console that runs `hook` once, just before the key numbered
// `hookAt` (from 0) is taken: a change made while the user is typing.
class HookConsole : public testing::ScriptedConsole {
 public:
  // The hook waits until a key is still queued and exactly hookAt keys have been taken, so it runs
  // before that key reaches the editor.
  std::string PollKey() override {
    if (hook && !keys.empty() && keysTaken == hookAt) {
      // The hook is copied and cleared before it runs, so a second poll at the same count can't
      // run it again.
      auto run = hook;
      hook = nullptr;
      run();
    }
    return ScriptedConsole::PollKey();
  }
  // Compared with the console's running total of keys, which carries on from one Run to the next;
  // a later pass has to add keysTaken.
  int hookAt = 0;
  std::function<void()> hook;
};

class PrefixEditorTest : public ::testing::Test {
 protected:
  // City numbers count from 1, so names[0] is city 1 and prefix 555 starts out as city 2,
  // Glendale. City 3 is names[2], left empty, and city 150 lies beyond the 40 records.
  void SetUp() override {
    testing::ResetProgram(console, 14, 7, 1, 25);
    std::vector<std::string> names(40);
    names[0] = "BURBANK";
    names[1] = "Glendale";
    names[3] = "RESEDA";
    names[31] = "THIRTYTWO";  // the number a space byte would name
    cities = testing::MakeCityFile(names);
    prefixes = testing::MakePrefixFile(14, 7, 1, 25);
    testing::AssignPrefix(prefixes, 1, 555, 2);
    testing::AssignPrefix(prefixes, 1, 556, 3);    // a blank record
    testing::AssignPrefix(prefixes, 1, 557, 150);  // past the end of the city file
    dir.Write(kPrefixFileName, prefixes);
    dir.Write(kCityFileName, cities);
  }

  // Types the replies, then adds each string of `more` as one whole key, such as the one that
  // answers a key prompt. Leftover keys mean that the editor returned earlier than the script
  // expected.
  void Run(const std::string& typed, const std::vector<std::string>& more = {}) {
    console.Type(typed);
    console.AddKeys(more);
    EditPrefixes();
    EXPECT_TRUE(console.keys.empty()) << "keys left over";
  }

  // The prefix file as it should be after (area, prefix) became city.
  std::string With(int area, int prefix, int city) const {
    // Works on a copy, so the starting image stays intact, and a comparison with the whole result
    // also catches a change to any other byte.
    std::string f = prefixes;
    testing::AssignPrefix(f, area, prefix, city);
    return f;
  }

  testing::TempDir dir;
  HookConsole console;
  std::string prefixes;
  std::string cities;
};

// The city reply matches despite its case and outer spaces, while row 5 still shows it as typed:
// one space of the prompt, then the two that were typed. Row 4's label takes 28 columns, so the
// city starts in column 29. On row 7 the highlighted parts are columns 11-13, 28-30 and 48-54.
TEST_F(PrefixEditorTest, AssignsAPrefixAndShowsTheDialogue) {
  Run("818\r555\r  burbank \rn\r");
  EXPECT_EQ(dir.Read(kPrefixFileName), With(1, 555, 1));
  EXPECT_EQ(RowText(1), Padded("Enter area code: 818"));
  EXPECT_EQ(RowText(2), Padded("Enter prefix: 555"));
  EXPECT_EQ(RowText(3), Padded(""));
  EXPECT_EQ(RowText(4), Padded("City currently assigned is: GLENDALE"));
  EXPECT_EQ(AttrAt(4, 1), kNormal);
  EXPECT_EQ(AttrAt(4, 29), kHighlight);
  EXPECT_EQ(RowText(5), Padded("Change to [CR skips]:   burbank "));
  EXPECT_EQ(RowText(6), Padded(""));
  EXPECT_EQ(RowText(7), Padded("Area code 818, prefix code 555 now assigned to BURBANK"));
  for (int col : {1, 14, 31, 47}) EXPECT_EQ(AttrAt(7, col), kNormal) << col;
  for (int col : {11, 28, 48, 54}) EXPECT_EQ(AttrAt(7, col), kHighlight) << col;
  EXPECT_EQ(RowText(8), Padded("Edit another [N]? n"));
}

TEST_F(PrefixEditorTest, RepliesAreShownAsTypedWithoutOuterSpaces) {
  // The value comes from the leading digits: 0818 counts as 818 and 555-1234 as 555, though row 7
  // repeats both as typed. RESEDA is names[3], hence city 4.
  Run(" 0818 \r 555-1234\rreseda\r\r");
  EXPECT_EQ(dir.Read(kPrefixFileName), With(1, 555, 4));
  EXPECT_EQ(RowText(7), Padded("Area code 0818, prefix code 555-1234 now assigned to RESEDA"));
  // Leading zeros add nothing to the value, however many there are.
  dir.Write(kPrefixFileName, prefixes);
  Run("00000000818\r000000000555\rreseda\r\r");
  EXPECT_EQ(dir.Read(kPrefixFileName), With(1, 555, 4));
}

TEST_F(PrefixEditorTest, WritesTheByteOfThePrefixAndNoOther) {
  struct Case {
    std::string area;
    int index;
    int prefix;
  };
  // Prefixes 201 and 999 are the two ends of the accepted range, since 200 and 1000 are refused
  // elsewhere. The second field is the area code's number in the file, which AssignPrefix needs in
  // place of the code itself.
  const Case cases[] = {{"818", 1, 201}, {"818", 1, 999}, {"213", 2, 555}, {"310", 7, 999}};
  for (const Case& c : cases) {
    dir.Write(kPrefixFileName, prefixes);
    Run(c.area + "\r" + std::to_string(c.prefix) + "\rGlendale\r\r");
    EXPECT_EQ(dir.Read(kPrefixFileName), With(c.index, c.prefix, 2)) << c.area << c.prefix;
  }
}

// Three different causes give the same word: 554 has no city, 556 names the blank record 3, and
// 557 names city 150 of a 40-record file.
TEST_F(PrefixEditorTest, UnassignedPrefixesShowUnassigned) {
  for (const std::string prefix : {"554", "556", "557"}) {
    Run("818\r" + prefix + "\r\r");
    EXPECT_EQ(RowText(4), Padded("City currently assigned is: UNASSIGNED")) << prefix;
  }
}

TEST_F(PrefixEditorTest, RefusedRepliesSayWhyWaitAndWriteNothing) {
  struct Case {
    std::string typed;
    int row;
    std::string message;
    size_t echoLength;
  };
  // The wrapped values would be 66354 - 65536 = 818, -64718 + 65536 = 818 and 66091 - 65536 = 555.
  // An echoLength of 0 skips the colour checks at the start of the row, as no reply stands there.
  const Case cases[] = {
      {"819\r", 3, "819 is not a valid area code!", 3},
      {"   \r", 3, " is not a valid area code!", 0},
      {"818\r200\r", 4, "200 is not a valid prefix!", 3},
      {"818\r1000\r", 4, "1000 is not a valid prefix!", 4},
      {"818\r  \r", 4, " is not a valid prefix!", 0},
      // Numbers past the 16-bit range would wrap to 818 and 555: not typed, not taken.
      {"66354\r", 3, "66354 is not a valid area code!", 5},
      {"-64718\r", 3, "-64718 is not a valid area code!", 6},
      {"818\r66091\r", 4, "66091 is not a valid prefix!", 5},
      {"818\r66091-1234\r", 4, "66091-1234 is not a valid prefix!", 10},
      {"818\r000000000000066091\r", 4, "000000000000066091 is not a valid prefix!", 18},
      {"818\r555\r new  York\r", 7, "The city of NEW  YORK is not supported by DIALMAP!", 0},
  };
  for (const Case& c : cases) {
    Run(c.typed, {" "});
    EXPECT_EQ(RowText(c.row - 1), Padded("")) << c.typed;
    EXPECT_EQ(RowText(c.row), Padded(c.message)) << c.typed;
    if (c.echoLength > 0) {
      EXPECT_EQ(AttrAt(c.row, 1), kHighlight) << c.typed;
      // An echo of n characters fills columns 1 to n and a space follows, so column n + 2 holds
      // the first letter of "is".
      EXPECT_EQ(AttrAt(c.row, static_cast<int>(c.echoLength) + 2), kNormal) << c.typed;
    }
    EXPECT_EQ(RowText(25).substr(27, 25), "Press any key to continue") << c.typed;
    EXPECT_EQ(dir.Read(kPrefixFileName), prefixes) << c.typed;
  }
  // The last case is still on the screen. "The city of " takes 12 columns, so the name starts in
  // column 13; its inner double space is kept.
  EXPECT_EQ(AttrAt(7, 13), kHighlight);  // NEW  YORK
  EXPECT_EQ(AttrAt(7, 1), kNormal);
}

TEST_F(PrefixEditorTest, EnterOrEscAtAnyPromptLeavesWithoutWriting) {
  for (const std::string typed :
       {"\r", "\x1b", "81\x1b", "818\r\r", "818\r55\x1b", "818\r555\r\r", "818\r555\rburb\x1b"}) {
    Run(typed);  // a message would wait for a key the script does not have
    EXPECT_EQ(dir.Read(kPrefixFileName), prefixes) << typed;
  }
}

TEST_F(PrefixEditorTest, OnlyYStartsAnotherPass) {
  // The second pass starts on a cleared screen, which is why row 1 shows 213. Its assignment is
  // added to the first in the expected image.
  Run("818\r555\rburbank\ry\r213\r201\rreseda\rN\r");
  std::string expected = With(1, 555, 1);
  testing::AssignPrefix(expected, 2, 201, 4);
  EXPECT_EQ(dir.Read(kPrefixFileName), expected);
  EXPECT_EQ(RowText(1), Padded("Enter area code: 213"));

  // The reply is compared whole and untrimmed, so " y" and "Yy" both end the editor. A new pass
  // would ask for keys that the script lacks.
  for (const std::string answer : {"", " y", "yes", "N", "Yy"}) {
    Run("818\r555\rburbank\r" + answer + "\r");
    EXPECT_EQ(RowText(8), Padded("Edit another [N]? " + answer)) << "no new pass for " << answer;
  }
}

TEST_F(PrefixEditorTest, UnreadableFileIsToldAndNothingIsWritten) {
  int16_t held = 0;
  int16_t error = 0;
  // While this handle is open, the editor's own open of the file fails as "in use".
  DosOpen(kPrefixFileName, kAccessReadWrite, kShareCompatibility, held, error);
  ASSERT_EQ(error, 0);
  Run("818\r555\r", {" "});
  DosClose(held);
  EXPECT_EQ(RowText(3), Padded(""));
  EXPECT_EQ(RowText(4), Padded("DIALMAP.DAT - ERROR: Can't read: the file is in use"));
  EXPECT_EQ(AttrAt(4, 1), kHighlight);
  // "DIALMAP.DAT - ERROR: " is 21 characters long, so the reason starts in column 22 in the normal
  // colour.
  EXPECT_EQ(AttrAt(4, 22), kNormal);
  EXPECT_EQ(RowText(25).substr(27, 25), "Press any key to continue");
  EXPECT_EQ(dir.Read(kPrefixFileName), prefixes);

  // The prefix file is free again by now, so the missing city file is the failure that gets
  // reported.
  std::remove(kCityFileName);
  Run("818\r555\r", {" "});
  EXPECT_EQ(RowText(4), Padded("DMCITY.DAT - ERROR: Can't read: the file is missing"));
}

TEST_F(PrefixEditorTest, FileSpoiledWhileTypingIsNeverReportedAsAssigned) {
  int16_t held = 0;
  struct Case {
    const char* what;
    std::function<void()> spoil;
    std::string line;
  };
  const Case cases[] = {
      {"locked",
       [&] {
         int16_t error = 0;
         DosOpen(kPrefixFileName, kAccessReadWrite, kShareCompatibility, held, error);
       },
       "DIALMAP.DAT - ERROR: Can't save: the file is in use"},
      {"prefix file removed", [&] { std::remove(kPrefixFileName); },
       "DIALMAP.DAT - ERROR: Can't save: the file is missing"},
      {"city file removed", [&] { std::remove(kCityFileName); },
       "DMCITY.DAT - ERROR: Can't read: the file is missing"},
  };
  for (const Case& c : cases) {
    dir.Write(kPrefixFileName, prefixes);
    dir.Write(kCityFileName, cities);
    // "818", Enter, "555", Enter are 8 keys, numbered 0 to 7, so key 8 is the "b" of burbank. The
    // current city has been read and shown by then, and the failure hits only the later steps.
    console.hookAt = console.keysTaken + 8;  // the first letter of the city reply
    console.hook = c.spoil;
    Run("818\r555\rburbank\r", {" "});
    EXPECT_EQ(RowText(6), Padded("")) << c.what;
    EXPECT_EQ(RowText(7), Padded(c.line)) << c.what;
    for (int r = 1; r <= 25; r++) {
      EXPECT_EQ(RowText(r).find("now assigned"), std::string::npos) << c.what;
    }
    EXPECT_EQ(RowText(25).substr(27, 25), "Press any key to continue") << c.what;
    // Only the locked case sets the handle. It is closed and zeroed here so that the next case can
    // rewrite the file and doesn't close it twice.
    if (held != 0) {
      EXPECT_EQ(dir.Read(kPrefixFileName), prefixes);
      DosClose(held);
      held = 0;
    }
  }
}

// The first 300 bytes end before the byte of 818-555. Reading it gives no city, and writing it is
// refused without making the file longer.
TEST_F(PrefixEditorTest, ShortPrefixFileReadsUnassignedAndRefusesTheWrite) {
  dir.Write(kPrefixFileName, prefixes.substr(0, 300));
  Run("818\r555\rburbank\r", {" "});
  EXPECT_EQ(RowText(4), Padded("City currently assigned is: UNASSIGNED"));
  EXPECT_EQ(RowText(7), Padded("DIALMAP.DAT - ERROR: Can't save: the file is too short"));
  EXPECT_EQ(dir.Read(kPrefixFileName), prefixes.substr(0, 300));
}

}  // namespace
}  // namespace dm
