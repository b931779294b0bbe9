// The one data-layer state, and its reset: every handle still open closed.
#include "data/data_state.h"

#include <unistd.h>

namespace dm {

void ResetDataState() {
  for (const OpenFile& f : dataState().openFiles) {
    if (f.fd >= 0) close(f.fd);
  }
  dataState() = DataState{};
}

}  // namespace dm
