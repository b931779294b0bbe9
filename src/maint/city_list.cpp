// The list of cities: the 199 records of the city file, read in one go and
// closed before anything is shown, then printed upper-cased and untrimmed
// three to a row through the flow printer's column stops and pager.
#include "maint/city_list.h"

#include <cstdint>
#include <string>

#include "data/city_file.h"
#include "data/file_routines.h"
#include "data/prefix_file.h"
#include "lookup/report_errors.h"
#include "maint/file_failure.h"
#include "screen/flow_printer.h"
#include "screen/program_state.h"

namespace dm {

void ListCities() {
  int16_t handle = 0;
  int16_t error = 0;
  DosOpen(kCityFileName, kAccessRead, kShareDenyWrite, handle, error);
  if (error != 0) {
    PrintErrorLine(kCityFileTitle, ReadFailureText(error));
    return;
  }
  const auto fields = ReadAllCityFields(handle);
  DosClose(handle);

  for (const std::string& field : fields) {
    FlowPrint(UpperAZ(field), settings().foregroundColor, settings().backgroundColor,
              kFlowColumnStop);
  }
}

}  // namespace dm
