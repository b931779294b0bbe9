// SGR mouse reports: the parameter "b" carries the button in its low two
// bits, Shift/Alt/Ctrl as 4/8/16, motion as 32, the wheel as 64 and the
// extra buttons as 128; x and y are 1-based cell positions.
#include "terminal/mouse.h"

#include <algorithm>
#include <array>

#include "screen/click_keys.h"
#include "screen/keys.h"

namespace dm {
namespace {

constexpr int kLargest = 100000;  // larger numbers are clamped: no screen is that big

// Three ';'-separated decimal fields, each present and made of digits only.
std::optional<std::array<int, 3>> Fields(std::string_view text) {
  std::array<int, 3> out{};
  size_t index = 0;
  bool digits = false;
  for (char c : text) {
    if (c == ';') {
      if (!digits || ++index >= out.size()) return std::nullopt;
      digits = false;
    } else if (c >= '0' && c <= '9') {
      out[index] = std::min(out[index] * 10 + (c - '0'), kLargest);
      digits = true;
    } else {
      return std::nullopt;
    }
  }
  if (!digits || index != out.size() - 1) return std::nullopt;
  return out;
}

}  // namespace

std::optional<MouseEvent> DecodeSgrMouse(std::string_view params, char final) {
  if (params.empty() || params[0] != '<' || (final != 'M' && final != 'm')) return std::nullopt;
  const auto fields = Fields(params.substr(1));
  if (!fields) return std::nullopt;
  const auto [b, x, y] = *fields;
  if (x < 1 || y < 1) return std::nullopt;

  MouseEvent e;
  e.row = y;
  e.col = x;
  e.modified = (b & (4 | 8 | 16)) != 0;
  const int low = b & 3;
  if ((b & 64) && final == 'M') {
    e.kind = low == 0   ? MouseEvent::Kind::kWheelUp
             : low == 1 ? MouseEvent::Kind::kWheelDown
                        : MouseEvent::Kind::kWheelSideways;
    e.button = 3;
    return e;
  }
  e.button = (b & 128) ? 7 + low : low;
  if (b & 64) {
    // A wheel turn has no release; one reported anyway must not turn twice.
    e.kind = MouseEvent::Kind::kRelease;
    e.button = 3;
  } else if (b & 32) {
    e.kind = MouseEvent::Kind::kMotion;
  } else {
    e.kind = final == 'M' ? MouseEvent::Kind::kPress : MouseEvent::Kind::kRelease;
  }
  return e;
}

std::string MouseKeyResult(const MouseEvent& event) {
  switch (event.kind) {
    case MouseEvent::Kind::kWheelUp:
      return std::string{kExtendedCode, static_cast<char>(kScanPageUp)};
    case MouseEvent::Kind::kWheelDown:
      return std::string{kExtendedCode, static_cast<char>(kScanPageDown)};
    case MouseEvent::Kind::kPress:
      if (event.button == 0 && !event.modified) return ClickKey(event.row, event.col);
      return "";
    default:
      return "";
  }
}

}  // namespace dm
