// The rules a pair of data files must keep: the sizes of both files, the
// range of the settings, and the numbering of the cities that the prefixes
// point at (a prefix of area code X names a record whose number lies in X's
// range and holds a name, or is blank: the prefix then reads as not assigned;
// a name of another range is sound, as the editor may assign it, and noted).
#pragma once

#include <string>
#include <vector>

#include "data_files.h"

namespace dm::tool {

// Every rule the images break, one message each; empty when the files are
// sound. What is sound but worth telling (a prefix pointing at a blank
// record, or at a city numbered for another area code; a name no search
// finds: one with a leading space or NUL, a second of a name) goes to `notes` when
// given; `assigned`, when given, counts the prefixes that read as assigned.
std::vector<std::string> CheckImages(const DataImages& images,
                                     std::vector<std::string>* notes = nullptr,
                                     size_t* assigned = nullptr);

// The note for a prefix (told by `where`, ending in ": ") that points at
// the blank record of `city`.
std::string BlankRecordNote(const std::string& where, int city);
// The note for a prefix of `areaCode` given to `city`, named `name`, whose
// number lies in another area code's range (the prefix editor assigns any city).
std::string OtherAreaNote(const std::string& where, int city, const std::string& name,
                          int areaCode);

// What is wrong with a city name as stored in a record (too long), or "".
std::string CityNameProblem(const std::string& name);
// Why no search finds a sound name (a leading space, a NUL byte), or "".
// Control bytes are no fault: dialmap shows each as its glyph.
std::string CityNameNote(const std::string& name);

// Why a settings value does not fit its byte (0 highlight ... 3 lines), or "".
std::string SettingProblem(int which, int value);

// The names of the settings bytes, in file order.
extern const char* const kSettingNames[4];

}  // namespace dm::tool
