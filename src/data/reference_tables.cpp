// The area-code table, the city-number ranges and the rating table of the
// home exchange.
#include "data/reference_tables.h"

#include <array>
#include <string_view>

namespace dm {

std::string homeExchange;

namespace {

constexpr std::array<int16_t, 7> kAreaCodes = {818, 213, 714, 619, 805, 602, 310};

// The last city number of each range and the area code of the range.
struct CityRange {
  int16_t last;
  int16_t areaCode;
};
constexpr std::array<CityRange, 13> kCityRanges = {{
    {26, 818}, {33, 310}, {34, 213}, {37, 310}, {51, 213}, {64, 310}, {65, 213},
    {66, 310}, {124, 714}, {166, 619}, {191, 805}, {198, 602}, {199, 805},
}};

struct Rating {
  std::string_view name;
  int callClass;
};
constexpr std::array<Rating, 54> kRatings = {{
    {"AGOURA", 3},           {"ALHAMBRA", 3},        {"ARCADIA", 3},
    {"BEVERLY HILLS", 1},    {"BURBANK", 1},         {"CANOGA PARK", 1},
    {"CONEJO", 3},           {"CULVER CITY", 1},     {"DOWNEY", 3},
    {"EL MONTE", 3},         {"EL SEGUNDO", 2},      {"GLENDALE", 1},
    {"GRANADA HILLS", 1},    {"INGLEWOOD", 2},       {"LA CANADA", 2},
    {"LA CRESCENTA", 2},     {"LOS ANGELES 1", 2},   {"LOS ANGELES 2", 1},
    {"LOS ANGELES 3", 2},    {"LOS ANGELES 4", 2},   {"LOS ANGELES 5", 3},
    {"LOS ANGELES 6", 3},    {"LOS ANGELES 7", 2},   {"LOS ANGELES 8", 2},
    {"LOS ANGELES 9", 2},    {"LOS ANGELES 10", 2},  {"LOS ANGELES 11", 1},
    {"LOS ANGELES 12", 2},   {"LOS ANGELES 13", 1},  {"LOS ANGELES 14", 1},
    {"MALIBU", 2},           {"MAR VISTA", 1},       {"MONROVIA", 3},
    {"MONTEBELLO", 3},       {"MOORPARK", 3},        {"NEWBURY PARK", 3},
    {"NEWHALL", 3},          {"CASTAIC", 3},         {"NORTH HOLLYWOOD", 1},
    {"NORTHRIDGE", 1},       {"PACOIMA", 1},         {"PASADENA", 3},
    {"PICO RIVERA", 3},      {"RESEDA", 1},          {"SAN FERNANDO", 1},
    {"SANTA MONICA", 1},     {"SAUGUS CANYON", 3},   {"SEPULVEDA", 1},
    {"SIERRA MADRE", 3},     {"SIMI VALLEY", 3},     {"SUNLAND-TUJUNGA", 1},
    {"SUN VALLEY", 1},       {"THOUSAND OAKS", 3},   {"WEST LOS ANGELES", 1},
}};

constexpr std::array<const char*, 4> kSuffixes = {" (LD)", " (LOCAL)", " (ZONE2)", " (TOLL)"};

}  // namespace

std::string AreaCodeText(int16_t index) {
  if (index < 1 || index > static_cast<int16_t>(kAreaCodes.size())) return "";
  return std::to_string(kAreaCodes[static_cast<size_t>(index - 1)]);
}

int16_t AreaCodeIndex(int16_t areaCode) {
  for (size_t i = 0; i < kAreaCodes.size(); i++) {
    if (kAreaCodes[i] == areaCode) return static_cast<int16_t>(i + 1);
  }
  return 0;
}

int16_t CityAreaCode(int16_t cityNumber) {
  if (cityNumber <= 0) return 0;
  for (const CityRange& r : kCityRanges) {
    if (cityNumber <= r.last) return r.areaCode;
  }
  return 602;
}

std::string CallClassText(const std::string& cityName) {
  // The key: a-z upper-cased, trailing spaces dropped, leading spaces kept.
  std::string key = cityName;
  for (char& c : key) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  while (!key.empty() && key.back() == ' ') key.pop_back();

  int callClass = 0;
  bool rated = false;
  for (const Rating& r : kRatings) {
    if (key == r.name) {
      callClass = r.callClass;
      rated = true;
      break;
    }
  }
  if (!rated && key == homeExchange) callClass = 1;
  if (callClass == 0 && key.empty()) return "";
  return kSuffixes[static_cast<size_t>(callClass)];
}

}  // namespace dm
