// The colour screen: sixteen swatches in a frame, the current value of each
// of the three colour settings, arrows to change them, Enter to save the
// three settings bytes, Esc to leave with nothing changed.
#include "maint/color_settings.h"

#include <array>
#include <optional>

#include "data/file_names.h"
#include "data/prefix_file.h"
#include "lookup/report_errors.h"
#include "maint/file_failure.h"
#include "maint/prefix_write.h"
#include "screen/cell_writer.h"
#include "screen/flow_printer.h"
#include "screen/keyboard.h"
#include "screen/keys.h"
#include "screen/program_state.h"
#include "screen/rows_follow.h"

namespace dm {
namespace {

struct ColorName {
  const char* name;
  int startColumn;  // centred on column 40, exact halves to the even column
};

constexpr std::array<ColorName, 16> kColorNames{{
    {"BLACK", 38},
    {"BLUE", 38},
    {"GREEN", 38},
    {"CYAN", 38},
    {"RED", 38},
    {"MAGENTA", 36},
    {"BROWN", 38},
    {"LIGHT GREY", 35},
    {"DARK GREY", 36},
    {"LIGHT BLUE", 35},
    {"LIGHT GREEN", 34},
    {"LIGHT CYAN", 35},
    {"LIGHT RED", 36},
    {"LIGHT MAGENTA", 34},
    {"YELLOW", 37},
    {"WHITE", 38},
}};

constexpr int kForeground = 1;
constexpr int kBackground = 2;
constexpr int kHighlight = 3;

// The screen's working state: a copy of the three values and the selection.
struct ColorScreen {
  std::array<int, 4> value{};  // indexed by category 1..3
  int selected = kForeground;
  // Every attribute comes from the background that was in force when the
  // screen opened, also while the background category is being changed.
  int frameAttr = 0;
  int selectedAttr = 0;
  int clearAttr = 0;
};

constexpr int kSwatchRow = 3;
constexpr int kFirstSwatchCol = 16;
constexpr int kLabelCol = 28;

int LabelRow(int category) { return 3 * category + 4; }
int ValueRow(int category) { return 3 * category + 5; }

void WriteName(const ColorScreen& s, int category, int attr) {
  const ColorName& n = kColorNames[static_cast<size_t>(s.value[static_cast<size_t>(category)])];
  PutText(n.name, ValueRow(category), n.startColumn, attr);
}

// The marker under the middle of the selected value's swatch.
void WriteMarker(const ColorScreen& s) {
  PutText(std::string(1, '\x1E'), 4, 3 * s.value[static_cast<size_t>(s.selected)] + 17,
          s.frameAttr);
}

// A moved marker: the marker row is blanked first, then the marker written.
void MoveMarker(const ColorScreen& s) {
  PutText(std::string(47, ' '), 4, 16, s.clearAttr);
  WriteMarker(s);
}

void DrawScreen(const ColorScreen& s, int background) {
  ClearScreen();
  for (int i = 0; i < 16; i++) {
    PutText(std::string(3, '\xDB'), kSwatchRow, kFirstSwatchCol + 3 * i, MakeAttr(i, background));
  }

  const std::string line(50, '\xC4');
  PutText('\xDA' + line + '\xBF', 2, 14, s.frameAttr);
  PutTextOver('\xB3' + std::string(50, ' ') + '\xB3', 3, 14, s.frameAttr);
  PutText('\xB3' + std::string(50, ' ') + '\xB3', 4, 14, s.frameAttr);
  PutText('\xC0' + line + '\xD9', 5, 14, s.frameAttr);
  WriteMarker(s);

  PutText("Current foreground color:", LabelRow(kForeground), kLabelCol, s.frameAttr);
  PutText("Current background color:", LabelRow(kBackground), kLabelCol, s.frameAttr);
  PutText("Current highlight color:", LabelRow(kHighlight), kLabelCol, s.frameAttr);
  for (int c = kForeground; c <= kHighlight; c++) {
    WriteName(s, c, c == s.selected ? s.selectedAttr : s.frameAttr);
  }
  PutText("Use \x1B\x1A to change color, \x18\x19 to change category, <ENTER> to save", 18, 10,
          s.frameAttr);
}

void SetValue(ColorScreen& s, int color) {
  s.value[static_cast<size_t>(s.selected)] = color;
  PutText(std::string(23, ' '), ValueRow(s.selected), 30, s.clearAttr);
  WriteName(s, s.selected, s.selectedAttr);
  MoveMarker(s);
}

void ChangeValue(ColorScreen& s, int step) {
  SetValue(s, (s.value[static_cast<size_t>(s.selected)] + step + 16) % 16);
}

void SelectCategory(ColorScreen& s, int category) {
  WriteName(s, s.selected, s.frameAttr);
  s.selected = category;
  MoveMarker(s);
  WriteName(s, s.selected, s.selectedAttr);
}

void ChangeCategory(ColorScreen& s, int step) {
  SelectCategory(s, (s.selected - 1 + step + 3) % 3 + 1);
}

// A click selects what it points at, as the arrows would have got there.
void Choose(ColorScreen& s, const Click& click) {
  const ColorTarget target = ColorTargetAt(click.row, click.col);
  if (target.swatch >= 0) SetValue(s, target.swatch);
  if (target.category != 0) SelectCategory(s, target.category);
}

}  // namespace

ColorTarget ColorTargetAt(int row, int col) {
  ColorTarget target;
  if (row == kSwatchRow && col >= kFirstSwatchCol && col < kFirstSwatchCol + 3 * 16) {
    target.swatch = (col - kFirstSwatchCol) / 3;
  }
  // The label and the value name below it, as wide as the longer label.
  for (int c = kForeground; c <= kHighlight; c++) {
    if ((row == LabelRow(c) || row == ValueRow(c)) && col >= kLabelCol && col < kLabelCol + 25) {
      target.category = c;
    }
  }
  return target;
}

void ChooseColors(Settings& settings) {
  ColorScreen s;
  // A stored value outside 0-15 (a file written by something else) is taken
  // modulo 16, so that every name and marker position exists.
  s.value[kForeground] = settings.foregroundColor & 15;
  s.value[kBackground] = settings.backgroundColor & 15;
  s.value[kHighlight] = settings.highlightColor & 15;
  const int background = s.value[kBackground];
  const int frameColor = background <= 7 ? 15 : 0;
  s.frameAttr = MakeAttr(frameColor, background);
  s.selectedAttr = MakeAttr(background, frameColor);
  s.clearAttr = MakeAttr(background, background);
  DrawScreen(s, background);

  for (;;) {
    std::optional<Click> click;
    std::string key;
    {
      // Its places are fixed: a change of rows only blanks the rows gained.
      const FixedScreen fixed;
      key = WaitForKeyOrClick(click);
    }
    if (click) {
      Choose(s, *click);
    } else if (key == kRightKey) {
      ChangeValue(s, 1);
    } else if (key == kLeftKey) {
      ChangeValue(s, -1);
    } else if (key == kDownKey) {
      ChangeCategory(s, 1);
    } else if (key == kUpKey) {
      ChangeCategory(s, -1);
    } else if (key == kEscKey) {
      return;
    } else if (key == kEnterKey) {
      break;
    }
  }

  // The new colours are in force from here on, whether or not the save works.
  settings.foregroundColor = static_cast<int16_t>(s.value[kForeground]);
  settings.backgroundColor = static_cast<int16_t>(s.value[kBackground]);
  settings.highlightColor = static_cast<int16_t>(s.value[kHighlight]);
  std::string bytes;
  bytes += static_cast<char>(settings.highlightColor);
  bytes += static_cast<char>(settings.foregroundColor);
  bytes += static_cast<char>(settings.backgroundColor);
  const int16_t error = WritePrefixBytes(kSettingsPosition, bytes);
  if (error != 0) {
    ClearScreen();
    PrintErrorLine(kPrefixFileTitle, SaveFailureText(error));
    PressAnyKey();
  }
}

}  // namespace dm
