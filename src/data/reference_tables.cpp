// The area-code table, the city-number ranges and the rating table of the
// home exchange.
#include "data/reference_tables.h"

#include <array>
#include <string_view>

#include "data/city_file.h"
#include "data/data_state.h"

namespace dm {

namespace {

// The position in this array plus one is the area index, and both AreaCodeText and AreaCodeIndex
// work from it, so moving an entry renumbers the index in both directions. AnswerNumber walks the
// indexes 1 to 7 and relies on this size.
constexpr std::array<int16_t, 7> kAreaCodes = {818, 213, 714, 619, 805, 602, 310};

// The last city number of each range and the area code of the range.
struct CityRange {
  // Inclusive. A range starts one past the row before it, so {33, 310} covers 27 to 33, and the
  // rows must stay in ascending order.
  int16_t last;
  int16_t areaCode;
};
// clang-format off: a table laid out by hand
constexpr std::array<CityRange, 13> kCityRanges = {{
    {26, 818},
    {33, 310},
    {34, 213},
    {37, 310},
    {51, 213},
    {64, 310},
    {65, 213},
    {66, 310},
    {124, 714},
    {166, 619},
    {191, 805},
    {198, 602},
    {199, 805},
}};
// clang-format on

struct Rating {
  // Compared byte for byte with the key, so a name must be written in upper case without trailing
  // spaces to be found.
  std::string_view name;
  CallClass callClass;
};
constexpr CallClass kL = CallClass::kLocal;
constexpr CallClass kZ = CallClass::kZone2;
constexpr CallClass kT = CallClass::kToll;
// The home exchange has no row here; CallClassOf rates it after the search. No name occurs twice,
// so the order of the rows doesn't affect the result.
constexpr std::array<Rating, 54> kRatings = {{
    {"AGOURA", kT},         {"ALHAMBRA", kT},       {"ARCADIA", kT},
    {"BEVERLY HILLS", kL},  {"BURBANK", kL},        {"CANOGA PARK", kL},
    {"CONEJO", kT},         {"CULVER CITY", kL},    {"DOWNEY", kT},
    {"EL MONTE", kT},       {"EL SEGUNDO", kZ},     {"GLENDALE", kL},
    {"GRANADA HILLS", kL},  {"INGLEWOOD", kZ},      {"LA CANADA", kZ},
    {"LA CRESCENTA", kZ},   {"LOS ANGELES 1", kZ},  {"LOS ANGELES 2", kL},
    {"LOS ANGELES 3", kZ},  {"LOS ANGELES 4", kZ},  {"LOS ANGELES 5", kT},
    {"LOS ANGELES 6", kT},  {"LOS ANGELES 7", kZ},  {"LOS ANGELES 8", kZ},
    {"LOS ANGELES 9", kZ},  {"LOS ANGELES 10", kZ}, {"LOS ANGELES 11", kL},
    {"LOS ANGELES 12", kZ}, {"LOS ANGELES 13", kL}, {"LOS ANGELES 14", kL},
    {"MALIBU", kZ},         {"MAR VISTA", kL},      {"MONROVIA", kT},
    {"MONTEBELLO", kT},     {"MOORPARK", kT},       {"NEWBURY PARK", kT},
    {"NEWHALL", kT},        {"CASTAIC", kT},        {"NORTH HOLLYWOOD", kL},
    {"NORTHRIDGE", kL},     {"PACOIMA", kL},        {"PASADENA", kT},
    {"PICO RIVERA", kT},    {"RESEDA", kL},         {"SAN FERNANDO", kL},
    {"SANTA MONICA", kL},   {"SAUGUS CANYON", kT},  {"SEPULVEDA", kL},
    {"SIERRA MADRE", kT},   {"SIMI VALLEY", kT},    {"SUNLAND-TUJUNGA", kL},
    {"SUN VALLEY", kL},     {"THOUSAND OAKS", kT},  {"WEST LOS ANGELES", kL},
}};

}  // namespace

std::string AreaCodeText(int16_t index) {
  // Checked before the subtraction, so that 0 or a negative index never becomes a huge size_t.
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
  // Without this test, zero and negative numbers would satisfy the first row and come out as 818.
  if (cityNumber <= 0) return 0;
  for (const CityRange& r : kCityRanges) {
    // The first row whose end is not below the number wins: 35 passes over 26, 33 and 34, stops at
    // 37 and gives 310.
    if (cityNumber <= r.last) return r.areaCode;
  }
  // Numbers from 200 up lie past the last row and share the code of 192 to 198.
  return 602;
}

CallClass CallClassOf(const std::string& cityName) {
  // The key: a-z upper-cased, trailing spaces dropped, leading spaces kept.
  const std::string key = CityName(cityName);

  for (const Rating& r : kRatings) {
    if (key == r.name) return r.callClass;
  }
  if (key == homeExchange) return CallClass::kLocal;
  // A name of spaces alone is trimmed to an empty key and gets no rating, while an unlisted name
  // counts as long distance.
  return key.empty() ? CallClass::kNone : CallClass::kLongDistance;
}

std::string CallClassText(CallClass callClass) {
  // With no default label, a compiler that warns about unhandled enumerators can point here when a
  // class is added.
  switch (callClass) {
    case CallClass::kLocal:
      return " (LOCAL)";
    case CallClass::kZone2:
      return " (ZONE2)";
    case CallClass::kToll:
      return " (TOLL)";
    case CallClass::kLongDistance:
      return " (LD)";
    case CallClass::kNone:
      break;
  }
  return "";
}

std::string CallClassText(const std::string& cityName) {
  return CallClassText(CallClassOf(cityName));
}

}  // namespace dm
