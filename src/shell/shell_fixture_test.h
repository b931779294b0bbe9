// The shell tests' fixture: a data directory where prefix 555 of 818 belongs
// to BURBANK (city 2), and a fresh program state on a scripted console.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/scripted_console.h"
#include "support/temp_dir.h"

namespace dm::testing {

class ShellFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string prefixes = MakePrefixFile();
    AssignPrefix(prefixes, 1, 555, 2);
    dir.Write("dialmap.dat", prefixes);
    dir.Write("dmcity.dat", MakeCityFile({"GLENDALE", "BURBANK"}));
    ResetProgram(con);
  }
  TempDir dir;
  ScriptedConsole con;
};

}  // namespace dm::testing
