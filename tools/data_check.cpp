// Checking the two data files against their formats and numbering rules.
#include "data_check.h"

#include <cstdio>
#include <map>

#include "data/city_file.h"
#include "data/prefix_file.h"
#include "data/reference_tables.h"

namespace dm::tool {

// The header's extern declaration gives this external linkage; without it a namespace-scope const
// would be local to this file. SettingProblem uses its `which` as the index for the three colours
// and words the screen lines itself.
const char* const kSettingNames[4] = {"highlight colour", "foreground colour", "background colour",
                                      "screen lines"};

// Only the length is judged, so an empty name passes. The message spells out 16 and must change
// together with kCityRecordSize.
std::string CityNameProblem(const std::string& name) {
  if (name.size() > static_cast<size_t>(kCityRecordSize)) {
    return "the name is " + std::to_string(name.size()) + " bytes, at most 16 fit a record";
  }
  return "";
}

// The first reason found wins: a name with both a leading space and a NUL is told only of the
// space.
std::string CityNameNote(const std::string& name) {
  if (!name.empty() && name[0] == ' ') return "the name begins with a space, so no search finds it";
  // NUL shows as a space, but a query never holds it.
  if (name.find('\0') != std::string::npos) {
    return "the name holds a NUL byte, shown as a space, so no search finds it";
  }
  return "";
}

// Any `which` of 3 or more is judged as screen lines. For example, (1, 16) gives "foreground
// colour 16 is not a colour 0..15".
std::string SettingProblem(int which, int value) {
  if (which < 3) {
    if (value >= 0 && value <= 15) return "";
    return std::string(kSettingNames[which]) + " " + std::to_string(value) +
           " is not a colour 0..15";
  }
  if (value == 25 || value == 43 || value == 50) return "";
  return "screen lines " + std::to_string(value) + " is not 25, 43 or 50";
}

std::string BlankRecordNote(const std::string& where, int city) {
  return where + "city " + std::to_string(city) +
         " has a blank record, so the prefix reads as not assigned";
}

std::string OtherAreaNote(const std::string& where, int city, const std::string& name,
                          int areaCode) {
  return where + "city " + std::to_string(city) + " (" + name + ") is numbered for area code " +
         std::to_string(CityAreaCode(static_cast<int16_t>(city))) + ", not " +
         std::to_string(areaCode) + "; the prefix reads as " + name;
}

// Gathers every finding instead of stopping at the first. A wrong file size is reported but the
// later passes still run, so each of them has to check its offsets against the real size. Notes
// never make the result non-empty.
std::vector<std::string> CheckImages(const DataImages& images, std::vector<std::string>* notes,
                                     size_t* assigned) {
  std::vector<std::string> problems;
  if (assigned != nullptr) *assigned = 0;
  const std::string p = std::string(kPrefixFileName) + ": ";
  const std::string c = std::string(kCityFileName) + ": ";
  const std::string& table = images.prefixFile;
  const std::string& cities = images.cityFile;

  if (table.size() != static_cast<size_t>(kPrefixFileSize)) {
    problems.push_back(p + std::to_string(table.size()) + " bytes, the prefix file must be 5604");
  }
  const size_t maxBytes = static_cast<size_t>(kMaxCities * kCityRecordSize);
  if (cities.size() % kCityRecordSize != 0) {
    problems.push_back(c + std::to_string(cities.size()) +
                       " bytes, not a whole number of 16-byte records");
  }
  // Separate from the test above: 3200 bytes are 200 whole records and fail only here, while 3201
  // bytes fail both.
  if (cities.size() > maxBytes) {
    problems.push_back(c + std::to_string(cities.size()) + " bytes, more than 199 records (3184)");
  }

  // The names, as every reader of the program sees them.
  const int records = static_cast<int>((cities.size() + kCityRecordSize - 1) / kCityRecordSize);
  // n is 1-based and must lie in 1..records, as substr throws for a start past the end. The count
  // is rounded up, so a file of 40 bytes has 3 records, the last being 8 bytes padded with spaces.
  auto field = [&](int n) {
    std::string f = cities.substr(static_cast<size_t>((n - 1) * kCityRecordSize), kCityRecordSize);
    f.resize(kCityRecordSize, ' ');
    return f;
  };
  std::map<std::string, int> firstWithName;
  for (int n = 1; n <= records && n <= kMaxCities; n++) {
    // Kept apart from the CityName result below, because CityNameNote has to look at the stored
    // bytes themselves to find a NUL.
    const std::string stored = WithoutTrailingSpaces(field(n));
    const std::string where = c + "record " + std::to_string(n) + ": ";
    // What no search can find is sound, as dialmap reads it, but worth telling.
    if (std::string note = CityNameNote(stored); !note.empty() && notes != nullptr) {
      notes->push_back(where + note);
    }
    const std::string name = CityName(stored);
    if (name.empty()) continue;
    // emplace leaves an existing entry alone, so with one name in records 2, 5 and 9 the notes for
    // 5 and 9 both refer to record 2.
    auto [it, fresh] = firstWithName.emplace(name, n);
    if (!fresh && notes != nullptr) {
      notes->push_back(where + name + " is also record " + std::to_string(it->second) +
                       ", so a search never finds this one");
    }
  }

  for (int16_t area = 1; area <= 7; area++) {
    const std::string code = AreaCodeText(area);
    for (int prefix = 201; prefix <= 999; prefix++) {
      const size_t offset = static_cast<size_t>(PrefixPosition(area, prefix) - 1);
      // Ends the scan of this area only; the spare byte and the settings have their own bounds
      // tests.
      if (offset >= table.size()) break;
      // Where char is signed, a stored 199 would read as -57 without the cast.
      const int city = static_cast<unsigned char>(table[offset]);
      if (city == 0) continue;
      const std::string at = p + code + "-" + std::to_string(prefix) + " (position " +
                             std::to_string(offset + 1) + "): ";
      const std::string where = at + "city " + std::to_string(city);
      // The order matters: field() may be called only once the city is known to be within the
      // records. The limit of 199 comes first, so city 200 is a problem even when an oversized
      // file has a record for it.
      if (city > kMaxCities) {
        problems.push_back(where + " is above 199, no record can hold it");
      } else if (city > records) {
        problems.push_back(where + " lies past the end of " + kCityFileName + " (" +
                           std::to_string(records) + " records)");
      } else if (CityName(field(city)).empty()) {
        // The editor's un-assigning: a reply of spaces selects the first blank record.
        if (notes != nullptr) notes->push_back(BlankRecordNote(at, city));
      } else {
        // Counts prefixes whose record exists and holds a name, including those numbered for
        // another area code; blank records are left out.
        if (assigned != nullptr) ++*assigned;
        // The prefix editor takes any city of the city file for any area code.
        if (CityAreaCode(static_cast<int16_t>(city)) != std::stoi(code) && notes != nullptr) {
          notes->push_back(OtherAreaNote(at, city, CityName(field(city)), std::stoi(code)));
        }
      }
    }
    // The byte after prefix 999 of each block belongs to no prefix.
    const size_t spare = static_cast<size_t>(800 * area - 1);
    // The prefixes 201 to 999 fill 799 of a block's 800 bytes. For area 1 they take offsets 0 to
    // 798, which leaves offset 799, told as position 800.
    if (spare < table.size() && table[spare] != 0) {
      problems.push_back(p + "position " + std::to_string(spare + 1) +
                         " belongs to no prefix and should be 0, not " +
                         std::to_string(static_cast<unsigned char>(table[spare])));
    }
  }

  for (int which = 0; which < 4; which++) {
    // Positions count from 1 and offsets from 0, hence the - 1 here and the + 1 in the message. In
    // a file cut short among the settings, those still present are checked.
    const size_t offset = static_cast<size_t>(kSettingsPosition - 1 + which);
    if (offset >= table.size()) break;
    const std::string problem = SettingProblem(which, static_cast<unsigned char>(table[offset]));
    if (!problem.empty()) {
      problems.push_back(p + "position " + std::to_string(offset + 1) + ": " + problem);
    }
  }
  return problems;
}

}  // namespace dm::tool
