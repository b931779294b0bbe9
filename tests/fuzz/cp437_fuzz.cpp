// Fuzz target for the CP437 conversions on the way in (the command tail and
// typed text, UTF-8 of any form) and out (the plain output): decoding never
// reads past the text, a malformed text loses only its malformed bytes, and
// every byte but NUL survives the trip to UTF-8 and back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "text/cp437.h"

using dm::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  char32_t cp = 0;
  const int n = dm::DecodeUtf8(bytes, cp);
  Check(n >= -1 && n <= 4 && static_cast<size_t>(n < 0 ? 0 : n) <= size);
  if (n > 0) {
    Check(cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF));
    std::string again;
    dm::AppendUtf8(again, cp);
    Check(again == bytes.substr(0, static_cast<size_t>(n)));  // the one shortest form
  }

  // As the command tail and typed text take it: never longer than its input.
  const std::string in = dm::Utf8ToCp437(bytes);
  Check(in.size() <= size && in.find('\0') == std::string::npos);

  // As the plain output shows it: every byte but NUL comes back.
  const std::string out = dm::Cp437ToUtf8(bytes);
  std::string withoutNul;
  for (char c : bytes) withoutNul += c == '\0' ? ' ' : c;
  Check(dm::Utf8ToCp437(out) == withoutNul);
  for (unsigned char c : bytes) {
    Check(dm::Cp437Ascii(c) >= 32 && dm::Cp437Ascii(c) < 127);
  }
  return 0;
}
