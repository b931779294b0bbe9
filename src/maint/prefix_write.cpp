// Single-byte writes into the prefix file for the settings screens and the editor.
#include "maint/prefix_write.h"

#include "data/file_routines.h"
#include "data/prefix_file.h"

namespace dm {

int16_t WritePrefixBytes(int32_t position, const std::string& bytes) {
  int16_t handle = 0;
  int16_t error = 0;
  DosOpen(kPrefixFileName, kAccessReadWrite, kShareCompatibility, handle, error);
  if (error != 0) return error;
  DosSeek(handle, position);
  // One write: DosWrite refuses a range that passes the end of the file
  // whole, so a save into a short file changes no byte.
  int16_t written = 0;
  DosWrite(handle, bytes, written, error);
  DosClose(handle);
  return error;
}

}  // namespace dm
