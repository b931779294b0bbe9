// The --map run's text: which form a terminal gets, the map word, and the
// pictures and error lines of several words in both forms.
#include "shell/map_run.h"

#include <gtest/gtest.h>

#include <string>

#include "shell/shell_fixture_test.h"

namespace dm {
namespace {

// The first row meets every condition and gets colour, and the rows after it each change one value
// of it, so a failing row names the condition at fault. The last three terminal names that get
// plain text are neither empty nor "dumb": they pass the checks in ChooseMapForm itself and are
// turned down by TakesAnsiColourLines.
TEST(MapFormTest, ColourOnlyOnATerminalThatShowsIt) {
  const struct {
    bool plain, tty;
    const char* noColor;
    const char* term;
    bool utf8;
    MapForm form;
  } cases[] = {
      {false, true, nullptr, "xterm-256color", true, MapForm::kColour},
      {false, true, "", "xterm-256color", true, MapForm::kColour},  // NO_COLOR empty: not set
      {false, true, "1", "xterm-256color", true, MapForm::kPlain},
      {false, false, nullptr, "xterm-256color", true, MapForm::kPlain},  // a pipe or a file
      {true, true, nullptr, "xterm-256color", true, MapForm::kPlain},    // --plain
      {false, true, nullptr, "dumb", true, MapForm::kPlain},
      {false, true, nullptr, nullptr, true, MapForm::kPlain},
      {false, true, nullptr, "no-such-terminal-type", true, MapForm::kPlain},
      {false, true, nullptr, "xterm-256color", false, MapForm::kPlain},  // no block glyphs
      {false, true, nullptr, "xterm", true, MapForm::kPlain},            // 8 colours: no grey
      {false, true, nullptr, "vt100", true, MapForm::kPlain},            // no colour
  };
  for (const auto& c : cases) {
    // A null noColor or term is shown as "-", because streaming a null char pointer is undefined.
    EXPECT_EQ(ChooseMapForm(c.plain, c.tty, c.noColor, c.term, c.utf8), c.form)
        << c.plain << c.tty << (c.noColor ? c.noColor : "-") << (c.term ? c.term : "-") << c.utf8;
  }
}

TEST(MapWordTest, AsACommandWordReachesTheClassifier) {
  EXPECT_EQ(MapWord("santa_monica"), "SANTA MONICA");
  EXPECT_EQ(MapWord("Los Angeles 5"), "LOS ANGELES 5");
  EXPECT_EQ(MapWord("818"), "818");
}

using MapRunTest = testing::ShellFixture;

TEST_F(MapRunTest, PlainPicturesAndErrorLinesInTurn) {
  ExitStatus status = ExitStatus::kOk;
  // The words are given here in the form MapWord makes, since DrawMaps does not convert them. The
  // highlight colour 14 has no effect on the plain form. The status is the worst of the three, so
  // BURBANK after NOWHERE does not bring it back to kOk.
  const std::string text = DrawMaps({"818", "NOWHERE", "BURBANK"}, MapForm::kPlain, 14, status);
  EXPECT_EQ(status, ExitStatus::kNotFound);
  // The first line break ends the last line of the 818 picture and the second is the empty line
  // DrawMaps adds after each word; the pair at the end does the same for the error line.
  const size_t error = text.find("\n\nNOWHERE - ERROR: City not supported by DIALMAP\n\n");
  ASSERT_NE(error, std::string::npos) << text;
  // A search backwards from position 0 can match only at the very start, so this is a "starts
  // with" check.
  EXPECT_EQ(text.rfind("AREA CODE 818\n", 0), 0u);
  EXPECT_NE(text.find("5xx ..................................................\n"
                      "    .....*...................................."),
            error)
      << "BURBANK's 555 marked after the error line";
  EXPECT_NE(text.find("L LOCAL 1   2 ZONE2 0   T TOLL 0   D LD 0   . NOT ASSIGNED 798\n"),
            std::string::npos);
  EXPECT_NE(text.find("BURBANK (818 area code) (LOCAL)\n"), std::string::npos);
  // Without an escape character there can be no colour sequence in the plain form.
  EXPECT_EQ(text.find('\x1b'), std::string::npos);
  const std::string ending = "* BURBANK 1   . OTHER PREFIXES 798\n\n";
  EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
}

TEST_F(MapRunTest, TheErrorLineNamesTheCityWithoutItsOuterSpaces) {
  // As the batch run's error line does: the word stripped, in capitals.
  for (const char* argument : {"_NOWHERE_", " nowhere ", "__NoWhere"}) {
    ExitStatus status = ExitStatus::kOk;
    // The whole text is compared, so a space left before or after the name would fail it.
    EXPECT_EQ(DrawMaps({MapWord(argument)}, MapForm::kPlain, 14, status),
              "NOWHERE - ERROR: City not supported by DIALMAP\n\n")
        << argument;
  }
}

TEST_F(MapRunTest, ColourErrorLineHasTheSubjectInTheHighlightColour) {
  ExitStatus status = ExitStatus::kOk;
  // Highlight colour 14 comes out as 93, with 49 for the default background; 39;49 then puts the
  // message back in the default colours.
  EXPECT_EQ(DrawMaps({"999"}, MapForm::kColour, 14, status),
            "\x1b[93;49m999 - ERROR: \x1b[39;49mNot a valid area code!\n\n");
  EXPECT_EQ(status, ExitStatus::kNotFound);
  // The status still holds kNotFound from the call above, so the next check also shows that
  // DrawMaps sets it afresh.
  const std::string picture = DrawMaps({"818"}, MapForm::kColour, 14, status);
  EXPECT_EQ(status, ExitStatus::kOk);
  EXPECT_EQ(picture.rfind("AREA CODE 818\n    00   10   20", 0), 0u);
  // Every colour line ends in the default colours.
  EXPECT_NE(picture.find("\x1b[0m\n"), std::string::npos);
  // The m stands 3 bytes into the reset sequence, after the escape, the bracket and the 0. Equal
  // positions mean that the first line to end in an m ends in that reset and not in another colour
  // sequence.
  EXPECT_EQ(picture.find("m\n"), picture.find("\x1b[0m\n") + 3);
}

}  // namespace
}  // namespace dm
