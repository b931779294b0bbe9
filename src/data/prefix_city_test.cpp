// The shared prefix reader, the scoped handle and the data-layer reset, on
// small files where a wrong seek, a stale byte or a leaked handle shows.
#include "data/prefix_city.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data_state.h"
#include "data/file_errors.h"
#include "data/file_names.h"
#include "data/file_routines.h"
#include "data/prefix_file.h"
#include "data/reference_tables.h"
#include "data/scoped_handle.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

using testing::TempDir;

class PrefixCityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string prefixes = testing::MakePrefixFile();
    testing::AssignPrefix(prefixes, 1, 555, 2);    // 818-555: burbank
    testing::AssignPrefix(prefixes, 7, 201, 3);    // 310-201: a blank record
    testing::AssignPrefix(prefixes, 3, 999, 250);  // 714-999: past the city file
    testing::AssignPrefix(prefixes, 7, 999, 1);    // the last byte of the blocks
    dir.Write(kPrefixFileName, prefixes);
    dir.Write(kCityFileName, testing::MakeCityFile({"glendale", "burbank", ""}));
    EXPECT_EQ(prefix.Open(kPrefixFileName, kAccessRead, kShareDenyWrite), 0);
    EXPECT_EQ(city.Open(kCityFileName, kAccessRead, kShareDenyWrite), 0);
  }
  TempDir dir;
  ScopedHandle prefix;
  ScopedHandle city;
};

TEST_F(PrefixCityTest, ByteFieldNameAndAssigned) {
  struct Case {
    int area, prefix, number;
    std::string field, name;
  };
  const std::vector<Case> cases = {
      {1, 555, 2, "burbank         ", "BURBANK"},  {1, 556, 0, std::string(16, ' '), ""},
      {7, 201, 3, std::string(16, ' '), ""},       {3, 999, 250, std::string(16, ' '), ""},
      {7, 999, 1, "glendale        ", "GLENDALE"},
  };
  for (CitySeek how : {CitySeek::kByPosition, CitySeek::kByRecord}) {
    for (const Case& c : cases) {
      const PrefixCity got = ReadPrefixCity(prefix.get(), city.get(), c.area, c.prefix, how);
      EXPECT_EQ(got.cityNumber, c.number) << c.area << "-" << c.prefix;
      EXPECT_EQ(got.field, c.field) << c.area << "-" << c.prefix;
      EXPECT_EQ(got.name, c.name) << c.area << "-" << c.prefix;
      EXPECT_EQ(got.assigned(), !c.name.empty()) << c.area << "-" << c.prefix;
    }
  }
}

TEST_F(PrefixCityTest, ABytePastTheEndOfAShortFileIsUnassigned) {
  prefix.Close();
  std::string cut(static_cast<size_t>(PrefixPosition(1, 555) - 1), ' ');  // city 32 each
  dir.Write(kPrefixFileName, cut);
  ASSERT_EQ(prefix.Open(kPrefixFileName, kAccessRead, kShareDenyWrite), 0);
  EXPECT_EQ(ReadPrefixByte(prefix.get(), 1, 555), 0);
  EXPECT_EQ(ReadPrefixByte(prefix.get(), 1, 554), 32);
}

TEST_F(PrefixCityTest, TheScopedHandleLetsGoOnEveryWayOut) {
  {
    ScopedHandle writer;
    // Held by the fixture's readers: the write lock is refused and nothing is held.
    EXPECT_EQ(writer.Open(kPrefixFileName, kAccessReadWrite, kShareDenyAll), kSharingViolation);
    EXPECT_EQ(writer.get(), 0);
    prefix.Close();
    city.Close();
    EXPECT_EQ(writer.Open(kPrefixFileName, kAccessReadWrite, kShareDenyAll), 0);
    // Opening again lets go of the file held first.
    EXPECT_EQ(writer.Open(kCityFileName, kAccessReadWrite, kShareDenyAll), 0);
    ScopedHandle other;
    EXPECT_EQ(other.Open(kPrefixFileName, kAccessReadWrite, kShareDenyAll), 0);
  }
  testing::ExpectDataFilesClosed();
}

TEST(DataState, ResetClosesLeftHandlesAndKeepsTheHomeExchangeLocal) {
  TempDir dir;
  dir.Write(kPrefixFileName, testing::MakePrefixFile());
  dir.Write(kCityFileName, testing::MakeCityFile({"A"}));
  ResetDataState();  // a handle an earlier test left must not fill the table here
  for (int i = 0; i < kMaxHandles; i++) {
    int16_t handle = 0, error = 0;
    DosOpen(kPrefixFileName, kAccessRead, kShareDenyWrite, handle, error);
    EXPECT_EQ(error, 0) << "open " << i + 1;
  }
  ResetDataState();
  EXPECT_EQ(CallClassText("VAN NUYS"), " (LOCAL)");
  testing::ExpectDataFilesClosed();
  int16_t handle = 0, error = 0;
  DosOpen(kPrefixFileName, kAccessRead, kShareDenyWrite, handle, error);
  EXPECT_EQ(handle, 1);  // the table is empty again
  DosClose(handle);
}

}  // namespace
}  // namespace dm
