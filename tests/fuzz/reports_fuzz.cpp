// Fuzz target for the three reports and the city list on data files of any
// length and content (city numbers 0..255, control bytes, short and long
// files, a missing file or a directory in its place), any settings bytes and
// any query text. Every wait is answered at once. Each report must return,
// keep the console and flow cursors on the screen, write no row past the last
// one in use, leave both files exactly as they were and nothing open. The
// area-code listing of a plain area code and the city list are also read
// back from the pages shown: every entry in order, with its text and colour;
// so is a city's prefix listing: every prefix of its area code that the
// prefix file gives the city's record, in order.
//
// Input: byte 0 the kinds of the two files (bits 0-1 city file, 2-3 prefix
// file: 0 missing, 1 a regular file, 2 a directory, 3 a FIFO), bits 4-5 the rows
// (25, 43, 50) and bits 6-7 the report; bytes 1-2 the prefix file's length,
// 3-4 the city file's; 5-7 the highlight, foreground and background bytes;
// 8-9 the length of the query text (for the area-code listing, 0 lists the
// area code data[5] picks); then the text; the rest is cycled to fill both files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/city_file.h"
#include "data/file_routines.h"
#include "data/prefix_file.h"
#include "data/reference_tables.h"
#include "fuzz_console.h"
#include "fuzz_support.h"
#include "lookup/area_listing.h"
#include "lookup/city_prefix_listing.h"
#include "lookup/classify.h"
#include "lookup/number_lookup.h"
#include "maint/city_list.h"
#include "screen/cell_writer.h"
#include "screen/program_state.h"
#include "text/number_text.h"

