// Fuzz target for the three reports and the city list on data files of any
// length and content (city numbers 0..255, control bytes, short and long
// files, a missing file or a directory in its place), any settings bytes and
// any query text. Every wait is answered at once. Each report must return,
// keep the console and flow cursors on the screen, write no row past the last
// one in use, leave both files exactly as they were and nothing open.
//
// Input: byte 0 the kinds of the two files (bits 0-1 city file, 2-3 prefix
// file: 0 missing, 2 a directory, else a regular file), bits 4-5 the rows
// (25, 43, 50) and bits 6-7 the report; bytes 1-2 the prefix file's length,
// 3-4 the city file's; 5-7 the highlight, foreground and background bytes;
// 8-9 the length of the query text; then the text; the rest is cycled to
// fill both files.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/file_routines.h"
#include "data/prefix_file.h"
#include "fuzz_console.h"
#include "fuzz_support.h"
#include "lookup/area_listing.h"
#include "lookup/city_prefix_listing.h"
#include "lookup/number_lookup.h"
#include "maint/city_list.h"
#include "screen/program_state.h"

namespace {

using dm::fuzz::Check;

enum class Kind { kMissing, kDirectory, kRegular };

Kind KindOf(unsigned bits) {
  return bits == 0 ? Kind::kMissing : bits == 2 ? Kind::kDirectory : Kind::kRegular;
}

std::string Cycle(const std::string& source, size_t length, size_t shift) {
  std::string bytes(length, '\0');
  if (!source.empty()) {
    for (size_t i = 0; i < length; i++) bytes[i] = source[(i + shift) % source.size()];
  }
  return bytes;
}

void Place(const char* name, Kind kind, const std::string& bytes) {
  if (kind == Kind::kMissing) {
    dm::fuzz::RemoveEntry(name);
  } else if (kind == Kind::kDirectory) {
    dm::fuzz::MakeDirectory(name);
  } else {
    dm::fuzz::WriteFile(name, bytes);
  }
}

// Nothing is left open: a deny-all open (a write lock on the whole file) succeeds.
void CheckNothingHeld(const char* name) {
  int16_t handle = 0, error = 0;
  dm::DosOpen(name, dm::kAccessReadWrite, dm::kShareDenyAll, handle, error);
  Check(error == 0 && handle > 0);
  dm::DosClose(handle);
}

constexpr uint16_t kUntouched = 0xA5A5;  // fills the rows past the last one in use

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 10) return 0;
  dm::fuzz::EnterScratchDir();
  const Kind cityKind = KindOf(data[0] & 3u);
  const Kind prefixKind = KindOf((data[0] >> 2) & 3u);
  static constexpr int kRows[4] = {25, 43, 50, 25};
  const int rows = kRows[(data[0] >> 4) & 3u];
  const int report = data[0] >> 6;
  const size_t prefixLength = static_cast<size_t>(data[1] | (data[2] << 8)) % 5800;
  const size_t cityLength = static_cast<size_t>(data[3] | (data[4] << 8)) % 3400;
  const size_t wanted = static_cast<size_t>(data[8] | (data[9] << 8));
  const size_t textLength = wanted < size - 10 ? wanted : size - 10;
  std::string text(reinterpret_cast<const char*>(data + 10), textLength);
  const std::string rest(reinterpret_cast<const char*>(data + 10 + textLength),
                         size - 10 - textLength);

  const std::string prefix = Cycle(rest, prefixLength, 0);
  const std::string city = Cycle(rest, cityLength, rest.size() / 2);
  Place(dm::kPrefixFileName, prefixKind, prefix);
  Place(dm::kCityFileName, cityKind, city);

  static dm::fuzz::FuzzConsole console;
  console = dm::fuzz::FuzzConsole{};
  console.whenEmpty = " ";  // every wait gets a key at once
  dm::program() = dm::Program{};
  dm::program().console = &console;
  dm::settings().highlightColor = data[5];
  dm::settings().foregroundColor = data[6];
  dm::settings().backgroundColor = data[7];
  dm::settings().screenLines = static_cast<int16_t>(rows);
  dm::program().video.rows = rows;
  console.SetRows(rows);
  for (int i = rows * dm::kColumns; i < dm::kCellCount; i++) dm::program().video.cells[i] = kUntouched;

  switch (report) {
    case 0:
      dm::LookupNumber(text);
      break;
    case 1:
      dm::ListAreaCode(text);
      break;
    case 2:
      dm::ListCityPrefixes(text);
      break;
    default:
      dm::ListCities();
      break;
  }

  const dm::Program& p = dm::program();
  Check(p.video.rows == rows && p.settings.screenLines == rows);
  Check(p.cursorRow >= 1 && p.cursorRow <= rows && p.cursorCol >= 1 && p.cursorCol <= dm::kColumns);
  for (int i = rows * dm::kColumns; i < dm::kCellCount; i++) Check(p.video.cells[i] == kUntouched);
  if (prefixKind == Kind::kRegular) {
    Check(dm::fuzz::ReadFile(dm::kPrefixFileName) == prefix);
    CheckNothingHeld(dm::kPrefixFileName);
  }
  if (cityKind == Kind::kRegular) {
    Check(dm::fuzz::ReadFile(dm::kCityFileName) == city);
    CheckNothingHeld(dm::kCityFileName);
  }
  return 0;
}
