// A prefix's city: the prefix file's byte, then that city's record.
#include "data/prefix_city.h"

#include "data/file_errors.h"
#include "data/file_routines.h"
#include "data/prefix_file.h"

namespace dm {

int ReadPrefixByte(int16_t prefixHandle, int areaIndex, int prefix) {
  std::string cityByte(1, '\0');
  int16_t count = 0;
  int16_t error = 0;
  DosSeek(prefixHandle, PrefixPosition(areaIndex, prefix));
  DosRead(prefixHandle, cityByte, count, error);
  return static_cast<unsigned char>(cityByte[0]);
}

PrefixCity ReadPrefixCity(int16_t prefixHandle, int16_t cityHandle, int areaIndex, int prefix,
                          CitySeek how) {
  PrefixCity city;
  city.cityNumber = ReadPrefixByte(prefixHandle, areaIndex, prefix);
  city.field = ReadCityField(cityHandle, city.cityNumber, how);
  city.name = CityName(city.field);
  return city;
}

namespace {

constexpr int kAreas = 7;
constexpr int kBlockSize = 800;
// A prefix byte names city 255 at most.
constexpr int kCitiesNamed = 255;

// Reads into bytes from position (1-based); a file that ends first leaves
// the rest as it was. Returns the error code, 0 for a short read.
int16_t ReadWhole(int16_t handle, int32_t position, std::string& bytes) {
  int16_t count = 0, error = 0;
  DosSeek(handle, position);
  DosRead(handle, bytes, count, error);
  return error == kShortTransfer ? 0 : error;
}

}  // namespace

int16_t PrefixCityTable::Read(int16_t prefixHandle, int16_t cityHandle, bool& cityFile) {
  prefixes_.assign(kAreas * kBlockSize, '\0');
  cities_.assign(kCitiesNamed * kCityRecordSize, ' ');
  cityFile = false;
  if (const int16_t error = ReadWhole(prefixHandle, PrefixPosition(1, 201), prefixes_)) {
    return error;
  }
  cityFile = true;
  if (const int16_t error = ReadWhole(cityHandle, 1, cities_)) return error;
  cityFile = false;
  return 0;
}

std::string PrefixCityTable::Field(int cityNumber) const {
  if (cityNumber < 1 || cityNumber > kCitiesNamed) return std::string(kCityRecordSize, ' ');
  return cities_.substr(static_cast<size_t>(cityNumber - 1) * kCityRecordSize, kCityRecordSize);
}

PrefixCity PrefixCityTable::City(int areaIndex, int prefix) const {
  PrefixCity city;
  const size_t at = static_cast<size_t>(PrefixPosition(areaIndex, prefix) - PrefixPosition(1, 201));
  city.cityNumber = at < prefixes_.size() ? static_cast<unsigned char>(prefixes_[at]) : 0;
  city.field = Field(city.cityNumber);
  city.name = CityName(city.field);
  return city;
}

int16_t PrefixCityTable::FindCity(const std::string& query) const {
  const std::string wanted = UpperAZ(WithoutOuterSpaces(query));
  for (int n = 1; n <= kMaxCities; n++) {
    if (CityName(Field(n)) == wanted) return static_cast<int16_t>(n);
  }
  return kNoCity;
}

}  // namespace dm
