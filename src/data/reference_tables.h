// Knowledge built into the program: the seven area codes in their fixed
// order, the area code of each city number, and the rating of a call from
// the home exchange. Pure functions; no file, no output.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dm {

// The user's own exchange. It rates as local; it never changes.
inline constexpr std::string_view homeExchange = "VAN NUYS";

// 1 -> "818" ... 7 -> "310"; anything else "".
std::string AreaCodeText(int16_t index);
// 818 -> 1 ... 310 -> 7; anything else 0.
int16_t AreaCodeIndex(int16_t areaCode);
// The area code (not the index) a city number belongs to; 0 for 0 and below.
int16_t CityAreaCode(int16_t cityNumber);
// How a call from the home exchange to a city is rated.
enum class CallClass { kNone, kLocal, kZone2, kToll, kLongDistance };

// The rating of a call to cityName (a-z taken as A-Z, trailing spaces
// ignored): a city of the rating table its class, the home exchange local,
// any other name long distance, a blank name kNone.
CallClass CallClassOf(const std::string& cityName);
// " (LOCAL)", " (ZONE2)", " (TOLL)", " (LD)", or "" for kNone.
std::string CallClassText(CallClass callClass);
// CallClassText(CallClassOf(cityName)).
std::string CallClassText(const std::string& cityName);

}  // namespace dm
