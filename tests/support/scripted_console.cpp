/*
 * Feeds the program a scripted queue of keys and records what it presents. PollKey takes keys from
 * the front; WaitForInput takes none, but puts one in when the queue is empty, so that the next
 * poll finds a key. ResetProgram ties a console to the global program state, whose video memory
 * the row and cell helpers read, not the recorded frames.
 */
#include "support/scripted_console.h"

#include <gtest/gtest.h>

#include "data/data_state.h"
#include "screen/program_state.h"

namespace dm::testing {

void ScriptedConsole::AddKeys(const std::vector<std::string>& more) {
  for (const auto& k : more) keys.push_back(k);
}

void ScriptedConsole::Type(const std::string& text) {
  // A key of two bytes, such as "\0H", would be split into two keys here; AddKeys keeps it whole.
  for (char c : text) keys.emplace_back(1, c);
}

void ScriptedConsole::SetRows(int r) { rows = r; }

void ScriptedConsole::SetColors(int f, int b) {
  fg = f;
  bg = b;
}

void ScriptedConsole::PlaceCursor(int row, int col) {
  cursorRow = row;
  cursorCol = col;
}

void ScriptedConsole::CursorPosition(int& row, int& col) {
  row = cursorRow;
  col = cursorCol;
}

void ScriptedConsole::Present(const VideoMemory& video) { frames.push_back(video); }

std::string ScriptedConsole::PollKey() {
  polls++;
  if (keys.empty()) return "";
  std::string k = keys.front();
  keys.pop_front();
  keysTaken++;
  if (recordOnKey && !k.empty()) frames.push_back(program().video);
  return k;
}

void ScriptedConsole::WaitForInput() {
  waits++;
  if (keys.empty()) {
    // The failure is reported once, while later waits still get their Esc.
    if (!exhausted) ADD_FAILURE() << "the program waits for a key but the script has none left";
    exhausted = true;
    keys.push_back("\x1b");  // unblock: Esc ends most waits
  }
}

void ResetProgram(Console& c, int highlight, int foreground, int background, int lines) {
  program() = Program{};
  ResetDataState();
  // Set after the assignment above, which would overwrite it. Only the address is kept, so c must
  // outlive its use by the program.
  program().console = &c;
  settings().highlightColor = static_cast<int16_t>(highlight);
  settings().foregroundColor = static_cast<int16_t>(foreground);
  settings().backgroundColor = static_cast<int16_t>(background);
  settings().screenLines = static_cast<int16_t>(lines);
  program().video.rows = lines;
  c.SetRows(lines);
}

std::string RowText(int row) {
  std::string s;
  for (int c = 1; c <= kColumns; c++) s += static_cast<char>(CellChar(program().video.at(row, c)));
  return s;
}

int AttrAt(int row, int col) { return CellAttr(program().video.at(row, col)); }
int CharAt(int row, int col) { return CellChar(program().video.at(row, col)); }

}  // namespace dm::testing
