// Taking the snapshot through the file routines themselves, so that the
// locks, the refusals and their codes are those of any reading operation.
#include "data/data_snapshot.h"

#include "data/data_state.h"
#include "data/file_errors.h"
#include "data/file_names.h"
#include "data/file_routines.h"
#include "data/scoped_handle.h"

namespace dm {
namespace {

// Reads the whole file (up to the limit) from handle into file.bytes.
void ReadWhole(int16_t handle, SnapshotFile& file) {
  std::string block(4096, '\0');
  while (file.bytes.size() < kSnapshotFileLimit) {
    int16_t count = 0, error = 0;
    DosSeek(handle, static_cast<int32_t>(file.bytes.size()) + 1);
    DosRead(handle, block, count, error);
    if (error > 0) {
      file.openError = error;
      file.bytes.clear();
      return;
    }
    file.bytes.append(block, 0, static_cast<size_t>(count));
    if (error != kFileOk) return;  // the end of the file
  }
  file.bytes.resize(kSnapshotFileLimit);
}

}  // namespace

DataSnapshot TakeSnapshot() {
  DataSnapshot s;
  s.prefixFile.name = kPrefixFileName;
  s.cityFile.name = kCityFileName;
  ScopedHandle prefix, city;
  s.prefixFile.openError = prefix.Open(kPrefixFileName, kAccessRead, kShareDenyWrite);
  s.cityFile.openError = city.Open(kCityFileName, kAccessRead, kShareDenyWrite);
  // Both are read while both are held, so neither can change in between.
  if (s.prefixFile.openError == 0) ReadWhole(prefix.get(), s.prefixFile);
  if (s.cityFile.openError == 0) ReadWhole(city.get(), s.cityFile);
  return s;
}

SnapshotScope::SnapshotScope(const DataSnapshot& snapshot) { dataState().snapshot = &snapshot; }

SnapshotScope::~SnapshotScope() { dataState().snapshot = nullptr; }

}  // namespace dm
