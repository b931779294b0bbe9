// Building the data files from their text form and dumping them back.
#include "text_form.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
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

// The text form's character for byte 0, whose glyph is a space like 20h's.
constexpr char32_t kNulCharacter = 0x2400;  // SYMBOL FOR NULL

// A name of the text form (UTF-8) as the record's code-page bytes; "" and
// the reason when it is not UTF-8 or holds a character the code page lacks.
// A control byte is written as its glyph: the raw control character (a TAB
// from a spreadsheet, say) is refused.
std::string NameBytes(std::string_view text, std::string& problem) {
  std::string bytes;
  // Takes one character per round off the front of text. An error returns "" just as an empty name
  // does, so the caller has to look at problem, not at the result, to tell them apart.
  while (!text.empty()) {
    char32_t cp = 0;
    const int n = DecodeUtf8(text, cp);
    // This also keeps the loop sound: a length of 0 would never shorten text, and a negative one
    // would turn into a huge size_t in remove_prefix.
    if (n <= 0) {
      problem = "the name is not UTF-8 text";
      return "";
    }
    // Tested on the decoded character, before the code-page lookup, so the message can name both
    // the byte and the glyph to type instead. A TAB is reported as 0x09.
    if (cp < 32 || cp == 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned>(cp));
      std::string glyph;
      AppendUtf8(glyph, cp == 0 ? kNulCharacter : Cp437ToUnicode(static_cast<uint8_t>(cp)));
      problem = std::string("the name holds the control byte ") + hex + "; its glyph " + glyph +
                " stands for it in the text";
      return "";
    }
    // U+2400 is turned into byte 0 before the lookup, the reverse of what NameText writes. The
    // lookup answers with a negative number for a character it does not have.
    const int byte = cp == kNulCharacter ? 0 : Cp437FromUnicode(cp);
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

// A record's name as text: each byte its glyph, NUL its own character.
std::string NameText(const std::string& name) {
  // The inverse of NameBytes: a change to the mapping in one has to be made in the other, or the
  // rebuild at the end of DumpToText no longer matches. The cast keeps bytes above 127 from
  // becoming negative.
  std::string text;
  for (char c : name) {
    const auto byte = static_cast<uint8_t>(c);
    AppendUtf8(text, byte == 0 ? kNulCharacter : Cp437ToUnicode(byte));
  }
  return text;
}

// Reads one CSV file of the text form by its name, into rows.
using CsvReader = std::function<void(const std::string& name, const std::string& header,
                                     std::vector<CsvRow>& rows, std::vector<std::string>& errors,
                                     std::string& path)>;

// Reads cities.csv into names[1..199]; listed[n] tells a listed (maybe blank) record.
void ReadCities(const CsvReader& read, std::array<std::string, kMaxCities + 1>& names,
                std::array<bool, kMaxCities + 1>& listed, int& highest,
                std::vector<std::string>& errors, std::vector<std::string>* notes) {
  std::vector<CsvRow> rows;
  std::string path;
  read(kCitiesCsv, "number,name", rows, errors, path);
  std::map<std::string, int> byName;
  std::array<int, kMaxCities + 1> lineOf{};
  // A bad row is reported and skipped, so one pass collects the problems of the whole file. The
  // arrays are written only at the end of the loop, once a row has passed its checks.
  for (const CsvRow& row : rows) {
    const std::string where = path + ":" + std::to_string(row.line) + ": ";
    const int n = ParseNumber(row.fields[0]);
    // ParseNumber gives a negative value for text that is not a number, so this one range test
    // refuses "abc", 0 and 200 alike. Past it, n is a valid index into the arrays.
    if (n < 1 || n > kMaxCities) {
      errors.push_back(where + "city number \"" + row.fields[0] + "\" is not 1..199");
      continue;
    }
    // Only accepted rows set listed, so a number whose first row was refused for its name may
    // appear again without being called a duplicate.
    if (listed[n]) {
      errors.push_back(where + "city " + std::to_string(n) + " is given twice (first on line " +
                       std::to_string(lineOf[n]) + ")");
      continue;
    }
    std::string problem;
    // Trailing spaces are dropped because Build pads the records with spaces again. A name of
    // spaces only therefore becomes empty, which is a listed blank record.
    const std::string name = WithoutTrailingSpaces(NameBytes(row.fields[1], problem));
    if (problem.empty()) problem = CityNameProblem(name);
    if (!problem.empty()) {
      errors.push_back(where + "city " + std::to_string(n) + ": " + problem);
      continue;
    }
    // What no search finds is built as written (dialmap reads it so), and told.
    if (std::string note = CityNameNote(name); !note.empty() && notes != nullptr) {
      notes->push_back(where + "city " + std::to_string(n) + ": " + note);
    }
    if (!name.empty()) {
      // emplace leaves an existing entry as it is, so a third city of the same name is also
      // reported against the first one read. A shared name is only a note; both records are built.
      auto [it, fresh] = byName.emplace(CityName(name), n);
      if (!fresh && notes != nullptr) {
        notes->push_back(where + CityName(name) + " is already city " + std::to_string(it->second) +
                         ", and a search finds only the first");
      }
    }
    listed[n] = true;
    lineOf[n] = row.line;
    names[n] = name;
    // The highest listed number sets the length of the city file, and blank records count. With 1,
    // 2, 3 and a blank 150 listed, the file gets 150 records, 4..149 being blank as well.
    if (n > highest) highest = n;
  }
}

void ReadSettings(const CsvReader& read, std::string& table, std::vector<std::string>& errors) {
  std::vector<CsvRow> rows;
  std::string path;
  read(kSettingsCsv, "highlight,foreground,background,lines", rows, errors, path);
  // Has to come before the loop, which reads rows[0] without checking. No row and two rows are
  // refused alike.
  if (rows.size() != 1) {
    errors.push_back(path + ": " + std::to_string(rows.size()) +
                     " rows of settings, expected exactly one");
    return;
  }
  // The column order of the header, the index given to SettingProblem and the order of the bytes
  // in the table are one and the same, so a column cannot be moved on its own.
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
    // The settings share the prefix file's image, one byte each from kSettingsPosition on.
    // Positions count from one, hence the minus one.
    table[static_cast<size_t>(kSettingsPosition - 1 + which)] = static_cast<char>(value);
  }
}

