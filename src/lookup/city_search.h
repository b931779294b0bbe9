// The city search of the command line: the cities of the city file whose
// name holds a text, each with its number, area code and call class.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/reference_tables.h"

namespace dm {

struct CityEntry {
  int16_t number = 0;    // the record number, 1..199
  std::string name;      // trimmed and upper-cased, as the screens show it
  std::string areaCode;  // "818" ... "310"
  CallClass callClass = CallClass::kNone;
};

// The named records of the city file in file order whose name holds `text`
// (a-z taken as A-Z, "_" as a space; an empty text holds every name). False
// with the reason when the city file cannot be read.
bool SearchCities(const std::string& text, std::vector<CityEntry>& found, std::string& failure);

}  // namespace dm
