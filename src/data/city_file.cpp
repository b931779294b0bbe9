// The three ways the city file is read: one record by number, a name search
// over records 1..199, and the whole list in file order.
#include "data/city_file.h"

#include "data/file_routines.h"
#include "text/strip.h"

namespace dm {

std::string ReadCityField(int16_t handle, int cityNumber, CitySeek how) {
  if (how == CitySeek::kByPosition) {
    // Wraps like the 32-bit position it stands for: city 0 gives -15, past the end.
    const uint32_t position = static_cast<uint32_t>(cityNumber) * 16u - 15u;
    DosSeek(handle, static_cast<int32_t>(position));
  } else {
    DosSeekRecord(handle, kCityRecordSize, cityNumber);
  }
  std::string field(kCityRecordSize, ' ');
  int16_t bytesRead = 0;
  int16_t errorCode = 0;
  DosRead(handle, field, bytesRead, errorCode);
  return field;
}

std::string CityName(const std::string& field) { return UpperAZ(WithoutTrailingSpaces(field)); }

int16_t FindCityNumber(int16_t handle, const std::string& query, CitySeek how) {
  const std::string wanted = UpperAZ(WithoutOuterSpaces(query));
  for (int n = 1; n <= kMaxCities; n++) {
    if (CityName(ReadCityField(handle, n, how)) == wanted) return static_cast<int16_t>(n);
  }
  return kNoCity;
}

std::array<std::string, kMaxCities> ReadAllCityFields(int16_t handle) {
  std::array<std::string, kMaxCities> fields;
  for (std::string& field : fields) {
    field.assign(kCityRecordSize, ' ');
    int16_t bytesRead = 0;
    int16_t errorCode = 0;
    DosRead(handle, field, bytesRead, errorCode);
  }
  return fields;
}

}  // namespace dm
