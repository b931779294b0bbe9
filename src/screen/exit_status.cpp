// The one way out.
#include "screen/exit_status.h"

#include <cstdlib>

namespace dm {

void EndProgram(int code) { std::exit(code); }

}  // namespace dm
