// Fuzz target for the interactive program: random keys into the menu and
// every screen it leads to (searches, colours, text mode, city list, prefix
// editor), on a well-formed pair of data files and any stored colours. Once
// the keys run out, Esc for ever leads out. The run must end with status 0;
// the files must keep their length; the only bytes written are city numbers
// 1..199 in the table, colours 0..15 and a row count of 25, 43 or 50; and
// the settings in force at the end are the ones stored.
//
// Input: bytes 0-2 the stored highlight, foreground and background (any
// value); then keys, where a 0 byte is an extended key whose scan code is
// the next byte (scan 0: no key waiting yet).
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/file_routines.h"
#include "data/prefix_file.h"
#include "data/reference_tables.h"
#include "fuzz_console.h"
#include "fuzz_support.h"
#include "screen/program_state.h"
#include "shell/startup.h"

namespace {

using dm::fuzz::Check;
using dm::fuzz::CheckNothingHeld;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  dm::fuzz::EnterScratchDir();
  static const std::string city = dm::fuzz::SampleCityFile();
  std::string prefix = dm::fuzz::SamplePrefixFile();
  prefix[5600] = static_cast<char>(data[0]);
  prefix[5601] = static_cast<char>(data[1]);
  prefix[5602] = static_cast<char>(data[2]);
  dm::fuzz::WriteFile(dm::kPrefixFileName, prefix);
  dm::fuzz::WriteFile(dm::kCityFileName, city);

  static dm::fuzz::FuzzConsole console;
  console = dm::fuzz::FuzzConsole{};
  console.whenEmpty = "\x1b";
  console.pollLimit = 100 * static_cast<long>(size) + 100000;
  for (size_t i = 3; i < size; i++) {
    if (data[i] == 0) {
      const char scan = i + 1 < size ? static_cast<char>(data[++i]) : '\0';
      console.keys.push_back(scan == 0 ? std::string() : std::string{'\0', scan});
    } else {
      console.keys.emplace_back(1, static_cast<char>(data[i]));
    }
  }
  dm::program() = dm::Program{};
  dm::program().console = &console;
  dm::Settings& s = dm::settings();
  s.highlightColor = data[0];
  s.foregroundColor = data[1];
  s.backgroundColor = data[2];
  s.screenLines = 25;
  Check(dm::RunProgram("") == 0);

  const std::string after = dm::fuzz::ReadFile(dm::kPrefixFileName);
  Check(after.size() == prefix.size());
  for (size_t i = 0; i < 5600; i++) {
    const auto b = static_cast<unsigned char>(after[i]);
    Check(after[i] == prefix[i] || (b >= 1 && b <= 199 && i % 800 != 799));
  }
  for (size_t i = 5600; i < 5603; i++) {
    Check(after[i] == prefix[i] || static_cast<unsigned char>(after[i]) <= 15);
  }
  Check(after[5603] == 25 || after[5603] == 43 || after[5603] == 50);
  // Nothing refuses a save here, so the settings in force are the ones stored.
  Check(static_cast<unsigned char>(after[5600]) == s.highlightColor);
  Check(static_cast<unsigned char>(after[5601]) == s.foregroundColor);
  Check(static_cast<unsigned char>(after[5602]) == s.backgroundColor);
  Check(after[5603] == s.screenLines);
  Check(dm::fuzz::ReadFile(dm::kCityFileName) == city);
  CheckNothingHeld(dm::kPrefixFileName);
  CheckNothingHeld(dm::kCityFileName);
  return 0;
}
