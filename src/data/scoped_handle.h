// A handle of the file routines that closes itself on every way out of the
// scope that opened it.
#pragma once

#include <cstdint>
#include <string>

namespace dm {

class ScopedHandle {
 public:
  ScopedHandle() = default;
  ~ScopedHandle() { Close(); }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;

  // DosOpen in place of the handle held (which is closed first). Returns the
  // error code; 0 means the file is open.
  int16_t Open(const std::string& name, int access, int share);
  // Closes the handle held, if any.
  void Close();
  // The handle for the file routines; 0 when none is held.
  int16_t get() const { return handle_; }

 private:
  int16_t handle_ = 0;
};

}  // namespace dm
