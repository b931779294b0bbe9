// Decoding of terminal input: xterm's CSI and SS3 sequences (with their
// modifier parameters), the Linux console's function keys, Esc-prefixed Alt
// keys, control bytes and UTF-8 text, into the key results the PC keyboard
// gave. Sequences it does not know are swallowed whole.
#include "terminal/key_decoder.h"

#include <algorithm>
#include <array>

#include "screen/keys.h"
#include "terminal/mouse.h"
#include "text/cp437.h"

namespace dm {
namespace {

// A control sequence longer than this is not a key: it is skipped to its end.
// The longest key sequence is far shorter ("ESC [ 24 ; 16 ~").
constexpr size_t kMaxSequence = 32;

// kF1 + n names F(n+1) up to F12, so the type needs a fixed base.
enum Named : int { kUp, kDown, kRight, kLeft, kHome, kEnd, kPgUp, kPgDn, kIns, kDel, kF1 };

struct Scans {
  int plain, shift, ctrl, alt;
};

// PC scan codes of the named keys, plain and with Shift, Ctrl and Alt.
constexpr std::array<Scans, kF1 + 12> kScans = {{
    {kScanUp, kScanUp, 0x8D, 0x98},
    {kScanDown, kScanDown, 0x91, 0xA0},
    {kScanRight, kScanRight, 0x74, 0x9D},
    {kScanLeft, kScanLeft, 0x73, 0x9B},
    {kScanHome, kScanHome, 0x77, 0x97},
    {kScanEnd, kScanEnd, 0x75, 0x9F},
    {kScanPageUp, kScanPageUp, 0x84, 0x99},
    {kScanPageDown, kScanPageDown, 0x76, 0xA1},
    {kScanInsert, kScanInsert, 0x92, 0xA2},
    {kScanDelete, kScanDelete, 0x93, 0xA3},
    {kScanF1, 0x54, 0x5E, 0x68},  // F1; F2-F9 follow in order
    {kScanF1 + 1, 0x55, 0x5F, 0x69},
    {kScanF1 + 2, 0x56, 0x60, 0x6A},
    {kScanF1 + 3, 0x57, 0x61, 0x6B},
    {kScanF1 + 4, 0x58, 0x62, 0x6C},
    {kScanF1 + 5, 0x59, 0x63, 0x6D},
    {kScanF1 + 6, 0x5A, 0x64, 0x6E},
    {kScanF1 + 7, 0x5B, 0x65, 0x6F},
    {kScanF1 + 8, 0x5C, 0x66, 0x70},
    {kScanF10, 0x5D, 0x67, 0x71},
    {kScanF11, 0x87, 0x89, 0x8B},
    {kScanF12, 0x88, 0x8A, 0x8C},
}};

// Set-1 scan codes of the letter keys a..z, for Alt+letter.
constexpr std::array<int, 26> kLetterScans = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                              0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                              0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

bool IsParam(char c) { return c >= 0x30 && c <= 0x3F; }
bool IsIntermediate(char c) { return c >= 0x20 && c <= 0x2F; }
bool IsFinal(char c) { return c >= 0x40 && c <= 0x7E; }

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
void EmitNamed(Named key, int modifier, std::vector<std::string>& keys) {
  const Scans& s = kScans[key];
  const int bits = modifier > 1 ? modifier - 1 : 0;
  int scan = s.plain;
  if (bits & 4) {
    scan = s.ctrl;
  } else if (bits & (2 | 8)) {
    scan = s.alt;
  } else if (bits & 1) {
    scan = s.shift;
  }
  keys.push_back(ExtendedKey(scan));
}

// The numeric parameters of a control sequence ("5;3" -> 5, 3); sub-parameters
// after ':' are ignored, a missing number is 0.
std::array<int, 2> Params(std::string_view params) {
  std::array<int, 2> out{0, 0};
  size_t index = 0;
  bool sub = false;
  for (char c : params) {
    if (c == ';') {
      if (++index >= out.size()) break;
      sub = false;
    } else if (c == ':') {
      sub = true;
    } else if (c >= '0' && c <= '9' && !sub && out[index] < 10000) {
      out[index] = out[index] * 10 + (c - '0');
    }
  }
  return out;
}

// The keys of "CSI n ~" by n.
bool TildeKey(int n, Named& key) {
  switch (n) {
    case 1:
    case 7:
      key = kHome;
      return true;
    case 2:
      key = kIns;
      return true;
    case 3:
      key = kDel;
      return true;
    case 4:
    case 8:
      key = kEnd;
      return true;
    case 5:
      key = kPgUp;
      return true;
    case 6:
      key = kPgDn;
      return true;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      key = static_cast<Named>(kF1 + n - 11);
      return true;
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      key = static_cast<Named>(kF1 + 5 + n - 17);
      return true;
    case 23:
    case 24:
      key = static_cast<Named>(kF1 + 10 + n - 23);
      return true;
    default:
      return false;
  }
}

// The final bytes shared by CSI and SS3: cursor keys, Home, End, F1-F4.
bool CursorKey(char final, Named& key) {
  switch (final) {
    case 'A':
      key = kUp;
      return true;
    case 'B':
      key = kDown;
      return true;
    case 'C':
      key = kRight;
      return true;
    case 'D':
      key = kLeft;
      return true;
    case 'H':
      key = kHome;
      return true;
    case 'F':
      key = kEnd;
      return true;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      key = static_cast<Named>(kF1 + (final - 'P'));
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string ExtendedKey(int scan) { return std::string{kExtendedCode, static_cast<char>(scan)}; }

void KeyDecoder::Feed(std::string_view bytes, std::vector<std::string>& keys) {
  held_.append(bytes);
  std::string_view in = held_;
  while (!in.empty()) {
    size_t used = DecodeOne(in, keys);
    if (used == 0) break;
    in.remove_prefix(used);
  }
  held_.erase(0, held_.size() - in.size());
}

void KeyDecoder::Flush(std::vector<std::string>& keys) {
  if (held_ == "\x1b") {
    keys.emplace_back(1, kEscCode);
  } else if (held_ == "\x1bO") {  // nothing followed: it was Alt+O
    keys.push_back(ExtendedKey(kLetterScans['o' - 'a']));
  }
  held_.clear();
  skipping_ = false;
}

size_t KeyDecoder::DecodeOne(std::string_view in, std::vector<std::string>& keys) {
  const char b = in[0];
  if (skipping_) {
    if (IsParam(b) || IsIntermediate(b)) return 1;
    skipping_ = false;
    if (IsFinal(b)) return 1;
  }
  const auto u = static_cast<unsigned char>(b);
  if (b == kEscCode) return DecodeEscape(in, keys);
  if (u >= 0x80) return DecodeText(in, keys);
  if (b == '\r' || b == '\n') {
    keys.emplace_back(1, kEnterCode);
  } else if (b == '\b' || b == 0x7F) {
    keys.emplace_back(1, kBackspaceCode);
  } else if (b == kExtendedCode) {  // Ctrl+Space: a key press, but no character
    keys.push_back(ExtendedKey(kScanNoCharacter));
  } else {
    keys.emplace_back(1, b);
  }
  return 1;
}

size_t KeyDecoder::DecodeEscape(std::string_view in, std::vector<std::string>& keys) {
  if (in.size() < 2) return 0;
  const char c = in[1];
  if (c == '[') return DecodeCsi(in, keys);
  if (c == 'O') return DecodeSs3(in, keys);
  // ASCII letters only: in an 8-bit locale the C library calls bytes such
  // as E9h letters too, and they have no letter key.
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
    keys.push_back(ExtendedKey(kLetterScans[static_cast<size_t>((c | 0x20) - 'a')]));
    return 2;
  }
  if (c >= '1' && c <= '9') {
    keys.push_back(ExtendedKey(0x78 + (c - '1')));
    return 2;
  }
  if (c == '0' || c == '-' || c == '=') {
    keys.push_back(ExtendedKey(c == '0' ? 0x81 : c == '-' ? 0x82 : 0x83));
    return 2;
  }
  // Esc itself; whatever came after it is a key of its own.
  keys.emplace_back(1, kEscCode);
  return 1;
}

size_t KeyDecoder::DecodeCsi(std::string_view in, std::vector<std::string>& keys) {
  // The Linux console's F1-F5: ESC [ [ A..E.
  if (in.size() >= 3 && in[2] == '[') {
    if (in.size() < 4) return 0;
    if (in[3] >= 'A' && in[3] <= 'E') EmitNamed(static_cast<Named>(kF1 + (in[3] - 'A')), 1, keys);
    return IsFinal(in[3]) ? 4 : 3;
  }
  // The length limit is counted in the sequence, not in what has been read,
  // so that a sequence decodes the same however the reads split it.
  const size_t limit = std::min(in.size(), kMaxSequence);
  size_t i = 2;
  while (i < limit && IsParam(in[i])) i++;
  const size_t paramsEnd = i;
  while (i < limit && IsIntermediate(in[i])) i++;
  if (i == limit) {
    if (limit < kMaxSequence) return 0;  // it may still end
    skipping_ = true;
    return limit;
  }
  const char final = in[i];
  if (!IsFinal(final)) return i;  // broken off: drop what came, decode the rest afresh
  const std::string_view params = in.substr(2, paramsEnd - 2);
  if (paramsEnd == i && !params.empty() && params[0] == '<' && (final == 'M' || final == 'm')) {
    // A mouse report in the SGR form: a wheel turn or a click, or nothing.
    if (const auto event = mouse_ ? DecodeSgrMouse(params, final) : std::nullopt) {
      std::string key = MouseKeyResult(*event);
      if (!key.empty()) keys.push_back(std::move(key));
    }
    return i + 1;
  }
  if (paramsEnd != i || (!params.empty() && params[0] >= '<')) return i + 1;  // not a key
  if (final == 'M' && params.empty()) {  // a mouse report: three more bytes
    return in.size() < i + 4 ? 0 : i + 4;
  }
  const auto [first, modifier] = Params(params);
  Named key;
  if (final == '~') {
    if (TildeKey(first, key)) EmitNamed(key, modifier, keys);
  } else if (final == 'Z') {
    keys.push_back(ExtendedKey(0x0F));  // Shift+Tab
  } else if (CursorKey(final, key)) {
    EmitNamed(key, modifier, keys);
  }
  return i + 1;
}

size_t KeyDecoder::DecodeSs3(std::string_view in, std::vector<std::string>& keys) {
  if (in.size() < 3) return 0;
  const size_t limit = std::min(in.size(), kMaxSequence);
  size_t i = 2;
  while (i < limit && ((in[i] >= '0' && in[i] <= '9') || in[i] == ';')) i++;
  if (i == limit) {
    if (limit < kMaxSequence) return 0;
    skipping_ = true;
    return limit;
  }
  const char final = in[i];
  if (!IsFinal(final)) {
    if (i > 2) return i;
    keys.push_back(ExtendedKey(kLetterScans['o' - 'a']));  // Alt+O, then that byte
    return 2;
  }
  const std::string_view digits = in.substr(2, i - 2);
  const auto params = Params(digits);
  const int modifier = digits.find(';') != std::string_view::npos ? params[1] : params[0];
  constexpr std::string_view kKeypad = "*+,-./0123456789";  // SS3 j..y
  Named key;
  if (CursorKey(final, key)) {
    EmitNamed(key, modifier, keys);
  } else if (final == 'M') {
    keys.emplace_back(1, kEnterCode);  // keypad Enter
  } else if (final == 'X') {
    keys.emplace_back("=");
  } else if (final >= 'j' && final <= 'y') {
    keys.emplace_back(1, kKeypad[static_cast<size_t>(final - 'j')]);
  }
  return i + 1;
}

size_t KeyDecoder::DecodeText(std::string_view in, std::vector<std::string>& keys) const {
  char32_t cp = static_cast<unsigned char>(in[0]);
  size_t used = 1;
  if (utf8_) {
    const int n = DecodeUtf8(in, cp);
    if (n == 0) return 0;
    if (n < 0) return 1;  // not UTF-8: drop the byte
    used = static_cast<size_t>(n);
  }
  // A character the code page lacks is still a key press: it ends a wait for
  // any key. A C1 control (80h-9Fh) is no character typed: it is dropped.
  const int byte = Cp437FromUnicode(cp);
  if (byte > 0) {
    keys.emplace_back(1, static_cast<char>(byte));
  } else if (cp >= 0xA0) {
    keys.push_back(ExtendedKey(kScanNoCharacter));
  }
  return used;
}

}  // namespace dm
