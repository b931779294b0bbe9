// A prefix's city: the prefix file's byte, then that city's record.
#include "data/prefix_city.h"

#include "data/file_routines.h"
#include "data/prefix_file.h"

namespace dm {

int ReadPrefixByte(int16_t prefixHandle, int areaIndex, int prefix) {
  // DosRead leaves an untransferred byte as it was, so a failed read still returns this zero and
  // neither count nor error needs a check.
  std::string cityByte(1, '\0');
  int16_t count = 0;
  int16_t error = 0;
  DosSeek(prefixHandle, PrefixPosition(areaIndex, prefix));
  DosRead(prefixHandle, cityByte, count, error);
  // Without the cast, byte 250 would come out as -6 where char is signed.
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

}  // namespace dm
