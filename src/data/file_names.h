// The two data files: their names in the current directory, and their titles,
// the upper-case names every message uses for them.
#pragma once

namespace dm {

inline constexpr const char* kPrefixFileName = "dialmap.dat";
inline constexpr const char* kCityFileName = "dmcity.dat";
inline constexpr const char* kPrefixFileTitle = "DIALMAP.DAT";
inline constexpr const char* kCityFileTitle = "DMCITY.DAT";

}  // namespace dm
