// The files of one operation: opened together, let go for each page stop.
#include "lookup/read_files.h"

#include "data/file_names.h"
#include "data/file_routines.h"
#include "lookup/report_errors.h"
#include "screen/program_state.h"

namespace dm {

// Keeps an operation's data files open between page stops. The constructor opens them, then makes
// this object the page stop listener; the destructor puts the previous listener back, so nested
// instances must end in reverse order.
ReadFiles::ReadFiles(Which which) : which_(which), outer_(program().pageStopListener) {
  Open();
  program().pageStopListener = this;
}

ReadFiles::~ReadFiles() { program().pageStopListener = outer_; }

void ReadFiles::Open() {
  if (which_ & kPrefixFile) {
    error_ = prefix_.Open(kPrefixFileName, kAccessRead, kShareDenyWrite);
    if (error_ != 0) {
      failedTitle_ = kPrefixFileTitle;
      return;
    }
  }
  if (which_ & kCityFile) {
    error_ = city_.Open(kCityFileName, kAccessRead, kShareDenyWrite);
    if (error_ != 0) {
      failedTitle_ = kCityFileTitle;
      prefix_.Close();
    }
  }
}

std::string ReadFiles::FailureText() const { return OpenFailureText(failedTitle_, error_); }

void ReadFiles::Close() {
  city_.Close();
  prefix_.Close();
}

void ReadFiles::BeforePageStop() {
  // After a failed open or a final Close both handles are 0, so AfterPageStop reopens nothing and
  // error_ stands.
  letGo_ = prefix_.get() != 0 || city_.get() != 0;
  Close();
}

void ReadFiles::AfterPageStop() {
  if (letGo_) Open();
  letGo_ = false;
}

}  // namespace dm
