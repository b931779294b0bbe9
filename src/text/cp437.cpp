// The CP437 glyph table and the conversions built on it.
#include "text/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace dm {
namespace {

// The glyphs of bytes 0..255 (byte 0 is shown as a space).
constexpr std::array<char16_t, 256> kGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Look-alikes that people type for a glyph of the table.
constexpr std::pair<char16_t, uint8_t> kAliases[] = {
    {0x03B2, 0xE1},  // Greek beta for sharp s
    {0x03BC, 0xE6},  // Greek mu for micro sign
    {0x2126, 0xEA},  // ohm sign for omega
    {0x2205, 0xED},  // empty set for phi
    {0x2208, 0xEE},  // element of for epsilon
};

using ReverseTable = std::array<std::pair<char16_t, uint8_t>, 128 + 33 + std::size(kAliases)>;

// Non-ASCII glyphs sorted by code point, for the way back.
const ReverseTable& Reverse() {
  static const ReverseTable table = [] {
    ReverseTable t{};
    size_t n = 0;
    for (int b = 1; b < 32; b++) t[n++] = {kGlyphs[b], static_cast<uint8_t>(b)};
    for (int b = 127; b < 256; b++) t[n++] = {kGlyphs[b], static_cast<uint8_t>(b)};
    for (const auto& alias : kAliases) t[n++] = alias;
    t[n++] = {0xFFFF, 0};  // pads the table to its size; never matches a valid lookup
    std::sort(t.begin(), t.end());
    return t;
  }();
  return table;
}

// Stand-ins for bytes 0..31 and 128..255 on a terminal without UTF-8.
constexpr std::string_view kAsciiLow = " oo****o#o#mf!!*><|!PS_|^v><L-^v";
constexpr std::string_view kAsciiHigh =
    "CueaaaaceeeiiiAAEaAooouuyOUcLYPf"
    "aiounNao?--%%!<>###|++++++|+++++"
    "++++-++++++++=+++++++++++++#_||-"
    "aBGpSsutFOOdefen=+><||/~o..vn2# ";

}  // namespace

char32_t Cp437ToUnicode(uint8_t byte) { return kGlyphs[byte]; }

int Cp437FromUnicode(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  if (cp > 0xFFFF) return -1;
  const ReverseTable& t = Reverse();
  auto it = std::lower_bound(t.begin(), t.end(), std::pair<char16_t, uint8_t>{cp, 0});
  if (it == t.end() || it->first != cp) return -1;
  return it->second;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 3);
  for (char c : text) AppendUtf8(out, Cp437ToUnicode(static_cast<uint8_t>(c)));
  return out;
}

int DecodeUtf8(std::string_view bytes, char32_t& cp) {
  if (bytes.empty()) return 0;
  const auto b0 = static_cast<uint8_t>(bytes[0]);
  int length;
  char32_t value;
  char32_t least;  // the smallest code point of this length: shorter forms are overlong
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  } else if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2, value = b0 & 0x1F, least = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3, value = b0 & 0x0F, least = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4, value = b0 & 0x07, least = 0x10000;
  } else {
    return -1;
  }
  for (int i = 1; i < length; i++) {
    if (static_cast<size_t>(i) >= bytes.size()) return 0;
    const auto b = static_cast<uint8_t>(bytes[i]);
    if ((b & 0xC0) != 0x80) return -1;
    value = (value << 6) | (b & 0x3F);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return -1;
  cp = value;
  return length;
}

namespace {

// The conversion of both Utf8ToCp437 forms; standIn < 0 drops.
std::string ToCp437(std::string_view text, int standIn) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    // A run of ASCII but NUL is its own code-page text: taken whole.
    size_t ascii = 0;
    while (ascii < text.size() && static_cast<unsigned char>(text[ascii] - 1) < 0x7F) ascii++;
    if (ascii > 0) {
      out.append(text.data(), ascii);
      text.remove_prefix(ascii);
      continue;
    }
    char32_t cp = 0;
    int n = DecodeUtf8(text, cp);
    int byte = -1;
    if (n <= 0) {  // malformed or cut short: one byte taken, and on
      text.remove_prefix(1);
    } else {
      text.remove_prefix(static_cast<size_t>(n));
      byte = Cp437FromUnicode(cp);
      if (byte == 0) continue;  // NUL: no text holds it
    }
    if (byte < 0) byte = standIn;
    if (byte > 0) out += static_cast<char>(byte);
  }
  return out;
}

}  // namespace

std::string Utf8ToCp437(std::string_view text) { return ToCp437(text, -1); }

std::string Utf8ToCp437(std::string_view text, char standIn) {
  return ToCp437(text, static_cast<unsigned char>(standIn));
}

char Cp437Ascii(uint8_t byte) {
  if (byte < 32) return kAsciiLow[byte];
  if (byte == 127) return '^';
  if (byte < 128) return static_cast<char>(byte);
  return kAsciiHigh[byte - 128];
}

char Cp437LineDrawing(uint8_t byte) {
  // Rows B0..DF of the table; double lines are drawn single.
  constexpr std::string_view kBoxes =
      "aaaxuuukkuxkjjjk"   // B0..BF
      "mvwtqnttmlvwtqnv"   // C0..CF
      "vwwmmllnnjl0    ";  // D0..DF
  if (byte >= 0xB0 && byte <= 0xDF) {
    char c = kBoxes[byte - 0xB0];
    return c == ' ' ? 0 : c;
  }
  switch (byte) {
    case 0x04:
      return '`';  // diamond
    case 0x07:
    case 0xF9:
    case 0xFA:
      return '~';  // bullet
    case 0xF1:
      return 'g';  // plus/minus
    case 0xF2:
      return 'z';  // greater or equal
    case 0xF3:
      return 'y';  // less or equal
    case 0xF8:
      return 'f';  // degree
    case 0xE3:
      return '{';  // pi
    case 0x9C:
      return '}';  // pound
    default:
      return 0;
  }
}

}  // namespace dm
