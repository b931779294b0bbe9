// Fuzz target for a whole batch run: program arguments of any bytes (UTF-8
// or not, any number of words, "_", city names, numbers, very long words)
// become the command tail and are answered on a well-formed pair of data
// files, every wait answered at once. The run must end with status 0, keep
// the cursor on the screen, and leave both files as they were, unlocked.
//
// Input: byte 0 the stored row count (bits 0-1: 25, 43, 50, or 7, which the
// start-up takes as 25); the rest the arguments, separated by NUL bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "data/file_routines.h"
#include "data/prefix_file.h"
#include "data/reference_tables.h"
#include "fuzz_console.h"
#include "fuzz_support.h"
#include "screen/program_state.h"
#include "shell/command_tail.h"
#include "shell/startup.h"

namespace {

using dm::fuzz::Check;

void CheckNothingHeld(const char* name) {
  int16_t handle = 0, error = 0;
  dm::DosOpen(name, dm::kAccessReadWrite, dm::kShareDenyAll, handle, error);
  Check(error == 0 && handle > 0);
  dm::DosClose(handle);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  dm::fuzz::EnterScratchDir();
  static const std::string prefix = dm::fuzz::SamplePrefixFile();
  static const std::string city = dm::fuzz::SampleCityFile();
  static const bool written = [] {
    dm::fuzz::WriteFile(dm::kPrefixFileName, prefix);
    dm::fuzz::WriteFile(dm::kCityFileName, city);
    return true;
  }();
  (void)written;

  std::vector<std::string> args = {"dialmap"};
  std::string arg;
  for (size_t i = 1; i < size; i++) {
    if (data[i] == 0) {
      args.push_back(arg);
      arg.clear();
    } else {
      arg += static_cast<char>(data[i]);
    }
  }
  args.push_back(arg);
  std::vector<const char*> argv;
  for (const auto& a : args) argv.push_back(a.c_str());
  const std::string tail = dm::CommandTail(static_cast<int>(argv.size()), argv.data());
  Check(tail.find('\0') == std::string::npos);
  for (char c : tail) Check(!(c >= 'a' && c <= 'z'));
  if (tail.find_first_not_of(' ') == std::string::npos) return 0;  // the menu's: another target

  static dm::fuzz::FuzzConsole console;
  console = dm::fuzz::FuzzConsole{};
  console.whenEmpty = " ";
  dm::program() = dm::Program{};
  dm::program().console = &console;
  dm::homeExchange = "VAN NUYS";
  static constexpr int16_t kLines[4] = {25, 43, 50, 25};
  dm::settings().screenLines = kLines[data[0] & 3u];
  Check(dm::RunProgram(tail) == 0);

  Check(dm::program().video.rows == 25);  // the exit sets 80 x 25 again
  Check(dm::fuzz::ReadFile(dm::kPrefixFileName) == prefix);
  Check(dm::fuzz::ReadFile(dm::kCityFileName) == city);
  CheckNothingHeld(dm::kPrefixFileName);
  CheckNothingHeld(dm::kCityFileName);
  return 0;
}
