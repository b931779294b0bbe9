// The one reader of "the city of prefix p in area index a": the prefix file's
// byte, then that city's record. The number lookup, the area-code listing,
// the city-prefix listing and the prefix editor all read through it.
#pragma once

#include <cstdint>
#include <string>

#include "data/city_file.h"

namespace dm {

struct PrefixCity {
  int cityNumber = 0;  // the prefix file's byte; 0 when it cannot be read
  std::string field;   // the city's 16-byte record, spaces when none is read
  std::string name;    // CityName(field): "" means the prefix is not assigned
  bool assigned() const { return !name.empty(); }
};

// The city number byte of prefix (201..999) in area index (1..7). Code 0,
// not a space, when nothing is read (a file cut short): that reads as
// unassigned instead of naming city 32.
int ReadPrefixByte(int16_t prefixHandle, int areaIndex, int prefix);
// The byte as above, then its record from the city file, reached as `how` says.
PrefixCity ReadPrefixCity(int16_t prefixHandle, int16_t cityHandle, int areaIndex, int prefix,
                          CitySeek how);

}  // namespace dm