// Needs the finished names and listed of ReadCities to tell a blank city from one that was not
// listed.
void ReadPrefixes(const CsvReader& read, const std::array<std::string, kMaxCities + 1>& names,
                  const std::array<bool, kMaxCities + 1>& listed, std::string& table,
                  std::vector<std::string>& errors, std::vector<std::string>* notes) {
  std::vector<CsvRow> rows;
  std::string path;
  read(kPrefixesCsv, "area,prefix,city", rows, errors, path);
  std::map<int32_t, int> lineOf;
  for (const CsvRow& row : rows) {
    const std::string where = path + ":" + std::to_string(row.line) + ": ";
    const int area = ParseNumber(row.fields[0]);
    // A negative parse result is mapped to 0, the same value that stands for an unknown area code,
    // so the single test below handles both.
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
    // City 0 is refused because a zero byte already means "not assigned"; an unassigned prefix is
    // expressed by leaving its row out.
    if (city < 1 || city > kMaxCities) {
      errors.push_back(where + number + ": city \"" + row.fields[2] + "\" is not 1..199");
      continue;
    }
    // The name is empty both for a listed blank record and for a number with no accepted row;
    // listed separates the two, and only the second is an error.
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
    // Each area and prefix pair has its own byte, so the position serves as the key for finding a
    // pair given twice. The first row's value stays in the table.
    const int32_t position = PrefixPosition(index, prefix);
    auto [it, fresh] = lineOf.emplace(position, row.line);
    if (!fresh) {
      errors.push_back(where + number + " is given twice (first on line " +
                       std::to_string(it->second) + ")");
      continue;
    }
    // Numbers above 127 may turn negative as char, but the byte is right: 199 is stored as C7 hex,
    // and readers get it back through unsigned char.
    table[static_cast<size_t>(position - 1)] = static_cast<char>(city);
  }
}

bool Build(const CsvReader& read, DataImages& images, std::vector<std::string>& errors,
           std::vector<std::string>* notes) {
  // The caller's list may already hold messages, so success is judged by whether it grew, not by
  // whether it is empty.
  const size_t before = errors.size();
  // One element more than there are cities, so that a city number is its own index; element 0
  // stays unused.
  std::array<std::string, kMaxCities + 1> names;
  std::array<bool, kMaxCities + 1> listed{};
  int highest = 0;
  ReadCities(read, names, listed, highest, errors, notes);

  // Starts as zeros, so prefixes without a row are unassigned and the one spare byte of each area
  // is 0, as DumpToText demands.
  std::string table(static_cast<size_t>(kPrefixFileSize), '\0');
  ReadPrefixes(read, names, listed, table, errors, notes);
  ReadSettings(read, table, errors);
  // Checked only after the three readers have run, so the user sees the problems of all three
  // files at once. One refused city may therefore bring further errors for the prefixes that point
  // at it. On failure images is left untouched.
  if (errors.size() != before) return false;

  std::string cities;
  for (int n = 1; n <= highest; n++) {
    std::string record = names[static_cast<size_t>(n)];
    // Padding to the fixed size puts record n at offset (n - 1) * kCityRecordSize. A number that
    // was not listed has an empty name and becomes a record of spaces.
    record.resize(kCityRecordSize, ' ');
    cities += record;
  }
  images.prefixFile = std::move(table);
  images.cityFile = std::move(cities);
  return true;
}

}  // namespace

bool BuildFromText(const std::string& csvDir, DataImages& images, std::vector<std::string>& errors,
                   std::vector<std::string>* notes) {
  return Build(
      [&](const std::string& name, const std::string& header, std::vector<CsvRow>& rows,
          std::vector<std::string>& errs, std::string& path) {
        // The path is set before reading because the caller puts it in front of its own messages,
        // even when no rows came back.
        path = csvDir + "/" + name;
        ReadCsv(path, header, rows, errs);
      },
      images, errors, notes);
}

