// The home exchange found by name in the city file, like a city query.
#include "lookup/home_area.h"

#include "data/city_file.h"
#include "data/reference_tables.h"
#include "lookup/read_files.h"

namespace dm {

std::string HomeAreaCode() {
  const ReadFiles files(ReadFiles::kCityFile);
  if (!files.ok()) return "";
  const int16_t city =
      FindCityNumber(files.city(), std::string(homeExchange), CitySeek::kByPosition);
  if (city == kNoCity) return "";
  return AreaCodeText(AreaCodeIndex(CityAreaCode(city)));
}

}  // namespace dm