namespace {

using dm::fuzz::Check;
using dm::fuzz::ExpectedCityField;
using dm::fuzz::Kind;

constexpr uint16_t kUntouched = 0xA5A5;  // fills the rows past the last one in use
constexpr int kEntryColumns[3] = {1, 27, 55};

bool CellsAre(const dm::VideoMemory& v, int row, int col, const std::string& text, int attr) {
  if (col - 1 + static_cast<int>(text.size()) > dm::kColumns) return false;
  for (size_t i = 0; i < text.size(); i++) {
    const uint16_t cell = v.at(row, col + static_cast<int>(i));
    if (dm::CellChar(cell) != static_cast<uint8_t>(text[i])) return false;
    if (attr >= 0 && dm::CellAttr(cell) != static_cast<uint8_t>(attr)) return false;
  }
  return true;
}

// The area-code listing, read back: prefixes 201..999 in order at the entry
// columns, each with its city's record upper-cased or NOT ASSIGNED.
void CheckAreaListing(const std::vector<dm::VideoMemory>& pages, int rows, int area,
                      const std::string& prefix, const std::string& city) {
  const dm::Settings& s = dm::settings();
  int p = 201;
  for (const dm::VideoMemory& page : pages) {
    for (int r = 1; r <= rows && p <= 999; r++) {
      for (int col : kEntryColumns) {
        if (p > 999 || !CellsAre(page, r, col, dm::IntToText(static_cast<int16_t>(p)) + " - ", -1))
          continue;
        const size_t at = static_cast<size_t>(dm::PrefixPosition(area, p) - 1);
        const int n = at < prefix.size() ? static_cast<unsigned char>(prefix[at]) : 0;
        const std::string field = ExpectedCityField(city, n);
        const bool assigned = !dm::WithoutTrailingSpaces(field).empty();
        const int attr =
            dm::MakeAttr(assigned ? s.highlightColor : s.foregroundColor, s.backgroundColor);
        Check(CellsAre(page, r, col, dm::IntToText(static_cast<int16_t>(p)) + " - ", attr));
        Check(CellsAre(page, r, col + 7, assigned ? dm::UpperAZ(field) : "NOT ASSIGNED", attr));
        p++;
      }
    }
  }
  Check(p == 1000);
}

// The city list, read back: the 199 records upper-cased and untrimmed, three
// to a row from the top of each page, 3 x (rows - 2) to a page.
void CheckCityList(const std::vector<dm::VideoMemory>& pages, int rows, const std::string& city) {
  const int perPage = 3 * (rows - 2);
  Check(pages.size() == static_cast<size_t>((dm::kMaxCities + perPage - 1) / perPage));
  const int attr = dm::NormalAttr();
  for (int j = 0; j < dm::kMaxCities; j++) {
    const dm::VideoMemory& page = pages[static_cast<size_t>(j / perPage)];
    const int k = j % perPage;
    Check(CellsAre(page, k / 3 + 1, kEntryColumns[k % 3],
                   dm::UpperAZ(ExpectedCityField(city, j + 1)), attr));
  }
}

// The city-prefix listing of `name`, read back: when a record bears the name
// (the first such), each prefix of that city's area code whose byte is the
// record's number shows, in order, in the foreground colour.
void CheckCityPrefixes(const std::vector<dm::VideoMemory>& pages, int rows, const std::string& name,
                       const std::string& prefix, const std::string& city) {
  const std::string wanted = dm::UpperAZ(dm::WithoutOuterSpaces(name));
  if (wanted.empty()) return;
  int n = 1;
  while (n <= dm::kMaxCities && dm::CityName(ExpectedCityField(city, n)) != wanted) n++;
  if (n > dm::kMaxCities) return;
  const int area = dm::AreaCodeIndex(dm::CityAreaCode(static_cast<int16_t>(n)));
  const int attr = dm::MakeAttr(dm::settings().foregroundColor, dm::settings().backgroundColor);
  size_t page = 0;
  int row = 1, col = 1;
  for (int p = 201; p <= 999; p++) {
    const size_t at = static_cast<size_t>(dm::PrefixPosition(area, p) - 1);
    if (at >= prefix.size() || static_cast<unsigned char>(prefix[at]) != n) continue;
    // The next place on the pages, in reading order, that shows this prefix.
    const std::string text = dm::IntToText(static_cast<int16_t>(p));
    while (page < pages.size() && !CellsAre(pages[page], row, col, text, attr)) {
      if (++col > dm::kColumns) col = 1, row++;
      if (row > rows) row = 1, page++;
    }
    Check(page < pages.size());
    col += static_cast<int>(text.size());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 10) return 0;
  dm::fuzz::EnterScratchDir();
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

  const dm::fuzz::DataFiles files =
      dm::fuzz::PlaceDataFiles(data[0], prefixLength, cityLength, rest);
  const std::string& prefix = files.prefix;
  const std::string& city = files.city;
  const Kind prefixKind = files.prefixKind;
  const Kind cityKind = files.cityKind;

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
  for (int i = rows * dm::kColumns; i < dm::kCellCount; i++)
    dm::program().video.cells[i] = kUntouched;

  console.watched = &dm::program().video;
  static const char* const kCodes[7] = {"818", "213", "714", "619", "805", "602", "310"};
  const bool plainArea = report == 1 && text.empty();
  const int area = data[5] % 7 + 1;
  switch (report) {
    case 0:
      dm::LookupNumber(text);
      break;
    case 1:
      dm::ListAreaCode(plainArea ? std::string(kCodes[area - 1]) : text);
      break;
    case 2:
      dm::ListCityPrefixes(text);
      break;
    default:
      dm::ListCities();
      break;
  }
  console.pages.push_back(dm::program().video);  // the last page, which no key ends
  const bool readable = cityKind == Kind::kRegular && prefixKind == Kind::kRegular;
  if (plainArea && readable) CheckAreaListing(console.pages, rows, area, prefix, city);
  if (report == 2 && readable) CheckCityPrefixes(console.pages, rows, text, prefix, city);
  if (report == 3 && cityKind == Kind::kRegular) CheckCityList(console.pages, rows, city);

  const dm::Program& p = dm::program();
  Check(p.video.rows == rows && p.settings.screenLines == rows);
  Check(p.cursorRow >= 1 && p.cursorRow <= rows && p.cursorCol >= 1 && p.cursorCol <= dm::kColumns);
  for (int i = rows * dm::kColumns; i < dm::kCellCount; i++) Check(p.video.cells[i] == kUntouched);
  dm::fuzz::CheckDataFilesUntouched(files);
  return 0;
}