bool DumpToText(const DataImages& images, std::vector<std::pair<std::string, std::string>>& files,
                std::vector<std::string>& errors) {
  const size_t before = errors.size();
  const std::string& table = images.prefixFile;
  const std::string& cityFile = images.cityFile;
  const std::string p = std::string(kPrefixFileName) + ": ";
  // Both sizes are checked before anything is indexed; the loops below rely on them and do no
  // bounds checks. An empty city file passes, as zero records.
  if (table.size() != static_cast<size_t>(kPrefixFileSize)) {
    errors.push_back(p + std::to_string(table.size()) + " bytes, the prefix file must be 5604");
  }
  if (cityFile.size() % kCityRecordSize != 0 ||
      cityFile.size() > static_cast<size_t>(kMaxCities * kCityRecordSize)) {
    errors.push_back(std::string(kCityFileName) + ": " + std::to_string(cityFile.size()) +
                     " bytes, not a whole number of at most 199 records");
  }
  if (errors.size() != before) return false;
  const size_t records = cityFile.size() / kCityRecordSize;

  // Every name has a text form: each byte its glyph, quoted when it holds a comma.
  std::string cities = "number,name\n";
  for (size_t n = 1; n <= records; n++) {
    // A record of spaces becomes an empty name, yet still gets its line, so that the rebuilt file
    // keeps its length even when the last records are blank.
    const std::string name =
        WithoutTrailingSpaces(cityFile.substr((n - 1) * kCityRecordSize, kCityRecordSize));
    cities += std::to_string(n) + "," + CsvField(NameText(name)) + "\n";
  }

  // What the text form has no line for must be as building leaves it.
  const std::string cannot = "; the text form cannot carry it";
  std::string prefixes = "area,prefix,city\n";
  for (int16_t area = 1; area <= 7; area++) {
    for (int prefix = 201; prefix <= 999; prefix++) {
      const int32_t position = PrefixPosition(area, prefix);
      const int city = static_cast<unsigned char>(table[static_cast<size_t>(position - 1)]);
      if (city == 0) continue;
      // Building would refuse such a row, since cities.csv has no line for that number. With 150
      // records, a byte of 151 ends up here.
      if (static_cast<size_t>(city) > records) {
        errors.push_back(p + AreaCodeText(area) + "-" + std::to_string(prefix) + " (position " +
                         std::to_string(position) + "): city " + std::to_string(city) +
                         " has no record in " + kCityFileName + cannot);
        continue;
      }
      prefixes +=
          AreaCodeText(area) + "," + std::to_string(prefix) + "," + std::to_string(city) + "\n";
    }
    // Zero-based offset of the last byte in an area's 800, left over because 201..999 fills only
    // 799. For area 1 it is offset 799, reported as position 800; for area 7 it is offset 5599.
    const size_t spare = static_cast<size_t>(800 * area - 1);
    if (table[spare] != 0) {
      errors.push_back(p + "position " + std::to_string(spare + 1) +
                       " belongs to no prefix and holds " +
                       std::to_string(static_cast<unsigned char>(table[spare])) + cannot);
    }
  }

  std::string settings = "highlight,foreground,background,lines\n";
  for (int which = 0; which < 4; which++) {
    const size_t offset = static_cast<size_t>(kSettingsPosition - 1 + which);
    const int value = static_cast<unsigned char>(table[offset]);
    // The same check that ReadSettings applies, so a value that building would refuse is reported
    // here with its position.
    if (std::string problem = SettingProblem(which, value); !problem.empty()) {
      errors.push_back(p + "position " + std::to_string(offset + 1) + ": " + problem + cannot);
    }
    if (which > 0) settings += ",";
    settings += std::to_string(value);
  }
  settings += "\n";
  if (errors.size() != before) return false;
  files = {{kCitiesCsv, cities}, {kPrefixesCsv, prefixes}, {kSettingsCsv, settings}};

  // The promise of the text form, kept by building it: the same bytes again.
  DataImages again;
  // The trial build gets its own error list, so the caller receives one message with the first
  // cause instead of complaints about CSV lines it has not seen.
  std::vector<std::string> unbuilt;
  const bool built = Build(
      [&](const std::string& name, const std::string& header, std::vector<CsvRow>& rows,
          std::vector<std::string>& errs, std::string& path) {
        // Feeds the texts just made from memory through the same Build that reads real files, so
        // the check covers the actual parsing and quoting. The path is the bare name, as there is
        // no directory.
        path = name;
        for (const auto& [file, text] : files) {
          if (file == name) ReadCsvText(path, text, header, rows, errs);
        }
      },
      again, unbuilt, nullptr);
  // The comparison also catches what the checks above do not look for, such as a name that
  // building refuses or a record that comes back with different bytes.
  if (!built || again.prefixFile != table || again.cityFile != cityFile) {
    errors.push_back("the text of these files would not build them again" +
                     (unbuilt.empty() ? std::string() : ": " + unbuilt.front()));
    // files was already filled for the trial build, so it is emptied to keep a caller from writing
    // out text that failed.
    files.clear();
    return false;
  }
  return true;
}

}  // namespace dm::tool
