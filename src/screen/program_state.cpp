// The one instance of the program-wide screen state.
#include "screen/program_state.h"

namespace dm {

Program& program() {
  static Program instance;
  return instance;
}

}  // namespace dm
