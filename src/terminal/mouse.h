// Mouse reports in xterm's SGR form (mode 1006): "CSI < b ; x ; y M" for a
// press, "... m" for a release. Decoded here into events, and turned into
// the key results the screens take: a wheel turn is a key (Page Up/Down), a
// left-button press is a click carried through the key queue, anything else
// is dropped. Pure: the key decoder feeds it, the tests drive it directly.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dm {

struct MouseEvent {
  enum class Kind { kPress, kRelease, kMotion, kWheelUp, kWheelDown, kWheelSideways };
  Kind kind = Kind::kPress;
  int button = 0;         // 0 left, 1 middle, 2 right, 3 none (a motion), 7..10 the extra buttons
  bool modified = false;  // Shift, Alt or Ctrl held
  int row = 1, col = 1;   // 1-based, as the terminal counts them
};

// The event of one SGR report: `params` is what stands between "CSI" and the
// final byte (starting with '<'), `final` is 'M' or 'm'. nullopt when the
// report is malformed (missing fields, a position of 0).
std::optional<MouseEvent> DecodeSgrMouse(std::string_view params, char final);

// The key result an event gives: "" (not a key), Page Up / Page Down for a
// wheel turn, or a click key for a left-button press without modifiers.
std::string MouseKeyResult(const MouseEvent& event);

}  // namespace dm
