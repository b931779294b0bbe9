// Readers of the city file: 16-byte records, record n naming city n (1..199).
// Each reader works on a handle its caller opened; the caller closes it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "text/strip.h"       // WithoutTrailingSpaces, with which the fields are read
#include "text/upper_case.h"  // UpperAZ, with which the names are compared

namespace dm {

constexpr int kCityRecordSize = 16;
constexpr int kMaxCities = 199;
constexpr int16_t kNoCity = 200;  // the result of a name search that finds nothing

// How a reader moves to a record: by byte position 16n - 15, or by record number.
enum class CitySeek { kByPosition, kByRecord };

// The 16-byte field of record n, read into 16 spaces (blank when nothing is read).
std::string ReadCityField(int16_t handle, int cityNumber, CitySeek how);
// The field without trailing spaces and with a-z upper-cased ("" = not assigned).
std::string CityName(const std::string& field);
// The number of the first record 1..199 whose name equals the query (stripped of
// outer spaces, a-z upper-cased), or 200.
int16_t FindCityNumber(int16_t handle, const std::string& query, CitySeek how);
// Records 1..199 read one after another from the start, untrimmed.
std::array<std::string, kMaxCities> ReadAllCityFields(int16_t handle);

}  // namespace dm
