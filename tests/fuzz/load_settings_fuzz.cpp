// Fuzz target for the start-up load and the city readers on data files of any
// length and content, missing, or replaced by a directory or a FIFO.
// LoadSettings must give the right verdict (and say what stands in a file's
// place) and the stored bytes (the defaults where a short file
// lacks them); every city reader must return exactly the file's bytes padded
// with spaces, or blank past the end; nothing may stay open or locked.
//
// Input: byte 0 the kinds of the two files (bits 0-1 city file, 2-3 prefix
// file: 0 missing, 1 a regular file, 2 a directory, 3 a FIFO); bytes 1-2 the prefix
// file's length, 3-4 the city file's; 5-6 a city number; 7 the query's
// length; then the query; the rest is cycled to fill both files.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/city_file.h"
#include "data/file_routines.h"
#include "data/prefix_file.h"
#include "fuzz_support.h"

namespace {

using dm::fuzz::Check;
using dm::fuzz::Cycle;
using dm::fuzz::ExpectedCityField;
using dm::fuzz::Kind;
using dm::fuzz::KindOf;
using dm::fuzz::Place;

std::string Normalised(const std::string& query) {
  size_t first = query.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  size_t last = query.find_last_not_of(' ');
  return dm::UpperAZ(query.substr(first, last - first + 1));
}

// Nothing is left open: a deny-all open (a write lock on the whole file) succeeds.
void CheckNothingHeld(const char* name) {
  int16_t handle = 0, error = 0;
  dm::DosOpen(name, dm::kAccessReadWrite, dm::kShareDenyAll, handle, error);
  Check(error == 0 && handle > 0);
  dm::DosClose(handle);
}

// The start-up message for a file of this kind that is not a regular file.
std::string Refusal(const char* line, const char* name, Kind kind) {
  std::string message = line;
  if (kind == Kind::kDirectory)
    message += "\ndialmap: " + std::string(name) + " here is a directory";
  if (kind == Kind::kFifo)
    message += "\ndialmap: " + std::string(name) + " here is a named pipe (FIFO)";
  return kind == Kind::kMissing ? message : message + ", not a data file";
}

void CheckLoadSettings(Kind cityKind, Kind prefixKind, const std::string& prefix) {
  dm::Settings settings{-1, -1, -1, -1};
  std::string message;
  const bool ok = dm::LoadSettings(settings, message);
  const int16_t values[4] = {settings.highlightColor, settings.foregroundColor,
                             settings.backgroundColor, settings.screenLines};
  if (cityKind != Kind::kRegular) {
    Check(!ok &&
          message == Refusal("The file DMCITY.DAT must be in the same directory as DM31.EXE!",
                             dm::kCityFileName, cityKind));
  } else if (prefixKind != Kind::kRegular) {
    Check(!ok &&
          message == Refusal("The file DIALMAP.DAT must be in the same directory as DM31.EXE!",
                             dm::kPrefixFileName, prefixKind));
  } else {
    Check(ok);
  }
  if (!ok) {
    for (int16_t v : values) Check(v == -1);
    return;
  }
  const int16_t defaults[4] = {14, 7, 1, 25};
  for (size_t k = 0; k < 4; k++) {
    const size_t at = dm::kSettingsPosition - 1 + k;
    Check(values[k] == (at < prefix.size() ? static_cast<unsigned char>(prefix[at]) : defaults[k]));
  }
  CheckNothingHeld(dm::kPrefixFileName);
}

void CheckCityReaders(const std::string& city, int number, const std::string& query) {
  int16_t handle = 0, error = 0;
  dm::DosOpen(dm::kCityFileName, dm::kAccessRead, dm::kShareDenyWrite, handle, error);
  Check(error == 0 && handle > 0);

  for (dm::CitySeek how : {dm::CitySeek::kByPosition, dm::CitySeek::kByRecord}) {
    Check(dm::ReadCityField(handle, number, how) == ExpectedCityField(city, number));
    const std::string wanted = Normalised(query);
    const int16_t found = dm::FindCityNumber(handle, query, how);
    Check(found >= 1 && found <= dm::kNoCity);
    for (int n = 1; n < found && n <= dm::kMaxCities; n++) {
      Check(dm::CityName(ExpectedCityField(city, n)) != wanted);
    }
    if (found <= dm::kMaxCities) Check(dm::CityName(ExpectedCityField(city, found)) == wanted);
  }

  // The whole list reads from where the file stands: reopen for the start.
  dm::DosClose(handle);
  dm::DosOpen(dm::kCityFileName, dm::kAccessRead, dm::kShareDenyWrite, handle, error);
  Check(error == 0 && handle > 0);
  const auto fields = dm::ReadAllCityFields(handle);
  for (int n = 1; n <= dm::kMaxCities; n++) {
    Check(fields[static_cast<size_t>(n - 1)] == ExpectedCityField(city, n));
  }
  dm::DosClose(handle);
  CheckNothingHeld(dm::kCityFileName);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  dm::fuzz::EnterScratchDir();
  const Kind cityKind = KindOf(data[0] & 3u);
  const Kind prefixKind = KindOf((data[0] >> 2) & 3u);
  // Lengths around the format's: 0..5799 for the prefix file, 0..3399 for the city file.
  const size_t prefixLength = static_cast<size_t>(data[1] | (data[2] << 8)) % 5800;
  const size_t cityLength = static_cast<size_t>(data[3] | (data[4] << 8)) % 3400;
  const int number = static_cast<int16_t>(static_cast<uint16_t>(data[5] | (data[6] << 8)));
  const size_t queryLength = data[7] % 40u < size - 8 ? data[7] % 40u : size - 8;
  const std::string query(reinterpret_cast<const char*>(data + 8), queryLength);
  const std::string rest(reinterpret_cast<const char*>(data + 8 + queryLength),
                         size - 8 - queryLength);

  const std::string prefix = Cycle(rest, prefixLength, 0);
  const std::string city = Cycle(rest, cityLength, rest.size() / 2);
  Place(dm::kPrefixFileName, prefixKind, prefix);
  Place(dm::kCityFileName, cityKind, city);

  CheckLoadSettings(cityKind, prefixKind, prefix);
  if (cityKind == Kind::kRegular) CheckCityReaders(city, number, query);
  // The readers never change a byte.
  if (prefixKind == Kind::kRegular) Check(dm::fuzz::ReadFile(dm::kPrefixFileName) == prefix);
  if (cityKind == Kind::kRegular) Check(dm::fuzz::ReadFile(dm::kCityFileName) == city);
  return 0;
}
