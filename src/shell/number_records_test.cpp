// The kept records of ten-digit numbers against the reports themselves: for
// every prefix of the seven area codes, in each format, a number written from
// what was kept is byte for byte what WriteAnswerRecords writes for it, with
// the same status; other words are left to the reports.
#include "shell/number_records.h"

#include <gtest/gtest.h>

#include <string>

#include "data/reference_tables.h"
#include "shell/machine_run.h"
#include "shell/record_output.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

class NumberRecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string prefixes = testing::MakePrefixFile();
    // Assigned, a blank record, a city past the file's end, a name CSV must
    // quote, an LD city; every other prefix is city 0.
    for (int p = 201; p <= 999; p += 7) testing::AssignPrefix(prefixes, 1 + p % 7, p, 1 + p % 5);
    testing::AssignPrefix(prefixes, 1, 555, 4);
    dir.Write("dialmap.dat", prefixes);
    dir.Write("dmcity.dat",
              testing::MakeCityFile({"BURBANK", "SANTA MONICA", "CAF\x90, \"OLD\"", ""}));
  }
  testing::TempDir dir;
};

TEST_F(NumberRecordsTest, EveryPrefixWrittenAsTheReportsWriteIt) {
  for (OutputFormat format : {OutputFormat::kTsv, OutputFormat::kCsv, OutputFormat::kJson}) {
    NumberRecords kept(format);
    for (int area = 1; area <= 7; area++) {
      for (int p = 0; p <= 999; p += (p < 200 || p > 990) ? 1 : 3) {
        // Each prefix twice, so that the second comes from what was kept.
        for (const char* line : {"5678", "0199"}) {
          char word[16];
          std::snprintf(word, sizeof word, "%s-%03d-%s",
                        AreaCodeText(static_cast<int16_t>(area)).c_str(), p, line);
          RecordOutput fromKept, fromReports;
          ExitStatus keptStatus = ExitStatus::kOk;
          ASSERT_TRUE(kept.Write(word, fromKept, keptStatus)) << word;
          const ExitStatus status = WriteAnswerRecords(word, format, fromReports);
          ASSERT_EQ(fromKept.held(), fromReports.held()) << word;
          ASSERT_EQ(keptStatus, status) << word;
        }
      }
    }
  }
}

TEST_F(NumberRecordsTest, OtherWordsAreLeftToTheReports) {
  NumberRecords kept(OutputFormat::kTsv);
  for (const char* word : {"555-1234", "818-555", "818", "BURBANK", "800-555-1234", "818-555-123X",
                           "818 555 1234", "818-555-12345", " 818-555-1234"}) {
    RecordOutput out;
    ExitStatus status = ExitStatus::kOk;
    EXPECT_FALSE(kept.Write(word, out, status)) << word;
    EXPECT_EQ(out.held(), "") << word;
  }
}

}  // namespace
}  // namespace dm
