#include "text/cp437.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <set>

namespace dm {
namespace {

TEST(Cp437Test, EveryByteRoundTripsThroughItsGlyph) {
  std::set<char32_t> seen;
  for (int b = 1; b < 256; b++) {
    const char32_t cp = Cp437ToUnicode(static_cast<uint8_t>(b));
    EXPECT_EQ(Cp437FromUnicode(cp), b) << "byte " << b;
    EXPECT_TRUE(seen.insert(cp).second) << "byte " << b << " shares its glyph";
  }
  EXPECT_EQ(Cp437ToUnicode(0), U' ');
}

TEST(Cp437Test, KnownGlyphs) {
  struct {
    int byte;
    char32_t cp;
  } cases[] = {{0x01, U'☺'}, {0x03, U'♥'}, {0x10, U'►'}, {0x1F, U'▼'}, {0x41, U'A'}, {0x7F, U'⌂'},
               {0x80, U'Ç'}, {0x9E, U'₧'}, {0xB0, U'░'}, {0xB2, U'▓'}, {0xC4, U'─'}, {0xC9, U'╔'},
               {0xDB, U'█'}, {0xE1, U'ß'}, {0xFE, U'■'}, {0xFF, 0xA0}};
  for (const auto& c : cases) EXPECT_EQ(Cp437ToUnicode(static_cast<uint8_t>(c.byte)), c.cp);
  EXPECT_EQ(Cp437FromUnicode(U'€'), -1);
  EXPECT_EQ(Cp437FromUnicode(U'β'), 0xE1);  // the look-alike people type
  EXPECT_EQ(Cp437FromUnicode(0x1F600), -1);
}

TEST(Cp437Test, Utf8Conversions) {
  EXPECT_EQ(Cp437ToUtf8("A\x01\xc4\xdb"), "A\xe2\x98\xba\xe2\x94\x80\xe2\x96\x88");
  std::string all;
  for (int b = 1; b < 256; b++) all += static_cast<char>(b);
  EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(all)), all);
  // Without a CP437 byte, malformed, or NUL: dropped.
  EXPECT_EQ(Utf8ToCp437("caf\xc3\xa9 \xe2\x82\xac"
                        "5 \xff\xc3"),
            "caf\x82 5 ");
  EXPECT_EQ(Utf8ToCp437(std::string("a\0b", 3)), "ab");
}

TEST(Cp437Test, DecodeUtf8) {
  char32_t cp = 0;
  EXPECT_EQ(DecodeUtf8("\xe2\x94\x80", cp), 3);
  EXPECT_EQ(cp, U'─');
  EXPECT_EQ(DecodeUtf8("\xe2\x94", cp), 0);
  EXPECT_EQ(DecodeUtf8("\xe2x", cp), -1);
  EXPECT_EQ(DecodeUtf8("\xc1\xbf", cp), -1);
  EXPECT_EQ(DecodeUtf8("\xf4\x90\x80\x80", cp), -1);  // past U+10FFFF
  EXPECT_EQ(DecodeUtf8("\xf0\x9f\x98\x80", cp), 4);
}

// Every glyph takes exactly one column, or the terminal's grid would slip.
TEST(Cp437Test, EveryGlyphIsOneColumnWide) {
  if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no C.UTF-8 locale";
  for (int b = 0; b < 256; b++) {
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(Cp437ToUnicode(static_cast<uint8_t>(b)))), 1)
        << "byte " << b;
  }
  std::setlocale(LC_CTYPE, "C");
}

TEST(Cp437Test, FallbacksArePrintableAscii) {
  for (int b = 0; b < 256; b++) {
    const char a = Cp437Ascii(static_cast<uint8_t>(b));
    EXPECT_TRUE(a >= 0x20 && a < 0x7F) << "byte " << b;
  }
  EXPECT_EQ(Cp437Ascii(0xC4), '-');
  EXPECT_EQ(Cp437Ascii(0xCD), '=');
  EXPECT_EQ(Cp437Ascii(0xBA), '|');
  EXPECT_EQ(Cp437LineDrawing(0xC4), 'q');
  EXPECT_EQ(Cp437LineDrawing(0xC9), 'l');
  EXPECT_EQ(Cp437LineDrawing(0xBC), 'j');
  EXPECT_EQ(Cp437LineDrawing('A'), 0);
}

// The ASCII stand-in of every byte, as the glyph looks: control glyphs,
// then the printable ASCII as is, then the accented letters, the box
// drawing and the Greek and mathematical signs.
TEST(Cp437Test, FallbackTableByteByByte) {
  std::string expected;
  expected += " oo****o#o#mf!!*";  // 00..0F: (NUL) smileys, suits, bullets, notes, sun
  expected += "><|!PS_|^v><L-^v";  // 10..1F: triangles, arrows, pilcrow, section, ...
  for (int b = 0x20; b < 0x7F; b++) expected += static_cast<char>(b);
  expected += "^";                 // 7F: house
  expected += "CueaaaaceeeiiiAA";  // 80..8F: C cedilla ... A ring
  expected += "EaAooouuyOUcLYPf";  // 90..9F: E acute ... peseta, florin
  expected += "aiounNao?--%%!<>";  // A0..AF: a acute ... halves, quarters, guillemets
  expected += "###|++++++|+++++";  // B0..BF: shades, box pieces
  expected += "++++-++++++++=++";  // C0..CF
  expected += "+++++++++++#_||-";  // D0..DF: ... full, lower, left, right, upper blocks
  expected += "aBGpSsutFOOdefen";  // E0..EF: alpha, sharp s, Gamma, pi, Sigma, ... epsilon, cap
  expected += "=+><||/~o..vn2# ";  // F0..FF: identical, plus-minus, >=, <=, integrals, ...
  ASSERT_EQ(expected.size(), 256u);
  for (int b = 0; b < 256; b++) {
    EXPECT_EQ(Cp437Ascii(static_cast<uint8_t>(b)), expected[static_cast<size_t>(b)])
        << "byte " << b;
  }
}

}  // namespace
}  // namespace dm
