// The city-prefix listing: find the city by name, print its title with area
// code and call class, then every prefix of its area code that it holds.
#include "lookup/city_prefix_listing.h"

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

void StripOuterSpaces(std::string& text) {
  const size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) {
    text.clear();
    return;
  }
  text = text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

}  // namespace

void ListCityPrefixes(std::string& cityText) {
  const Settings& s = settings();
  StripOuterSpaces(cityText);
  const std::string shown = UpperAZ(cityText);

  int16_t handle = 0;
  int16_t error = 0;
  DosOpen(kCityFileName, kAccessRead, kShareDenyWrite, handle, error);
  if (error != 0) {
    PrintErrorLine(shown, OpenFailureText("DMCITY.DAT", error));
    return;
  }
  // An empty name would match the first blank record, which names no city.
  const int16_t city =
      cityText.empty() ? kNoCity : FindCityNumber(handle, cityText, CitySeek::kByPosition);
  DosClose(handle);
  if (city == kNoCity) {
    PrintErrorLine(shown, "City not supported by DIALMAP");
    return;
  }

  // The prefix file is opened before the title, so that a file that cannot
  // be read gives one error line in place of a listing.
  DosOpen(kPrefixFileName, kAccessRead, kShareDenyWrite, handle, error);
  if (error != 0) {
    PrintErrorLine(shown, OpenFailureText("DIALMAP.DAT", error));
    return;
  }

  const int16_t areaCode = CityAreaCode(city);
  const std::string suffix = CallClassText(cityText);
  const std::string title = shown + " (" + IntToText(areaCode).substr(1) + " area code)" + suffix;
  FlowPrint(title, s.highlightColor, s.backgroundColor, kFlowNewLine);
  FlowPrint(std::string(cityText.size() + suffix.size() + 16, '-'), s.highlightColor,
            s.backgroundColor, kFlowNewLine);

  const int16_t area = AreaCodeIndex(areaCode);
  for (int16_t p = 201; p <= 999; p++) {
    // Code 0, not a space: a byte past the end of a short file reads as unassigned.
    std::string cityByte(1, '\0');
    int16_t count = 0;
    DosSeek(handle, PrefixPosition(area, p));
    DosRead(handle, cityByte, count, error);
    if (static_cast<unsigned char>(cityByte[0]) == city) {
      FlowPrint(IntToText(p), s.foregroundColor, s.backgroundColor, kFlowStay);
    }
  }
  DosClose(handle);
  FlowPrint("", s.foregroundColor, s.backgroundColor, kFlowNewLine);
  FlowPrint("", s.foregroundColor, s.backgroundColor, kFlowNewLine);
}

}  // namespace dm
