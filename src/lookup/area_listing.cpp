// The area-code listing: prefixes 201..999 of one area code, three entries
// to a row, each with its city or "NOT ASSIGNED".
#include "lookup/area_listing.h"

#include <cstdint>

#include "data/city_file.h"
#include "data/file_routines.h"
#include "data/prefix_file.h"
#include "data/reference_tables.h"
#include "lookup/classify.h"
#include "lookup/report_errors.h"
#include "screen/flow_printer.h"
#include "screen/program_state.h"

namespace dm {
namespace {

void PrintEntry(int16_t prefix, int16_t area, int16_t prefixHandle, int16_t cityHandle) {
  const Settings& s = settings();
  // Code 0, not a space: a byte past the end of a short file reads as unassigned.
  std::string cityByte(1, '\0');
  int16_t count = 0;
  int16_t error = 0;
  DosSeek(prefixHandle, PrefixPosition(area, prefix));
  DosRead(prefixHandle, cityByte, count, error);
  const int n = static_cast<unsigned char>(cityByte[0]);
  const std::string field = ReadCityField(cityHandle, n, CitySeek::kByPosition);

  const bool assigned = !WithoutTrailingSpaces(field).empty();
  const std::string entry = assigned ? UpperAZ(field) : "NOT ASSIGNED";
  const int color = assigned ? s.highlightColor : s.foregroundColor;
  FlowPrint(IntToText(prefix) + " - ", color, s.backgroundColor, kFlowStay);
  FlowPrint(entry, color, s.backgroundColor, kFlowColumnStop);
}

}  // namespace

void ListAreaCode(const std::string& areaText) {
  const Settings& s = settings();
  const int16_t area = AreaCodeIndex(TextToInt(areaText));
  if (area == 0) {
    FlowPrint("", s.foregroundColor, s.backgroundColor, kFlowNewLine);
    PrintErrorLine(areaText, "Not a valid area code!");
    return;
  }

  // Both files are opened before the header, so that a file that cannot be
  // read gives one error line in place of a listing.
  int16_t prefixHandle = 0;
  int16_t cityHandle = 0;
  int16_t error = 0;
  DosOpen(kPrefixFileName, kAccessRead, kShareDenyWrite, prefixHandle, error);
  if (error != 0) {
    FlowPrint("", s.foregroundColor, s.backgroundColor, kFlowNewLine);
    PrintErrorLine(areaText, OpenFailureText("DIALMAP.DAT", error));
    return;
  }
  DosOpen(kCityFileName, kAccessRead, kShareDenyWrite, cityHandle, error);
  if (error != 0) {
    DosClose(prefixHandle);
    FlowPrint("", s.foregroundColor, s.backgroundColor, kFlowNewLine);
    PrintErrorLine(areaText, OpenFailureText("DMCITY.DAT", error));
    return;
  }

  FlowPrint("", s.foregroundColor, s.backgroundColor, kFlowNewLine);
  PrintEcho("AREA CODE " + areaText, s.highlightColor, kFlowNewLine);
  FlowPrint("-------------", s.foregroundColor, s.backgroundColor, kFlowNewLine);
  for (int16_t p = 201; p <= 999; p++) PrintEntry(p, area, prefixHandle, cityHandle);
  DosClose(cityHandle);
  DosClose(prefixHandle);
  FlowPrint("", s.foregroundColor, s.backgroundColor, kFlowNewLine);
  FlowPrint("", s.foregroundColor, s.backgroundColor, kFlowNewLine);
}

}  // namespace dm
