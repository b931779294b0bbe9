// Fuzz target for the line-input field: random keys (characters, control
// codes, extended keys, "no key yet") typed into fields that start anywhere
// on a 25-, 43- or 50-row screen. Every field must return what the keys
// spell (Enter the text, Esc the empty text), take exactly its own keys, keep
// the console cursor on the screen, and write no row past the last in use.
// The field ends at the last cell of the screen: characters typed beyond it
// are refused until a Backspace.
//
// Input: byte 0 the rows (bits 0-1); bytes 1-3 the highlight, foreground and
// background; then fields, each a start row, a start column, a prompt length
// and keys up to Enter or Esc. In the keys a 0 byte is an extended key whose
// scan code is the next byte (scan 0: no key waiting yet).
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_console.h"
#include "fuzz_support.h"
#include "screen/line_input.h"
#include "screen/program_state.h"

namespace {

using dm::fuzz::Check;

constexpr uint16_t kUntouched = 0xA5A5;  // fills the rows past the last one in use

struct Reader {
  const uint8_t* data;
  size_t size;
  size_t pos = 0;
  bool Done() const { return pos >= size; }
  uint8_t Next() { return pos < size ? data[pos++] : 0; }
};

// Reads the keys of one field into the console; returns what the field must
// give back, as the keys spell it in a field of `capacity` cells.
std::string ScriptField(Reader& in, dm::fuzz::FuzzConsole& console, size_t capacity) {
  std::string text;
  while (!in.Done()) {
    const uint8_t b = in.Next();
    if (b == 0) {
      const uint8_t scan = in.Next();
      console.keys.push_back(scan == 0 ? std::string()
                                       : std::string{'\0', static_cast<char>(scan)});
      continue;
    }
    console.keys.emplace_back(1, static_cast<char>(b));
    if (b == 27) return "";
    if (b == 13) return text;
    if (b == 8) {
      if (!text.empty()) text.pop_back();
    } else if (text.size() < capacity) {
      text += static_cast<char>(b);
    }
  }
  console.keys.emplace_back("\r");  // the input ran out: the field is ended with Enter
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  static constexpr int kRows[4] = {25, 43, 50, 25};
  const int rows = kRows[data[0] & 3u];

  static dm::fuzz::FuzzConsole console;
  console = dm::fuzz::FuzzConsole{};
  console.whenEmpty = "";  // a field that reads past its own keys waits for ever: caught
  console.pollLimit = 10 * static_cast<long>(size) + 1000;
  dm::program() = dm::Program{};
  dm::program().console = &console;
  dm::settings().highlightColor = data[1];
  dm::settings().foregroundColor = data[2];
  dm::settings().backgroundColor = data[3];
  dm::settings().screenLines = static_cast<int16_t>(rows);
  dm::program().video.rows = rows;
  console.SetRows(rows);
  for (int i = rows * dm::kColumns; i < dm::kCellCount; i++)
    dm::program().video.cells[i] = kUntouched;

  Reader in{data + 4, size - 4};
  while (!in.Done()) {
    // Where the callers leave the flow cursor between calls: rows 1 .. rows - 2.
    const int row = 1 + in.Next() % (rows - 2);
    const int col = 1 + in.Next() % dm::kColumns;
    const size_t promptLength = in.Next() % 81u;
    dm::program().cursorRow = static_cast<int16_t>(row);
    dm::program().cursorCol = static_cast<int16_t>(col);
    // The field starts after the prompt; a prompt ending on row rows - 1
    // stops the page first (that wait takes a key) and the field starts at 1, 1.
    const int end = col - 1 + static_cast<int>(promptLength);
    int startRow = row + end / dm::kColumns;
    int startCol = end % dm::kColumns + 1;
    if (startRow == rows - 1) {
      console.keys.emplace_back("p");
      startRow = startCol = 1;
    }
    const auto capacity =
        static_cast<size_t>((rows - startRow) * dm::kColumns + dm::kColumns - startCol + 1);
    const std::string expected = ScriptField(in, console, capacity);

    const std::string got = dm::LineInput(std::string(promptLength, '.'));
    Check(got == expected);
    Check(console.keys.empty());  // each field takes its own keys, no more
    Check(console.cursorVisible);
    const dm::Program& p = dm::program();
    Check(p.video.rows == rows);
    for (int i = rows * dm::kColumns; i < dm::kCellCount; i++)
      Check(p.video.cells[i] == kUntouched);
  }
  return 0;
}
