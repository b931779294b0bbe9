// A consistent snapshot of both data files for a stream run: each read once,
// whole, at the start, under the read lock (read, deny write) every reading
// operation takes, then closed. While a snapshot is in force, an open of
// either file for reading is answered from the snapshot's bytes, so that
// every report reads what the files held at the start, through the same
// file routines and with the same texts; nothing is written.
#pragma once

#include <cstdint>
#include <string>

namespace dm {

// One file as the snapshot found it.
struct SnapshotFile {
  std::string name;       // the bare name every operation opens
  int16_t openError = 0;  // the error code of the open at the start; 0 when read
  std::string bytes;      // the file's bytes, as far as any reader can reach
};

struct DataSnapshot {
  SnapshotFile prefixFile;
  SnapshotFile cityFile;
};

// The bytes of a file kept at most: more than every reader reaches (the
// prefix file's 5604 bytes, city record 255) and a bound on the memory.
inline constexpr size_t kSnapshotFileLimit = 1 << 16;

// Reads both files in the current directory: opened together (the prefix
// file first, as the reports open them), read, closed. A file that cannot
// be opened or read keeps the error code of that failure: every later open
// of it fails with that code, as the open then would have.
DataSnapshot TakeSnapshot();

// Puts snapshot in force for the life of the scope: opens of its two files
// for reading are answered from memory; an open of them for writing is
// refused (access denied). Not nested.
class SnapshotScope {
 public:
  explicit SnapshotScope(const DataSnapshot& snapshot);
  ~SnapshotScope();
  SnapshotScope(const SnapshotScope&) = delete;
  SnapshotScope& operator=(const SnapshotScope&) = delete;
};

}  // namespace dm
