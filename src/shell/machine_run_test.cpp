// The records run on a data directory whose city file goes missing after the
// start-up check: each report that cannot read it is one error record with
// the reason, and the run's status is trouble.
#include "shell/machine_run.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "shell/shell_fixture_test.h"

namespace dm {
namespace {

using MachineRunTest = testing::ShellFixture;

TEST_F(MachineRunTest, ADataFileUnreadableDuringAReportIsOneErrorRecordAndTrouble) {
  std::remove("dmcity.dat");
  const int fd = open("out.tsv", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  const ExitStatus status = RunRecords("818-555 818 BURBANK", OutputFormat::kTsv, fd);
  close(fd);
  EXPECT_EQ(status, ExitStatus::kTrouble);
  std::string expected = "query\tkind\tarea_code\tprefix\tline\tcity\tclass\tassigned\terror\n";
  for (const char* word : {"818-555", "818", "BURBANK"}) {
    expected +=
        std::string(word) + "\terror\t\t\t\t\t\tfalse\tCan't read DMCITY.DAT (file not found)\n";
  }
  EXPECT_EQ(dir.Read("out.tsv"), expected);
}

}  // namespace
}  // namespace dm
