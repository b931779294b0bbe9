// The city search reads the whole city file in one go, as the list of cities
// does, and closes it before it matches.
#include "lookup/city_search.h"

#include <array>

#include "data/city_file.h"
#include "lookup/read_files.h"
#include "text/tokenizer.h"
#include "text/upper_case.h"

namespace dm {

bool SearchCities(const std::string& text, std::vector<CityEntry>& found, std::string& failure) {
  found.clear();
  std::array<std::string, kMaxCities> fields;
  {
    const ReadFiles cities(ReadFiles::kCityFile);
    if (!cities.ok()) {
      failure = cities.FailureText();
      return false;
    }
    fields = ReadAllCityFields(cities.city());
  }

  const std::string wanted = UnderscoresAsSpaces(UpperAZ(text));
  for (size_t i = 0; i < fields.size(); i++) {
    const std::string name = CityName(fields[i]);
    if (name.empty() || name.find(wanted) == std::string::npos) continue;
    CityEntry entry;
    entry.number = static_cast<int16_t>(i + 1);
    entry.name = name;
    entry.areaCode = AreaCodeText(AreaCodeIndex(CityAreaCode(entry.number)));
    entry.callClass = CallClassOf(fields[i]);
    found.push_back(entry);
  }
  return true;
}

}  // namespace dm
