// The city-prefix listing: find the city by name, print its title with area
// code and call class, then every prefix of its area code that it holds.
#include "lookup/city_prefix_listing.h"

#include <cstdint>

#include "data/city_file.h"
#include "data/prefix_city.h"
#include "data/reference_tables.h"
#include "lookup/classify.h"
#include "lookup/report_errors.h"
#include "lookup/read_files.h"
#include "screen/flow_printer.h"
#include "screen/program_state.h"
#include "text/strip.h"

namespace dm {

void ListCityPrefixes(std::string& cityText) {
  const Settings& s = settings();
  cityText = WithoutOuterSpaces(cityText);
  const std::string shown = UpperAZ(cityText);

  int16_t city = kNoCity;
  {
    ReadFiles cities(ReadFiles::kCityFile);
    if (!cities.ok()) {
      PrintErrorLine(shown, cities.FailureText());
      return;
    }
    // An empty name would match the first blank record, which names no city.
    if (!cityText.empty()) city = FindCityNumber(cities.city(), cityText, CitySeek::kByPosition);
  }
  if (city == kNoCity) {
    PrintErrorLine(shown, "City not supported by DIALMAP");
    return;
  }

  // The prefix file is opened before the title, so that a file that cannot
  // be read gives one error line in place of a listing.
  ReadFiles files(ReadFiles::kPrefixFile);
  if (!files.ok()) {
    PrintErrorLine(shown, files.FailureText());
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
    // A file that cannot be opened again after a page stop ends the listing.
    if (!files.ok()) {
      PrintErrorLine(shown, files.FailureText());
      return;
    }
    if (ReadPrefixByte(files.prefix(), area, p) == city) {
      FlowPrint(IntToText(p), s.foregroundColor, s.backgroundColor, kFlowStay);
    }
  }
  files.Close();
  FlowPrint("", s.foregroundColor, s.backgroundColor, kFlowNewLine);
  FlowPrint("", s.foregroundColor, s.backgroundColor, kFlowNewLine);
}

}  // namespace dm
