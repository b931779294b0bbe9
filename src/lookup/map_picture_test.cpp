// The picture's two forms from a picture whose inks are known: every prefix at
// its place, the blank prefix 200, ruler and labels, legend counts, and the
// colour sequences.
#include "lookup/map_picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dm {
namespace {

// A picture in which the prefix p has the ink of its last digit's position in
// this cycle, so that neighbours always differ and every ink is used.
MapInk CycleInk(int prefix) {
  // Seven entries, because 7 divides none of the steps the layouts use (2 prefixes a cell, 50 a
  // plain line, 100 a row), so a picture shifted by one of them shows wrong inks. kLocal fills two
  // slots, 1 and 6, which never become neighbours when the cycle wraps round.
  static constexpr MapInk kCycle[] = {MapInk::kDim, MapInk::kLocal, MapInk::kZone2, MapInk::kToll,
                                      MapInk::kLd,  MapInk::kOwn,   MapInk::kLocal};
  // For example 201 % 7 is 5, so 201 is kOwn; 202 gives kLocal and 203 starts the cycle again with
  // kDim.
  return kCycle[prefix % 7];
}

// The legend names each ink of the cycle once, in an order the legend checks below depend on.
// Indices run from 0 for prefix 201 to 798 for 999, which fills the inks array exactly.
MapPicture CyclePicture() {
  MapPicture picture;
  picture.title = "AREA CODE 818";
  for (int p = 201; p <= 999; p++) picture.inks[p - 201] = CycleInk(p);
  picture.legend = {{MapInk::kLocal, "LOCAL"}, {MapInk::kZone2, "ZONE2"},
                    {MapInk::kToll, "TOLL"},   {MapInk::kLd, "LD"},
                    {MapInk::kOwn, "OWN"},     {MapInk::kDim, "NOT ASSIGNED"}};
  return picture;
}

TEST(MapPictureTest, ColourFormHasEveryPrefixAtItsPlace) {
  const MapPicture picture = CyclePicture();
  const std::vector<MapRow> rows = ColourMapRows(picture);
  ASSERT_EQ(rows.size(), 12u);  // title, ruler, eight hundreds, empty, legend
  for (int hundred = 2; hundred <= 9; hundred++) {
    const MapRow& row = rows[hundred];  // 2xx is row 2, ... 9xx row 9
    // Four label cells and 50 cells of two prefixes each.
    ASSERT_EQ(row.size(), 54u);
    for (int col = 0; col < 4; col++) {
      EXPECT_EQ(row[col].glyph, static_cast<uint8_t>((std::to_string(hundred) + "xx ")[col]));
      EXPECT_EQ(row[col].fg, MapInk::kDefault);
      EXPECT_EQ(row[col].bg, MapInk::kDefault);
    }
    for (int cell = 0; cell < 50; cell++) {
      // Prefix 555, for instance, is the odd half of cell 27 in row 5: even is 554, so 554 is
      // checked as the foreground and 555 as the background of row[31].
      const int even = hundred * 100 + 2 * cell;
      const MapCell& c = row[4 + cell];
      if (even == 200) {
        // The right-half block in 201's ink over the default background.
        EXPECT_EQ(c.glyph, 0xDE);
        EXPECT_EQ(c.fg, CycleInk(201));
        EXPECT_EQ(c.bg, MapInk::kDefault);
        // The general checks below can't hold here: CycleInk(200) would give kLd, but the picture
        // has no slot for 200 and InkOf answers kDefault for it.
        continue;
      }
      EXPECT_EQ(c.glyph, 0xDD) << even;
      EXPECT_EQ(c.fg, CycleInk(even)) << even;
      EXPECT_EQ(c.bg, CycleInk(even + 1)) << even + 1;
    }
  }
}

// Keeps the glyphs and drops the inks, so a legend swatch, made of blanks on a coloured
// background, shows up in the text as two plain spaces.
std::string Text(const MapRow& row) {
  std::string text;
  for (const MapCell& c : row) text += static_cast<char>(c.glyph);
  return text;
}

TEST(MapPictureTest, ColourFormTitleRulerAndLegend) {
  const MapPicture picture = CyclePicture();
  const std::vector<MapRow> rows = ColourMapRows(picture);
  EXPECT_EQ(Text(rows[0]), "AREA CODE 818");
  // Each ruler mark stands over the cell of the prefix x0, five cells apart.
  EXPECT_EQ(Text(rows[1]), "    00   10   20   30   40   50   60   70   80   90");
  EXPECT_TRUE(rows[10].empty());

  // 799 prefixes: LOCAL on two residues of 7, the others on one each.
  int local = 0, zone2 = 0, toll = 0, ld = 0, own = 0, dim = 0;
  // Counted here from CycleInk, independently of CountInk, which the legend uses. 799 is 7 * 114 +
  // 1 and both 201 and 999 leave 5, so kOwn gets 115, kLocal 2 * 114 = 228 and the other four 114
  // each.
  for (int p = 201; p <= 999; p++) {
    const MapInk ink = CycleInk(p);
    local += ink == MapInk::kLocal;
    zone2 += ink == MapInk::kZone2;
    toll += ink == MapInk::kToll;
    ld += ink == MapInk::kLd;
    own += ink == MapInk::kOwn;
    dim += ink == MapInk::kDim;
  }
  EXPECT_EQ(local + zone2 + toll + ld + own + dim, 799);
  // Three spaces stand before the first label: two swatch cells and the blank that starts its
  // text. Later labels have six, as a three-space separator comes first.
  const std::string expected = "   LOCAL " + std::to_string(local) + "      ZONE2 " +
                               std::to_string(zone2) + "      TOLL " + std::to_string(toll) +
                               "      LD " + std::to_string(ld) + "      OWN " +
                               std::to_string(own) + "      NOT ASSIGNED " + std::to_string(dim);
  EXPECT_EQ(Text(rows[11]), expected);
  // The swatch before each label is two cells of the entry's ink.
  EXPECT_EQ(rows[11][0].bg, MapInk::kLocal);
  EXPECT_EQ(rows[11][1].bg, MapInk::kLocal);
  // The swatch must end after two cells; the label's leading blank is back on the default
  // background.
  EXPECT_EQ(rows[11][2].bg, MapInk::kDefault);
  EXPECT_EQ(CountInk(picture, MapInk::kLocal), local);
}

TEST(MapPictureTest, PlainFormHasEveryPrefixAtItsPlace) {
  const MapPicture picture = CyclePicture();
  const std::vector<std::string> lines = PlainMapLines(picture);
  ASSERT_EQ(lines.size(), 20u);  // title, ruler, sixteen lines, empty, legend
  EXPECT_EQ(lines[0], "AREA CODE 818");
  EXPECT_EQ(lines[1], "    00/50     10/60     20/70     30/80     40/90");
  for (int hundred = 2; hundred <= 9; hundred++) {
    const std::string& first = lines[2 + 2 * (hundred - 2)];
    const std::string& second = lines[3 + 2 * (hundred - 2)];
    ASSERT_EQ(first.size(), 54u);
    ASSERT_EQ(second.size(), 54u);
    EXPECT_EQ(first.substr(0, 4), std::to_string(hundred) + "xx ");
    EXPECT_EQ(second.substr(0, 4), "    ");
    for (int i = 0; i < 50; i++) {
      const int p = hundred * 100 + i;
      // 200 is blank rather than a dot, since a dot would count it as an unassigned prefix.
      EXPECT_EQ(first[4 + i], p == 200 ? ' ' : PlainMark(CycleInk(p))) << p;
      EXPECT_EQ(second[4 + i], PlainMark(CycleInk(p + 50))) << p + 50;
    }
  }
  EXPECT_EQ(lines[18], "");
  EXPECT_EQ(lines[19].substr(0, 8), "L LOCAL ");
  EXPECT_NE(lines[19].find("   * OWN "), std::string::npos);
  EXPECT_NE(lines[19].find("   . NOT ASSIGNED "), std::string::npos);
}

TEST(MapPictureTest, PlainMarks) {
  const struct {
    MapInk ink;
    char mark;
  } cases[] = {{MapInk::kLocal, 'L'}, {MapInk::kZone2, '2'}, {MapInk::kToll, 'T'},
               {MapInk::kLd, 'D'},    {MapInk::kDim, '.'},   {MapInk::kOwn, '*'}};
  for (const auto& c : cases) EXPECT_EQ(PlainMark(c.ink), c.mark);
}

TEST(MapPictureTest, CellsTakeThePcColourOfTheirInks) {
  // No cell here is kOwn, so the highlight colour passed below has no effect on the result.
  const MapRow row = {{'2', MapInk::kDefault, MapInk::kDefault},
                      {0xDE, MapInk::kLocal, MapInk::kDefault},
                      {0xDD, MapInk::kZone2, MapInk::kToll},
                      {0xDD, MapInk::kLd, MapInk::kDim}};
  const ColourLine line = ColourCellsOf(row, 14);
  ASSERT_EQ(line.size(), 4u);
  const struct {
    uint8_t glyph;
    int fg, bg;
  } expected[] = {{'2', -1, -1}, {0xDE, 2, -1}, {0xDD, 3, 6}, {0xDD, 5, 8}};
  for (size_t i = 0; i < line.size(); i++) {
    EXPECT_EQ(line[i].glyph, expected[i].glyph) << i;
    EXPECT_EQ(line[i].fg, expected[i].fg) << i;
    EXPECT_EQ(line[i].bg, expected[i].bg) << i;
  }
}

TEST(MapPictureTest, OwnPrefixesInTheHighlightColour) {
  const struct {
    int highlight, pc;
  } cases[] = {{1, 1},   {4, 4},   {6, 6},  {14, 14},
               {9, 9},   {15, 15}, {8, 14},  // dark grey is the dim ink: yellow instead
               {30, 14}, {-2, 14}};          // taken modulo 16
  // For -2 the remainder in C++ is -2 itself; adding 16 before the second modulo gives 14. 30
  // gives 14 directly.
  for (const auto& c : cases) {
    const ColourLine line = ColourCellsOf({{' ', MapInk::kOwn, MapInk::kOwn}}, c.highlight);
    EXPECT_EQ(line.at(0).fg, c.pc) << c.highlight;
    EXPECT_EQ(line.at(0).bg, c.pc) << c.highlight;
  }
}

TEST(MapPictureTest, AreaPictureInksAndLegendFromTheCallClasses) {
  std::array<CallClass, kMapPrefixes> classes{};  // all kNone: not assigned
  classes[201 - 201] = CallClass::kLocal;
  classes[202 - 201] = CallClass::kZone2;
  classes[555 - 201] = CallClass::kToll;
  classes[556 - 201] = CallClass::kToll;
  classes[999 - 201] = CallClass::kLongDistance;
  const MapPicture picture = AreaMapPicture("818", classes);
  EXPECT_EQ(picture.title, "AREA CODE 818");
  EXPECT_EQ(InkOf(picture, 201), MapInk::kLocal);
  EXPECT_EQ(InkOf(picture, 202), MapInk::kZone2);
  EXPECT_EQ(InkOf(picture, 203), MapInk::kDim);
  EXPECT_EQ(InkOf(picture, 556), MapInk::kToll);
  EXPECT_EQ(InkOf(picture, 999), MapInk::kLd);
  // Five prefixes were given a class, so 799 - 5 = 794 remain dim. The whole line also fixes the
  // order of the entries and the three spaces between them.
  EXPECT_EQ(PlainMapLines(picture).back(),
            "L LOCAL 1   2 ZONE2 1   T TOLL 2   D LD 1   . NOT ASSIGNED 794");
}

TEST(MapPictureTest, CityPictureMarksItsOwnPrefixes) {
  std::array<bool, kMapPrefixes> own{};
  own[210 - 201] = true;
  own[211 - 201] = true;
  const MapPicture picture = CityMapPicture("BURBANK (818 area code) (LOCAL)", "BURBANK", own);
  const std::vector<std::string> lines = PlainMapLines(picture);
  EXPECT_EQ(lines[0], "BURBANK (818 area code) (LOCAL)");
  // After the label come the blank for 200, nine dots for 201 to 209, the two marks for 210 and
  // 211, and 38 dots for 212 to 249.
  EXPECT_EQ(lines[2], "2xx  .........**" + std::string(38, '.'));
  EXPECT_EQ(lines.back(), "* BURBANK 2   . OTHER PREFIXES 797");
  // Row 2 is 2xx; past the four label cells, 210 is the even half of cell (210 - 200) / 2 = 5,
  // hence the foreground.
  EXPECT_EQ(ColourMapRows(picture)[2][4 + 5].fg, MapInk::kOwn);
}

}  // namespace
}  // namespace dm
