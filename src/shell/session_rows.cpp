// The session's rows from the stored setting and the terminal's rows.
#include "shell/session_rows.h"

namespace dm {

int SessionRows(int stored, int rowsAvailable) {
  const int wanted = stored == 43 || stored == 50 ? stored : 25;
  if (rowsAvailable >= wanted) return wanted;
  if (rowsAvailable >= 25) return 25;
  if (rowsAvailable >= kFewestRows) return rowsAvailable;
  return 25;
}

}  // namespace dm
