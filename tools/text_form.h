// The text form of the data files: cities.csv (number,name), prefixes.csv
// (area,prefix,city) and settings.csv (highlight,foreground,background,lines).
// A city listed with an empty name is a blank record; the city file ends
// with the highest number listed; names are UTF-8 text, each character the
// code-page byte whose glyph it is (U+2400 for NUL, whose glyph is a space).
// Dumping and building again gives the same bytes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "data_files.h"

namespace dm::tool {

inline constexpr const char* kCitiesCsv = "cities.csv";
inline constexpr const char* kPrefixesCsv = "prefixes.csv";
inline constexpr const char* kSettingsCsv = "settings.csv";

// Builds both images from the three files of csvDir. False on any bad input,
// with every problem in errors as "FILE:LINE: what is wrong"; a prefix of a
// listed blank city is built and told in `notes` when given.
bool BuildFromText(const std::string& csvDir, DataImages& images, std::vector<std::string>& errors,
                   std::vector<std::string>* notes = nullptr);

// The three files, as (name, text), that build the images again to the same
// bytes, which is made sure of by building them. Every name has a text form
// (each byte its glyph, NUL as U+2400, a name with a comma quoted). False,
// with a message each, for what the text cannot carry: wrong sizes, a prefix
// of a city past the city file's end, a byte that belongs to no prefix but
// is not 0, a setting out of its range.
bool DumpToText(const DataImages& images, std::vector<std::pair<std::string, std::string>>& files,
                std::vector<std::string>& errors);

}  // namespace dm::tool
