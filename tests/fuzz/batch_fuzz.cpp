// Fuzz target for a whole batch run: program arguments of any bytes (UTF-8
// or not, any number of words, "_", city names, numbers, very long words)
// become the command tail and are answered on a well-formed pair of data
// files, every wait answered at once. The run must end with status 0, keep
// the cursor on the screen, and leave both files as they were, unlocked.
//
// With bit 2 of byte 0 set the run goes to the plain console (batch output to
// a pipe or file), whose text must be UTF-8 without control or escape bytes
// and without trailing spaces, and must begin with the banner (nothing lost).
//
// Input: byte 0 the stored row count (bits 0-1: 25, 43, 50, or 7, which the
// start-up takes as 25) and the console (bit 2); the rest the arguments,
// separated by NUL bytes.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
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
#include "terminal/consoles.h"
#include "text/cp437.h"

namespace {

using dm::fuzz::Check;
using dm::fuzz::CheckNothingHeld;

// The plain console's output: lines of UTF-8 text, nothing a terminal
// would take as a control, no trailing space.
void CheckPlainText(const std::string& text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    Check(dm::Cp437ToUtf8(dm::Utf8ToCp437(line)) == line);  // well-formed UTF-8 glyphs
    for (char c : line) Check(static_cast<unsigned char>(c) >= 32 && c != 127);
    Check(line.empty() || line.back() != ' ');
    start = end + 1;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  dm::fuzz::EnterSampleDataDir();
  static const std::string prefix = dm::fuzz::SamplePrefixFile();
  static const std::string city = dm::fuzz::SampleCityFile();

  const std::vector<std::string> args = dm::fuzz::ArgumentsAfterFirstByte(data, size);
  const std::string tail = dm::CommandTail(args);
  Check(tail.find('\0') == std::string::npos);
  for (char c : tail) Check(!(c >= 'a' && c <= 'z'));
  if (tail.find_first_not_of(' ') == std::string::npos) return 0;  // the menu's: another target

  static dm::fuzz::FuzzConsole console;
  static const int outFd = memfd_create("batch-out", MFD_CLOEXEC);
  const bool plain = (data[0] & 4) != 0;
  static constexpr int16_t kLines[4] = {25, 43, 50, 25};
  // One run at `lines` rows; returns the plain console's output.
  const auto run = [&](int16_t lines) {
    console = dm::fuzz::FuzzConsole{};
    console.whenEmpty = " ";
    Check(outFd >= 0 && ftruncate(outFd, 0) == 0 && lseek(outFd, 0, SEEK_SET) == 0);
    const std::unique_ptr<dm::Console> plainConsole = plain ? dm::OpenPlainConsole(outFd) : nullptr;
    dm::program() = dm::Program{};
    dm::program().console = plain ? plainConsole.get() : &console;
    dm::settings().screenLines = lines;
    // The files are there and the output works: found or not, never trouble.
    const int status = dm::RunProgram(tail);
    Check(status == 0 || status == 1);
    std::string out(static_cast<size_t>(lseek(outFd, 0, SEEK_CUR)), '\0');
    Check(pread(outFd, out.data(), out.size(), 0) == static_cast<ssize_t>(out.size()));
    return out;
  };
  const std::string out = run(kLines[data[0] & 3u]);
  if (plain) {
    CheckPlainText(out);
    // Output that scrolls off the screen without a page stop is lost to the
    // pipe; the banner, on the first page, is the first to go.
    Check(out.rfind("DIALMAP v3.1  ", 0) == 0);
    // The text does not depend on where the pages end: no blank row between
    // two texts is lost at a page stop. (Words too long for a page scroll
    // part of themselves away, so they are left out here.)
    if (tail.size() <= 1000 && (data[0] & 3u) != 2) {
      bool shortWords = true;
      for (const auto& a : args) shortWords = shortWords && a.size() <= 60;
      if (shortWords) Check(run(50) == out);
    }
  }

  Check(dm::program().video.rows == 25);  // the exit sets 80 x 25 again
  Check(dm::fuzz::ReadFile(dm::kPrefixFileName) == prefix);
  Check(dm::fuzz::ReadFile(dm::kCityFileName) == city);
  CheckNothingHeld(dm::kPrefixFileName);
  CheckNothingHeld(dm::kCityFileName);
  return 0;
}
