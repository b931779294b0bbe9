// The one reader of "the city of prefix p in area index a": the prefix file's
// byte, then that city's record. The number lookup, the area-code listing,
// the city-prefix listing and the prefix editor all read through it; the
// dial plan, which needs every prefix at once, through its table of both
// files read whole.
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

// Both files read whole, one read each, and every prefix's city taken from
// their bytes as ReadPrefixCity takes it from the files: for a report of all
// seven area codes, which would otherwise make two reads a prefix.
class PrefixCityTable {
 public:
  // Reads the seven area codes' blocks of the prefix file and the records of
  // cities 1..255 (the most a byte names). What a file does not hold reads
  // as ReadPrefixCity reads it: byte 0, blank records. Returns 0, or the
  // error code of the read that failed, with cityFile telling which file.
  int16_t Read(int16_t prefixHandle, int16_t cityHandle, bool& cityFile);
  // The city of prefix (201..999) in area index (1..7).
  PrefixCity City(int areaIndex, int prefix) const;
  // The number of the first record 1..199 named query, as FindCityNumber
  // finds it, or kNoCity.
  int16_t FindCity(const std::string& query) const;

 private:
  std::string Field(int cityNumber) const;

  std::string prefixes_;  // the bytes from PrefixPosition(1, 201) on
  std::string cities_;    // records 1..255
};

}  // namespace dm
