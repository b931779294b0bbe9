// The area-code listing: prefixes 201..999 of one area code, three entries
// to a row, each with its city or "NOT ASSIGNED".
#include "lookup/area_listing.h"

#include <cstdint>

#include "data/city_file.h"
#include "data/prefix_city.h"
#include "data/reference_tables.h"
#include "lookup/classify.h"
#include "lookup/report_errors.h"
#include "lookup/read_files.h"
#include "screen/flow_printer.h"
#include "screen/program_state.h"

namespace dm {
namespace {

void PrintEntry(int16_t prefix, int16_t area, const ReadFiles& files) {
  const Settings& s = settings();
  const PrefixCity city =
      ReadPrefixCity(files.prefix(), files.city(), area, prefix, CitySeek::kByPosition);
  // The record untrimmed: its trailing spaces are written in the entry's colour.
  const std::string entry = city.assigned() ? UpperAZ(city.field) : "NOT ASSIGNED";
  const int color = city.assigned() ? s.highlightColor : s.foregroundColor;
  FlowPrint(IntToText(prefix) + " - ", color, s.backgroundColor, kFlowStay);
  FlowPrint(entry, color, s.backgroundColor, kFlowColumnStop);
}

// The listing's error line: in place of the listing, or ending it when a
// file cannot be opened again after a page stop.
void FailListing(const std::string& areaText, const std::string& message) {
  const Settings& s = settings();
  FlowPrint("", s.foregroundColor, s.backgroundColor, kFlowNewLine);
  PrintErrorLine(areaText, message);
}

}  // namespace

void ListAreaCode(const std::string& areaText) {
  const Settings& s = settings();
  const int16_t area = AreaCodeIndex(TextToInt(areaText));
  if (area == 0) {
    FailListing(areaText, "Not a valid area code!");
    return;
  }

  // Both files are opened before the header, so that a file that cannot be
  // read gives one error line in place of a listing.
  ReadFiles files(ReadFiles::kBothFiles);
  if (!files.ok()) {
    FailListing(areaText, files.FailureText());
    return;
  }

  FlowPrint("", s.foregroundColor, s.backgroundColor, kFlowNewLine);
  PrintEcho("AREA CODE " + areaText, s.highlightColor, kFlowNewLine);
  FlowPrint("-------------", s.foregroundColor, s.backgroundColor, kFlowNewLine);
  for (int16_t p = 201; p <= 999; p++) {
    if (!files.ok()) {
      FailListing(areaText, files.FailureText());
      return;
    }
    PrintEntry(p, area, files);
  }
  files.Close();
  FlowPrint("", s.foregroundColor, s.backgroundColor, kFlowNewLine);
  FlowPrint("", s.foregroundColor, s.backgroundColor, kFlowNewLine);
}

}  // namespace dm
