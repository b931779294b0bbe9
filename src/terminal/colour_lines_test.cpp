// Colour lines: SGR only where the colours change, PC colours in ANSI order.
#include "terminal/colour_lines.h"

#include <gtest/gtest.h>

namespace dm {
namespace {

TEST(ColourLines, SequencesOnlyWhereTheColoursChange) {
  const ColourLine line = {{'2', -1, -1}, {0xDE, 2, -1}, {0xDD, 3, 6}, {0xDD, 3, 6}, {0xDD, 5, 8}};
  EXPECT_EQ(EncodeColourLine(line),
            "2\x1b[32;49m\u2590\x1b[36;43m\u258c\u258c\x1b[35;100m\u258c\x1b[0m");
  // A line in the default colours throughout needs no sequence at all.
  EXPECT_EQ(EncodeColourLine({{'x', -1, -1}}), "x");
}

TEST(ColourLines, PcColoursGoAsTheirAnsiNamesakes) {
  // PC colour order differs from ANSI order; 8..15 are the bright half.
  const struct {
    int pc;
    const char* sgr;
  } cases[] = {{1, "\x1b[34;44m"},  {4, "\x1b[31;41m"},   {6, "\x1b[33;43m"},  {14, "\x1b[93;103m"},
               {9, "\x1b[94;104m"}, {15, "\x1b[97;107m"}, {8, "\x1b[90;100m"}, {0, "\x1b[30;40m"}};
  for (const auto& c : cases) {
    const auto pc = static_cast<int8_t>(c.pc);
    EXPECT_EQ(EncodeColourLine({{' ', pc, pc}}), std::string(c.sgr) + " \x1b[0m") << c.pc;
  }
}

}  // namespace
}  // namespace dm
