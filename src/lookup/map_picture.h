// The picture of one area code: 799 prefixes on one screen, one row per
// hundred. Pure: the ink of every prefix in, rows of cells or plain lines out.
// The colour form packs two prefixes in a cell (left-half block, foreground
// the even prefix, background the odd one); the plain form gives each prefix
// a character on two lines per hundred.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/reference_tables.h"
#include "screen/colour_cell.h"

namespace dm {

constexpr int kMapFirstPrefix = 201;
constexpr int kMapPrefixes = 799;  // 201..999

// What a prefix is drawn in. kDefault is the terminal's own colour (labels,
// the blank prefix 200); kDim an unassigned prefix, or another city's.
enum class MapInk : uint8_t { kDefault, kDim, kLocal, kZone2, kToll, kLd, kOwn };

struct MapLegendEntry {
  MapInk ink;
  std::string label;  // CP437
};

struct MapPicture {
  std::string title;                        // CP437
  std::array<MapInk, kMapPrefixes> inks{};  // inks[p - 201] for prefix p
  std::vector<MapLegendEntry> legend;       // in the order shown
};

// One character cell of the colour form: a CP437 glyph and its two inks.
struct MapCell {
  uint8_t glyph = ' ';
  MapInk fg = MapInk::kDefault;
  MapInk bg = MapInk::kDefault;
};
using MapRow = std::vector<MapCell>;

// The picture of an area code from the call class of each prefix's city
// (kNone: not assigned), titled "AREA CODE " and areaText.
MapPicture AreaMapPicture(const std::string& areaText,
                          const std::array<CallClass, kMapPrefixes>& classes);
// The picture of a city's area code: its own prefixes marked, the others dim.
MapPicture CityMapPicture(const std::string& title, const std::string& cityName,
                          const std::array<bool, kMapPrefixes>& own);

// The ink of prefix p (201..999) in the picture.
MapInk InkOf(const MapPicture& picture, int prefix);
// How many of the 799 prefixes are drawn in ink.
int CountInk(const MapPicture& picture, MapInk ink);
// The character of ink in the plain form: L 2 T D for the classes, . dim, * own.
char PlainMark(MapInk ink);

// The colour form: title, ruler, rows 2xx..9xx, an empty row, the legend.
std::vector<MapRow> ColourMapRows(const MapPicture& picture);
// One row as cells in PC colours. kOwn is drawn in PC colour highlightColor
// (taken modulo 16; dark grey, the dim ink's, becomes yellow).
ColourLine ColourCellsOf(const MapRow& row, int highlightColor);
// The plain form (CP437): title, ruler, two lines per hundred, an empty
// line, the legend.
std::vector<std::string> PlainMapLines(const MapPicture& picture);

}  // namespace dm
