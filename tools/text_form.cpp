// Building the data files from their text form and dumping them back.
#include "text_form.h"

#include <algorithm>
#include <array>
#include <map>
#include <string_view>

#include "csv_file.h"
#include "data/city_file.h"
#include "data/prefix_file.h"
#include "data/reference_tables.h"
#include "data_check.h"
#include "text/cp437.h"

namespace dm::tool {
namespace {

// A name of the text form (UTF-8) as the record's code-page bytes; "" and
// the reason when it is not UTF-8 or holds a character the code page lacks.
std::string NameBytes(std::string_view text, std::string& problem) {
  std::string bytes;
  while (!text.empty()) {
    char32_t cp = 0;
    const int n = DecodeUtf8(text, cp);
    if (n <= 0) {
      problem = "the name is not UTF-8 text";
      return "";
    }
    const int byte = Cp437FromUnicode(cp);
    if (byte < 0) {
      problem = "the name holds " + std::string(text.substr(0, static_cast<size_t>(n))) +
                ", which code page 437 lacks";
      return "";
    }
    bytes += static_cast<char>(byte);
    text.remove_prefix(static_cast<size_t>(n));
  }
  return bytes;
}

// Reads cities.csv into names[1..199]; listed[n] tells a listed (maybe blank) record.
void ReadCities(const std::string& path, std::array<std::string, kMaxCities + 1>& names,
                std::array<bool, kMaxCities + 1>& listed, int& highest,
                std::vector<std::string>& errors) {
  std::vector<CsvRow> rows;
  ReadCsv(path, "number,name", rows, errors);
  std::map<std::string, int> byName;
  std::array<int, kMaxCities + 1> lineOf{};
  for (const CsvRow& row : rows) {
    const std::string where = path + ":" + std::to_string(row.line) + ": ";
    const int n = ParseNumber(row.fields[0]);
    if (n < 1 || n > kMaxCities) {
      errors.push_back(where + "city number \"" + row.fields[0] + "\" is not 1..199");
      continue;
    }
    if (listed[n]) {
      errors.push_back(where + "city " + std::to_string(n) + " is given twice (first on line " +
                       std::to_string(lineOf[n]) + ")");
      continue;
    }
    std::string problem;
    const std::string name = WithoutTrailingSpaces(NameBytes(row.fields[1], problem));
    if (problem.empty()) problem = CityNameProblem(name);
    if (!problem.empty()) {
      errors.push_back(where + "city " + std::to_string(n) + ": " + problem);
      continue;
    }
    if (!name.empty()) {
      auto [it, fresh] = byName.emplace(CityName(name), n);
      if (!fresh) {
        errors.push_back(where + CityName(name) + " is already city " + std::to_string(it->second) +
                         ", and a search finds only the first");
        continue;
      }
    }
    listed[n] = true;
    lineOf[n] = row.line;
    names[n] = name;
    if (n > highest) highest = n;
  }
}

void ReadSettings(const std::string& path, std::string& table, std::vector<std::string>& errors) {
  std::vector<CsvRow> rows;
  ReadCsv(path, "highlight,foreground,background,lines", rows, errors);
  if (rows.size() != 1) {
    errors.push_back(path + ": " + std::to_string(rows.size()) +
                     " rows of settings, expected exactly one");
    return;
  }
  for (int which = 0; which < 4; which++) {
    const std::string& field = rows[0].fields[static_cast<size_t>(which)];
    const int value = ParseNumber(field);
    std::string problem =
        value < 0 ? std::string(kSettingNames[which]) + " \"" + field + "\" is not a number"
                  : SettingProblem(which, value);
    if (!problem.empty()) {
      errors.push_back(path + ":" + std::to_string(rows[0].line) + ": " + problem);
      continue;
    }
    table[static_cast<size_t>(kSettingsPosition - 1 + which)] = static_cast<char>(value);
  }
}

void ReadPrefixes(const std::string& path, const std::array<std::string, kMaxCities + 1>& names,
                  const std::array<bool, kMaxCities + 1>& listed, std::string& table,
                  std::vector<std::string>& errors, std::vector<std::string>* notes) {
  std::vector<CsvRow> rows;
  ReadCsv(path, "area,prefix,city", rows, errors);
  std::map<int32_t, int> lineOf;
  for (const CsvRow& row : rows) {
    const std::string where = path + ":" + std::to_string(row.line) + ": ";
    const int area = ParseNumber(row.fields[0]);
    const int16_t index = area < 0 ? int16_t{0} : AreaCodeIndex(static_cast<int16_t>(area));
    if (index == 0) {
      errors.push_back(where + "unknown area code \"" + row.fields[0] + "\"");
      continue;
    }
    const int prefix = ParseNumber(row.fields[1]);
    if (prefix < 201 || prefix > 999) {
      errors.push_back(where + "prefix \"" + row.fields[1] + "\" is not 201..999");
      continue;
    }
    const std::string number = row.fields[0] + "-" + row.fields[1];
    const int city = ParseNumber(row.fields[2]);
    if (city < 1 || city > kMaxCities) {
      errors.push_back(where + number + ": city \"" + row.fields[2] + "\" is not 1..199");
      continue;
    }
    const bool blank = names[static_cast<size_t>(city)].empty();
    if (blank && !listed[static_cast<size_t>(city)]) {
      errors.push_back(where + number + ": city " + std::to_string(city) +
                       " has no name in cities.csv");
      continue;
    }
    // A listed blank record is what the editor's un-assigning points at: it
    // reads as not assigned, whatever its number's area code.
    if (blank) {
      if (notes != nullptr) notes->push_back(BlankRecordNote(where + number + ": ", city));
    } else if (CityAreaCode(static_cast<int16_t>(city)) != area && notes != nullptr) {
      // As the prefix editor may leave it: the text of its files builds again.
      notes->push_back(OtherAreaNote(where + number + ": ", city,
                                     CityName(names[static_cast<size_t>(city)]), area));
    }
    const int32_t position = PrefixPosition(index, prefix);
    auto [it, fresh] = lineOf.emplace(position, row.line);
    if (!fresh) {
      errors.push_back(where + number + " is given twice (first on line " +
                       std::to_string(it->second) + ")");
      continue;
    }
    table[static_cast<size_t>(position - 1)] = static_cast<char>(city);
  }
}

}  // namespace

bool BuildFromText(const std::string& csvDir, DataImages& images, std::vector<std::string>& errors,
                   std::vector<std::string>* notes) {
  const size_t before = errors.size();
  std::array<std::string, kMaxCities + 1> names;
  std::array<bool, kMaxCities + 1> listed{};
  int highest = 0;
  ReadCities(csvDir + "/" + kCitiesCsv, names, listed, highest, errors);

  std::string table(static_cast<size_t>(kPrefixFileSize), '\0');
  ReadPrefixes(csvDir + "/" + kPrefixesCsv, names, listed, table, errors, notes);
  ReadSettings(csvDir + "/" + kSettingsCsv, table, errors);
  if (errors.size() != before) return false;

  std::string cities;
  for (int n = 1; n <= highest; n++) {
    std::string record = names[static_cast<size_t>(n)];
    record.resize(kCityRecordSize, ' ');
    cities += record;
  }
  images.prefixFile = std::move(table);
  images.cityFile = std::move(cities);
  return true;
}

bool DumpToText(const DataImages& images, std::vector<std::pair<std::string, std::string>>& files,
                std::vector<std::string>& errors) {
  const size_t before = errors.size();
  const std::string& table = images.prefixFile;
  const std::string& cityFile = images.cityFile;
  if (table.size() != static_cast<size_t>(kPrefixFileSize)) {
    errors.push_back(std::string(kPrefixFileName) + ": " + std::to_string(table.size()) +
                     " bytes, the prefix file must be 5604");
  }
  if (cityFile.size() % kCityRecordSize != 0 ||
      cityFile.size() > static_cast<size_t>(kMaxCities * kCityRecordSize)) {
    errors.push_back(std::string(kCityFileName) + ": " + std::to_string(cityFile.size()) +
                     " bytes, not a whole number of at most 199 records");
  }
  if (errors.size() != before) return false;

  std::string cities = "number,name\n";
  for (size_t n = 1; n * kCityRecordSize <= cityFile.size(); n++) {
    const std::string name =
        WithoutTrailingSpaces(cityFile.substr((n - 1) * kCityRecordSize, kCityRecordSize));
    const std::string where = std::string(kCityFileName) + ": record " + std::to_string(n);
    if (name.find_first_of(",\n\r") != std::string::npos) {
      errors.push_back(where + ": a comma or line break cannot be written as text");
    } else if (std::any_of(name.begin(), name.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 32 || c == 127; })) {
      // A control byte's glyph would build back refused, or for NUL as a
      // space: another name.
      errors.push_back(where + ": a control byte cannot be written as text");
    }
    cities += std::to_string(n) + "," + Cp437ToUtf8(name) + "\n";
  }

  std::string prefixes = "area,prefix,city\n";
  for (int16_t area = 1; area <= 7; area++) {
    for (int prefix = 201; prefix <= 999; prefix++) {
      const int city =
          static_cast<unsigned char>(table[static_cast<size_t>(PrefixPosition(area, prefix) - 1)]);
      if (city == 0) continue;
      prefixes +=
          AreaCodeText(area) + "," + std::to_string(prefix) + "," + std::to_string(city) + "\n";
    }
  }

  std::string settings = "highlight,foreground,background,lines\n";
  for (int which = 0; which < 4; which++) {
    if (which > 0) settings += ",";
    settings += std::to_string(
        static_cast<unsigned char>(table[static_cast<size_t>(kSettingsPosition - 1 + which)]));
  }
  settings += "\n";
  if (errors.size() != before) return false;
  files = {{kCitiesCsv, cities}, {kPrefixesCsv, prefixes}, {kSettingsCsv, settings}};
  return true;
}

}  // namespace dm::tool
