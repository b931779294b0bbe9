// The self-closing handle over DosOpen and DosClose.
#include "data/scoped_handle.h"

#include "data/file_routines.h"

namespace dm {

int16_t ScopedHandle::Open(const std::string& name, int access, int share) {
  Close();
  int16_t error = 0;
  DosOpen(name, access, share, handle_, error);
  return error;
}

void ScopedHandle::Close() {
  if (handle_ != 0) DosClose(handle_);
  handle_ = 0;
}

}  // namespace dm
