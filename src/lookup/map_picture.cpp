// The two forms of the area-code picture, laid out from the ink of each prefix.
#include "lookup/map_picture.h"

#include <algorithm>

namespace dm {
namespace {

constexpr uint8_t kLeftHalf = 0xDD;   // the left-half block
constexpr uint8_t kRightHalf = 0xDE;  // the right-half block
constexpr int kLabelWidth = 4;        // "2xx "
constexpr int kColourColumns = 50;    // two prefixes a cell
constexpr int kPlainColumns = 50;     // one prefix a character, two lines a hundred

// The PC colour of each ink; -1 the terminal's default. Normal, not bright,
// colours for the classes: they stay visible on black and on white.
int PcColorOf(MapInk ink, int highlightColor) {
  switch (ink) {
    case MapInk::kDefault:
      return -1;
    case MapInk::kDim:
      return 8;  // dark grey: between black and white themes, plainly "less"
    case MapInk::kLocal:
      return 2;  // green
    case MapInk::kZone2:
      return 3;  // cyan
    case MapInk::kToll:
      return 6;  // brown (yellow on most palettes)
    case MapInk::kLd:
      return 5;  // magenta: unlike red, told apart from green without red-green sight
    case MapInk::kOwn: {
      const int pc = ((highlightColor % 16) + 16) % 16;
      // A dark grey highlight would vanish among the dim prefixes: yellow then.
      return pc == 8 ? 14 : pc;
    }
  }
  return -1;
}

MapRow TextRow(const std::string& text) {
  MapRow row;
  for (char c : text) row.push_back({static_cast<uint8_t>(c), MapInk::kDefault, MapInk::kDefault});
  return row;
}

void Append(MapRow& row, const MapRow& more) { row.insert(row.end(), more.begin(), more.end()); }

std::string HundredLabel(int hundred) { return std::to_string(hundred) + "xx "; }

// The counts of the legend: "LABEL 123" for each entry, in order.
std::string LegendText(const MapPicture& picture, const MapLegendEntry& entry) {
  return entry.label + " " + std::to_string(CountInk(picture, entry.ink));
}

MapInk InkOfClass(CallClass callClass) {
  switch (callClass) {
    case CallClass::kNone:
      return MapInk::kDim;
    case CallClass::kLocal:
      return MapInk::kLocal;
    case CallClass::kZone2:
      return MapInk::kZone2;
    case CallClass::kToll:
      return MapInk::kToll;
    case CallClass::kLongDistance:
      return MapInk::kLd;
  }
  return MapInk::kDim;
}

}  // namespace

MapPicture AreaMapPicture(const std::string& areaText,
                          const std::array<CallClass, kMapPrefixes>& classes) {
  MapPicture picture;
  picture.title = "AREA CODE " + areaText;
  for (int i = 0; i < kMapPrefixes; i++) picture.inks[i] = InkOfClass(classes[i]);
  picture.legend = {{MapInk::kLocal, "LOCAL"},
                    {MapInk::kZone2, "ZONE2"},
                    {MapInk::kToll, "TOLL"},
                    {MapInk::kLd, "LD"},
                    {MapInk::kDim, "NOT ASSIGNED"}};
  return picture;
}

MapPicture CityMapPicture(const std::string& title, const std::string& cityName,
                          const std::array<bool, kMapPrefixes>& own) {
  MapPicture picture;
  picture.title = title;
  for (int i = 0; i < kMapPrefixes; i++) picture.inks[i] = own[i] ? MapInk::kOwn : MapInk::kDim;
  picture.legend = {{MapInk::kOwn, cityName}, {MapInk::kDim, "OTHER PREFIXES"}};
  return picture;
}

MapInk InkOf(const MapPicture& picture, int prefix) {
  if (prefix < kMapFirstPrefix || prefix >= kMapFirstPrefix + kMapPrefixes) return MapInk::kDefault;
  return picture.inks[prefix - kMapFirstPrefix];
}

int CountInk(const MapPicture& picture, MapInk ink) {
  return static_cast<int>(std::count(picture.inks.begin(), picture.inks.end(), ink));
}

char PlainMark(MapInk ink) {
  switch (ink) {
    case MapInk::kDefault:
      return ' ';
    case MapInk::kDim:
      return '.';
    case MapInk::kLocal:
      return 'L';
    case MapInk::kZone2:
      return '2';
    case MapInk::kToll:
      return 'T';
    case MapInk::kLd:
      return 'D';
    case MapInk::kOwn:
      return '*';
  }
  return ' ';
}

std::vector<MapRow> ColourMapRows(const MapPicture& picture) {
  std::vector<MapRow> rows;
  rows.push_back(TextRow(picture.title));

  // A ruler mark over every tenth prefix: five cells apart.
  std::string ruler(kLabelWidth, ' ');
  for (int tens = 0; tens < 10; tens++)
    ruler += (tens == 0 ? "00" : std::to_string(tens * 10)) + "   ";
  rows.push_back(TextRow(ruler.substr(0, ruler.find_last_not_of(' ') + 1)));

  for (int hundred = 2; hundred <= 9; hundred++) {
    MapRow row = TextRow(HundredLabel(hundred));
    for (int cell = 0; cell < kColourColumns; cell++) {
      const int even = hundred * 100 + 2 * cell;
      const MapInk left = InkOf(picture, even);
      const MapInk right = InkOf(picture, even + 1);
      // Prefix 200 is no prefix: its half stays in the terminal's own
      // background, which only the right-half block over it can leave bare.
      if (left == MapInk::kDefault) {
        row.push_back({kRightHalf, right, MapInk::kDefault});
      } else {
        row.push_back({kLeftHalf, left, right});
      }
    }
    rows.push_back(row);
  }

  rows.push_back({});
  MapRow legend;
  for (const MapLegendEntry& entry : picture.legend) {
    if (!legend.empty()) Append(legend, TextRow("   "));
    legend.push_back({' ', entry.ink, entry.ink});
    legend.push_back({' ', entry.ink, entry.ink});
    Append(legend, TextRow(" " + LegendText(picture, entry)));
  }
  rows.push_back(legend);
  return rows;
}

ColourLine ColourCellsOf(const MapRow& row, int highlightColor) {
  ColourLine line;
  line.reserve(row.size());
  for (const MapCell& cell : row) {
    line.push_back({cell.glyph, static_cast<int8_t>(PcColorOf(cell.fg, highlightColor)),
                    static_cast<int8_t>(PcColorOf(cell.bg, highlightColor))});
  }
  return line;
}

std::vector<std::string> PlainMapLines(const MapPicture& picture) {
  std::vector<std::string> lines;
  lines.push_back(picture.title);
  // Every tenth prefix of the first line of a hundred, and of the second.
  std::string ruler(kLabelWidth, ' ');
  for (int tens = 0; tens < 5; tens++) {
    ruler += (tens == 0 ? "00" : std::to_string(tens * 10)) + "/" + std::to_string(tens * 10 + 50);
    if (tens < 4) ruler += "     ";
  }
  lines.push_back(ruler);

  for (int hundred = 2; hundred <= 9; hundred++) {
    for (int half = 0; half < 2; half++) {
      std::string line = half == 0 ? HundredLabel(hundred) : std::string(kLabelWidth, ' ');
      for (int i = 0; i < kPlainColumns; i++) {
        line += PlainMark(InkOf(picture, hundred * 100 + half * 50 + i));
      }
      lines.push_back(line);
    }
  }

  lines.emplace_back();
  std::string legend;
  for (const MapLegendEntry& entry : picture.legend) {
    if (!legend.empty()) legend += "   ";
    legend += std::string(1, PlainMark(entry.ink)) + " " + LegendText(picture, entry);
  }
  lines.push_back(legend);
  return lines;
}

}  // namespace dm
