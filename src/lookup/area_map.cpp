// Reads the data behind a picture: the city of every prefix of one
// area-code block, and for a city map its number and area code first.
#include "lookup/area_map.h"

#include <array>
#include <cstdint>

#include "data/city_file.h"
#include "data/file_routines.h"
#include "data/prefix_file.h"
#include "data/reference_tables.h"
#include "lookup/classify.h"
#include "lookup/report_errors.h"

namespace dm {
namespace {

constexpr const char* kNotAnAreaCode = "Not a valid area code!";
constexpr const char* kUnknownCity = "City not supported by DIALMAP";

// The city number of prefix p in the block of area index a.
int CityNumberOf(int16_t prefixHandle, int16_t area, int16_t prefix) {
  // Code 0, not a space: a byte past the end of a short file reads as unassigned.
  std::string cityByte(1, '\0');
  int16_t count = 0;
  int16_t error = 0;
  DosSeek(prefixHandle, PrefixPosition(area, prefix));
  DosRead(prefixHandle, cityByte, count, error);
  return static_cast<unsigned char>(cityByte[0]);
}

bool AreaMap(const std::string& word, MapPicture& picture, MapFailure& failure) {
  const int16_t area = AreaCodeIndex(TextToInt(word));
  int16_t prefixHandle = 0;
  int16_t cityHandle = 0;
  int16_t error = 0;
  DosOpen(kPrefixFileName, kAccessRead, kShareDenyWrite, prefixHandle, error);
  if (error != 0) {
    failure = {word, OpenFailureText("DIALMAP.DAT", error)};
    return false;
  }
  DosOpen(kCityFileName, kAccessRead, kShareDenyWrite, cityHandle, error);
  if (error != 0) {
    DosClose(prefixHandle);
    failure = {word, OpenFailureText("DMCITY.DAT", error)};
    return false;
  }
  std::array<CallClass, kMapPrefixes> classes{};
  for (int i = 0; i < kMapPrefixes; i++) {
    const int16_t prefix = static_cast<int16_t>(kMapFirstPrefix + i);
    const int city = CityNumberOf(prefixHandle, area, prefix);
    classes[i] = CallClassOf(ReadCityField(cityHandle, city, CitySeek::kByPosition));
  }
  DosClose(cityHandle);
  DosClose(prefixHandle);
  picture = AreaMapPicture(word, classes);
  return true;
}

std::string StrippedOfOuterSpaces(const std::string& text) {
  const size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

bool CityMap(const std::string& word, MapPicture& picture, MapFailure& failure) {
  const std::string cityText = StrippedOfOuterSpaces(word);
  const std::string shown = UpperAZ(cityText);
  int16_t handle = 0;
  int16_t error = 0;
  DosOpen(kCityFileName, kAccessRead, kShareDenyWrite, handle, error);
  if (error != 0) {
    failure = {shown, OpenFailureText("DMCITY.DAT", error)};
    return false;
  }
  const int16_t city =
      cityText.empty() ? kNoCity : FindCityNumber(handle, cityText, CitySeek::kByPosition);
  DosClose(handle);
  if (city == kNoCity) {
    failure = {shown, kUnknownCity};
    return false;
  }

  DosOpen(kPrefixFileName, kAccessRead, kShareDenyWrite, handle, error);
  if (error != 0) {
    failure = {shown, OpenFailureText("DIALMAP.DAT", error)};
    return false;
  }
  const int16_t areaCode = CityAreaCode(city);
  const int16_t area = AreaCodeIndex(areaCode);
  std::array<bool, kMapPrefixes> own{};
  for (int i = 0; i < kMapPrefixes; i++) {
    own[i] = CityNumberOf(handle, area, static_cast<int16_t>(kMapFirstPrefix + i)) == city;
  }
  DosClose(handle);
  // The city listing's title: name, area code and the call class.
  const std::string title =
      shown + " (" + IntToText(areaCode).substr(1) + " area code)" + CallClassText(cityText);
  picture = CityMapPicture(title, shown, own);
  return true;
}

}  // namespace

bool MapOfWord(const std::string& word, MapPicture& picture, MapFailure& failure) {
  const int16_t kind = TextToInt(ClassifyQuery(word));
  if (kind == 5) return AreaMap(word, picture, failure);
  if (kind == 6) return CityMap(word, picture, failure);
  failure = {word, kNotAnAreaCode};
  return false;
}

}  // namespace dm
