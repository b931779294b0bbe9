// The boxed main menu on the shaded screen, and the dispatch of its choices.
#include "shell/main_menu.h"

#include <optional>
#include <string>

#include "lookup/area_listing.h"
#include "lookup/city_prefix_listing.h"
#include "lookup/number_lookup.h"
#include "maint/city_list.h"
#include "maint/color_settings.h"
#include "maint/prefix_editor.h"
#include "maint/text_mode.h"
#include "screen/cell_writer.h"
#include "screen/flow_printer.h"
#include "screen/keyboard.h"
#include "screen/keys.h"
#include "screen/line_input.h"
#include "screen/program_state.h"
#include "screen/rows_follow.h"
#include "shell/session_rows.h"
#include "shell/title.h"
#include "text/number_text.h"

namespace dm {
namespace {

constexpr int kBoxColumn = 18;
constexpr int kBoxWidth = 45;

// screenLines / 2 - 6, halves to the even neighbour: 6, 16, 19 for 25, 43, 50.
// In integers: the one call of libm would keep that library loaded at every
// start (docs/performance.md).
int BoxTop(int lines) {
  const int twice = lines - 12;
  int top = twice / 2;
  if (twice % 2 != 0 && top % 2 != 0) top += twice > 0 ? 1 : -1;
  return top;
}

void DrawMenu(int lines) {
  const Settings& s = settings();
  const int highlight = HighlightAttr();
  const int normal = NormalAttr();

  const std::string shade(80, '\xB0');
  for (int r = 1; r <= lines; r++) PutText(shade, r, 1, MakeAttr(s.backgroundColor, 0));

  const int top = BoxTop(lines);
  PutText("\xC9" + std::string(43, '\xCD') + "\xBB", top, kBoxColumn, highlight);
  for (int r = top + 1; r <= top + 12; r++) {
    PutText("\xBA" + std::string(43, ' ') + "\xBA", r, kBoxColumn, highlight);
  }
  PutText("\xC8" + std::string(43, '\xCD') + "\xBC", top + 13, kBoxColumn, highlight);

  PutText(kTitle, top + 1, 20, highlight);
  PutText(kCreditLine, top + 1, 34, normal);
  static const char* const kLines[] = {"1) Search a phone number",    "2) Search an area code",
                                       "3) Search for city prefixes", "4) Change colors",
                                       "5) Change text mode",         "6) List DIALMAP cities",
                                       "7) Edit prefix codes"};
  for (int i = 0; i < 7; i++) PutText(kLines[i], top + 3 + i, 28, normal);
  PutText("9) Exit to DOS", top + 11, 28, normal);
}

// The empty line the number and city searches print after their prompt.
void EmptyLine() {
  const Settings& s = settings();
  FlowPrint("", s.foregroundColor, s.backgroundColor, kFlowNewLine);
}

// Choices 1 to 3: a prompt, the word typed, its report, a wait. Only the
// area-code search prints no empty line after the prompt.
struct Search {
  char key;
  const char* prompt;
  bool emptyLine;
  void (*report)(std::string& text);  // the city search may change the text it is given
};
constexpr Search kSearches[] = {
    {'1', "Enter a number: ", true, [](std::string& text) { LookupNumber(text); }},
    {'2', "Enter Area Code: ", false, [](std::string& text) { ListAreaCode(text); }},
    {'3', "Enter a city: ", true, [](std::string& text) { ListCityPrefixes(text); }},
};

const Search* SearchOf(const std::string& key) {
  for (const Search& search : kSearches) {
    if (key.size() == 1 && key[0] == search.key) return &search;
  }
  return nullptr;
}

// The key of a choice: a digit 1 to 9 or Esc, typed or clicked. While the
// menu waits, a change of rows draws it anew at the new rows.
std::string MenuChoice() {
  const FixedScreen menu(DrawMenu);
  while (true) {
    std::optional<Click> click;
    std::string key = WaitForKeyOrClick(click);
    // A click on a menu line is its digit.
    if (click) key = MenuChoiceAt(settings().screenLines, click->row, click->col);
    const int n = TextToInt(key);
    if ((n >= 1 && n <= 9) || key == kEscKey) return key;
  }
}

}  // namespace

void MainMenu(int16_t& lines) {
  while (true) {
    SetTextMode(lines);
    SetBlink(0);
    DrawMenu(lines);
    ShowCursor(false);
    if (!MenuLoop()) return;
  }
}

std::string MenuChoiceAt(int lines, int row, int col) {
  if (col <= kBoxColumn || col >= kBoxColumn + kBoxWidth - 1) return "";
  const int line = row - BoxTop(lines) - 3;  // 0 for the line of choice 1
  if (line >= 0 && line <= 6) return std::string(1, static_cast<char>('1' + line));
  if (line == 8) return "9";
  return "";
}

bool MenuLoop() {
  const std::string key = MenuChoice();
  ClearScreen();

  Settings& s = settings();
  if (const Search* search = SearchOf(key)) {
    std::string text = LineInput(search->prompt);
    if (search->emptyLine) EmptyLine();
    if (!text.empty()) {
      search->report(text);
      PressAnyKey();
    }
  } else if (key == "4") {
    ChooseColors(s);
  } else if (key == "5") {
    ChooseTextMode(s);
    // 25 chosen on a terminal that shows fewer rows is stored, and the
    // session goes on at the rows it has.
    s.screenLines =
        static_cast<int16_t>(SessionRows(program().storedLines, console().RowsAvailable()));
  } else if (key == "6") {
    ListCities();
    PressAnyKey();
  } else if (key == "7") {
    EditPrefixes();
  } else if (key == "9" || key == kEscKey) {
    return false;
  }
  return true;
}

}  // namespace dm
