// The data files one operation reads, opened for it (the prefix file first) for
// reading with deny-write sharing, and closed on every way out of it.
#pragma once

#include <cstdint>
#include <string>

#include "data/scoped_handle.h"

namespace dm {

class ReadFiles {
 public:
  enum Which { kPrefixFile = 1, kCityFile = 2, kBothFiles = 3 };

  // Opens the files `which` names; on a failure none stays open.
  explicit ReadFiles(Which which);

  // True while every file wanted is open.
  bool ok() const { return error_ == 0; }
  // The error code of the open that failed (0 while ok) and that file's title.
  int16_t error() const { return error_; }
  const char* failedTitle() const { return failedTitle_; }
  // The report's error-line message for the open that failed.
  std::string FailureText() const;

  int16_t prefix() const { return prefix_.get(); }
  int16_t city() const { return city_.get(); }
  // Closes both files before the report's last lines.
  void Close();

 private:
  Which which_;
  ScopedHandle prefix_;
  ScopedHandle city_;
  int16_t error_ = 0;
  const char* failedTitle_ = "";
};

}  // namespace dm
