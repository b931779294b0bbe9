#include "screen/program_state.h"

namespace dm {

Program& program() {
  static Program instance;
  return instance;
}

}  // namespace dm
