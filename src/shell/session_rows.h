// The number of rows a session runs at, chosen at start and again at every
// wait after a resize (Program::rowsRule). The stored setting (25, 43 or 50)
// when the terminal shows it, else 25 when it shows 25, else the terminal's
// own rows down to 18: the most common terminal has 24 rows, and every
// screen fits in 18. Below that 25 stays, and the console shows its notice.
#pragma once

namespace dm {

inline constexpr int kFewestRows = 18;

// The rows to run at for a stored row setting and the rows the terminal
// shows now at 80 columns or more (0 when it is narrower). Any stored value
// other than 43 or 50 counts as 25. The setting itself is never changed.
int SessionRows(int stored, int rowsAvailable);

}  // namespace dm
