// The data files one operation reads, opened for it (the prefix file first)
// for reading with deny-write sharing, and closed on every way out of it.
// While they are open, every page stop closes them for its wait and opens
// them again after the key, so that a listing left standing at "Press any
// key to continue" blocks no other instance's save.
#pragma once

#include <cstdint>
#include <string>

#include "data/scoped_handle.h"
#include "screen/page_stop.h"

namespace dm {

class ReadFiles : public PageStopListener {
 public:
  enum Which { kPrefixFile = 1, kCityFile = 2, kBothFiles = 3 };

  // Opens the files `which` names; on a failure none stays open.
  explicit ReadFiles(Which which);
  ~ReadFiles() override;
  ReadFiles(const ReadFiles&) = delete;
  ReadFiles& operator=(const ReadFiles&) = delete;

  // True while every file wanted is open (or let go for a page stop). False
  // once an open failed, at the start or again after a page stop: the
  // operation then tells FailureText and ends.
  bool ok() const { return error_ == 0; }
  // The error code of the open that failed (0 while ok) and that file's title.
  int16_t error() const { return error_; }
  const char* failedTitle() const { return failedTitle_; }
  // The report's error-line message for the open that failed.
  std::string FailureText() const;

  int16_t prefix() const { return prefix_.get(); }
  int16_t city() const { return city_.get(); }
  // Closes both files for good, before the operation's last lines.
  void Close();

  void BeforePageStop() override;
  void AfterPageStop() override;

 private:
  void Open();

  Which which_;
  ScopedHandle prefix_;
  ScopedHandle city_;
  int16_t error_ = 0;
  const char* failedTitle_ = "";
  bool letGo_ = false;  // closed for a page stop, to be opened again after it
  PageStopListener* outer_;
};

}  // namespace dm
