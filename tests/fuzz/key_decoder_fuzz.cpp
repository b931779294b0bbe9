// Fuzz target for the terminal key decoder on any byte stream. Every result
// is one byte 1..255, 0 and a scan code, or a click at a position; the
// stream split into reads of any size decodes as it does whole; a flush
// leaves nothing held; and text without Esc decodes as the UTF-8 (or
// Latin-1) conversion of the same bytes.
//
// Input: byte 0 picks UTF-8 or Latin-1 (bit 0) and the read sizes; the rest
// is what the terminal sends. The decoder must not depend on the locale:
// scripts/fuzz.sh runs this target under an 8-bit one (Latin-1), where the C
// library takes bytes such as E9h for letters.
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "screen/click_keys.h"
#include "screen/keys.h"
#include "terminal/key_decoder.h"
#include "terminal/mouse.h"
#include "text/cp437.h"

namespace {

using dm::fuzz::Check;
using Keys = std::vector<std::string>;

Keys DecodeWhole(bool utf8, std::string_view stream) {
  dm::KeyDecoder decoder(utf8);
  Keys keys;
  decoder.Feed(stream, keys);
  decoder.Flush(keys);
  Check(!decoder.Pending());
  return keys;
}

// The same stream in reads of 1..8 bytes, as a slow terminal line gives it.
Keys DecodeInReads(bool utf8, std::string_view stream, uint32_t seed) {
  dm::KeyDecoder decoder(utf8);
  Keys keys;
  while (!stream.empty()) {
    seed = seed * 1103515245u + 12345u;
    const size_t n = std::min<size_t>(stream.size(), 1 + ((seed >> 16) & 7));
    decoder.Feed(stream.substr(0, n), keys);
    stream.remove_prefix(n);
  }
  decoder.Flush(keys);
  return keys;
}

// What text with no Esc in it must give: each character's CP437 byte; of the
// bytes the terminal sends itself, CR and LF are Enter, BS and DEL
// Backspace; NUL and a character CP437 lacks (not a C1 control) the key
// with no character.
// (A glyph such as U+25D9 gives its code, 10, as is.)
Keys TextKeys(bool utf8, std::string_view stream) {
  Keys keys;
  while (!stream.empty()) {
    char32_t cp = static_cast<unsigned char>(stream[0]);
    int used = 1;
    if (utf8) {
      used = dm::DecodeUtf8(stream, cp);
      if (used <= 0) {  // malformed, or cut short at the end: the byte is dropped
        stream.remove_prefix(1);
        continue;
      }
    }
    stream.remove_prefix(static_cast<size_t>(used));
    if (cp < 0x80) {
      const char c = static_cast<char>(cp);
      if (c == '\n' || c == '\r') {
        keys.emplace_back("\r");
      } else if (c == '\b' || c == '\x7f') {
        keys.emplace_back("\b");
      } else if (c == '\0') {
        keys.emplace_back(dm::kNoCharacterKey);
      } else {
        keys.emplace_back(1, c);
      }
      continue;
    }
    const int b = dm::Cp437FromUnicode(cp);
    if (b > 0) {
      keys.emplace_back(1, static_cast<char>(b));
    } else if (cp >= 0xA0) {  // a C1 control is dropped
      keys.emplace_back(dm::kNoCharacterKey);
    }
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::setlocale(LC_ALL, "");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool utf8 = (data[0] & 1) == 0;
  const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);

  const Keys keys = DecodeWhole(utf8, stream);
  Check(keys.size() <= stream.size() + 1);
  for (const std::string& key : keys) {
    int row = 0, col = 0;
    Check((key.size() == 1 && key[0] != '\0') ||
          (key.size() == 2 && key[0] == '\0' && key[1] != '\0') ||
          (dm::IsClickKey(key, row, col) && row >= 1 && col >= 1));
  }
  Check(DecodeInReads(utf8, stream, data[0]) == keys);
  // Esc and a byte of 80h or more is no Alt key: Esc comes first.
  if (stream.size() >= 2 && stream[0] == '\x1b' && static_cast<unsigned char>(stream[1]) >= 0x80) {
    Check(!keys.empty() && keys[0] == "\x1b");
  }
  if (stream.find('\x1b') == std::string_view::npos) Check(keys == TextKeys(utf8, stream));

  // After a flush (the Esc delay ran out) the decoder starts clean.
  dm::KeyDecoder decoder(utf8);
  Keys after;
  decoder.Feed(stream, after);
  decoder.Flush(after);
  after.clear();
  decoder.Feed("x", after);
  Check(after == Keys{"x"} && !decoder.Pending());
  return 0;
}
