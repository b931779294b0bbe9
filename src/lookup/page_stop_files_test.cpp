// A report that stops at "Press any key to continue" holds no data file for
// the wait: another instance may save meanwhile. The files are opened again
// after the key; a file that cannot be opened then ends the report with its
// error line.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/file_names.h"
#include "data/file_routines.h"
#include "data/scoped_handle.h"
#include "lookup/area_listing.h"
#include "lookup/city_prefix_listing.h"
#include "lookup/number_lookup.h"
#include "screen/cell_writer.h"
#include "screen/program_state.h"
#include "support/page_recorder.h"
#include "support/scripted_console.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

struct Report {
  const char* query;
  std::function<void()> run;
  const char* lastLine;  // what the report's last page shows when it runs to its end
};

const std::vector<Report>& Reports() {
  static const std::vector<Report> reports = {
      {"818", [] { ListAreaCode("818"); }, " 999 - BURBANK"},
      {"555", [] { LookupNumber("555"); }, "in the 310 area code"},
      {"BURBANK",
       [] {
         std::string city = "BURBANK";
         ListCityPrefixes(city);
       },
       " 999"},
  };
  return reports;
}

class PageStopFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Every prefix of every area code is BURBANK's: each report fills pages.
    dir.Write(kPrefixFileName, std::string(5600, '\x01') + testing::MakePrefixFile().substr(5600));
    dir.Write(kCityFileName, testing::MakeCityFile({"BURBANK"}));
  }
  // A fresh screen with the flow cursor near the last row: the page stop comes soon.
  void Fresh() {
    testing::ResetProgram(pager);
    ClearScreen();
    program().cursorRow = 20;
  }
  bool Shows(const std::string& text) const {
    for (int r = 1; r <= 25; r++) {
      if (testing::RowText(r).find(text) != std::string::npos) return true;
    }
    return false;
  }

  testing::TempDir dir;
  testing::PageRecorder pager;
};

TEST_F(PageStopFilesTest, NothingIsHeldWhileAPageStopWaits) {
  for (const Report& report : Reports()) {
    Fresh();
    int waits = 0;
    pager.atWait = [&] {
      waits++;
      testing::ExpectDataFilesClosed();
    };
    report.run();
    EXPECT_GE(waits, 1) << report.query;
    EXPECT_TRUE(Shows(report.lastLine)) << report.query << " did not run to its end";
    testing::ExpectDataFilesClosed();
  }
}

TEST_F(PageStopFilesTest, AFileTakenDuringTheWaitEndsTheReportWithItsErrorLine) {
  struct Taken {
    const char* name;
    const char* line;
  };
  for (const Taken& taken :
       {Taken{kPrefixFileName, "Can't read DIALMAP.DAT (in use by another program)"},
        Taken{kCityFileName, "Can't read DMCITY.DAT (in use by another program)"}}) {
    for (const Report& report : Reports()) {
      if (std::string(report.query) == "BURBANK" && taken.name == kCityFileName) continue;
      Fresh();
      ScopedHandle other;  // another instance saving, from the first wait on
      int waits = 0;
      pager.atWait = [&] {
        if (waits++ == 0) {
          ASSERT_EQ(other.Open(taken.name, kAccessReadWrite, kShareCompatibility), 0);
        }
      };
      report.run();
      const std::string subject = report.query;
      EXPECT_TRUE(Shows(subject + " - ERROR: " + taken.line)) << subject << " / " << taken.name;
      EXPECT_FALSE(Shows(report.lastLine)) << subject << " went on after the failed open";
      EXPECT_EQ(waits, 1) << subject;
      other.Close();
      testing::ExpectDataFilesClosed();
    }
  }
}

// The pages of a plain run: every wait is answered at once, so a report
// keeps its files through its page stops instead of closing and opening
// them again for nothing; other instances are kept out as for any one page.
class AtOnce : public testing::PageRecorder {
 public:
  bool AnswersAtOnce() const override { return true; }
};

TEST_F(PageStopFilesTest, PagesAnsweredAtOnceKeepTheFilesOpenThroughTheStop) {
  AtOnce atOnce;
  for (const Report& report : Reports()) {
    testing::ResetProgram(atOnce);
    ClearScreen();
    program().cursorRow = 20;
    int waits = 0;
    atOnce.atWait = [&] {
      waits++;
      int16_t handle = 0, error = 0;
      DosOpen(kPrefixFileName, kAccessReadWrite, kShareCompatibility, handle, error);
      EXPECT_NE(error, 0) << report.query << ": the prefix file was let go at a page stop";
      if (error == 0) DosClose(handle);
    };
    report.run();
    EXPECT_GE(waits, 1) << report.query;
    EXPECT_TRUE(Shows(report.lastLine)) << report.query << " did not run to its end";
    testing::ExpectDataFilesClosed();
  }
}

}  // namespace
}  // namespace dm
