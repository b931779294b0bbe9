// The list of cities: the 199 records of the city file, read in one go and
// closed before anything is shown, then printed upper-cased and untrimmed
// three to a row through the flow printer's column stops and pager.
#include "maint/city_list.h"

#include <array>
#include <string>

#include "data/city_file.h"
#include "lookup/read_files.h"
#include "lookup/report_errors.h"
#include "maint/file_failure.h"
#include "screen/flow_printer.h"
#include "screen/program_state.h"
#include "text/upper_case.h"

namespace dm {

void ListCities() {
  std::array<std::string, kMaxCities> fields;
  {
    const ReadFiles cities(ReadFiles::kCityFile);
    if (!cities.ok()) {
      PrintErrorLine(cities.failedTitle(), ReadFailureText(cities.error()));
      return;
    }
    fields = ReadAllCityFields(cities.city());
  }

  for (const std::string& field : fields) {
    FlowPrint(UpperAZ(field), settings().foregroundColor, settings().backgroundColor,
              kFlowColumnStop);
  }
}

}  // namespace dm
