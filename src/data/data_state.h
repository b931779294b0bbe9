// Program-wide state of the data layer: the table of open file handles and
// the snapshot in force. Kept in one struct, beside the screen layer's program(),
// so that one reset gives a test the state a run starts with, whatever an
// earlier test left behind.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace dm {

inline constexpr int kMaxHandles = 20;  // as many as a process of the old system had

// One slot of the handle table: handle k names slot k - 1.
struct OpenFile {
  int fd = -1;  // -1 and no bytes: the slot is free
  int access = 0;
  uint32_t offset = 0;
  const std::string* bytes = nullptr;  // a file of the snapshot in force: read from memory
  bool free() const { return fd < 0 && bytes == nullptr; }
};

struct DataSnapshot;

struct DataState {
  std::array<OpenFile, kMaxHandles> openFiles{};
  // The data set lies in a system place: the first open for writing copies it
  // into saveCopyDirectory first (data/save_copy.h).
  bool copyBeforeSave = false;
  std::string saveCopyDirectory;
  // The snapshot whose files the opens read, or nullptr (data_snapshot.h).
  const DataSnapshot* snapshot = nullptr;
};

// The one instance.
inline DataState& dataState() {
  static DataState instance;
  return instance;
}
// Closes every handle still open and puts the data state back as at start.
void ResetDataState();

}  // namespace dm
