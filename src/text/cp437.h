// Code page 437: the glyph of every byte as a Unicode code point, the way
// back from Unicode to a byte, UTF-8 conversions of CP437 text, and plain
// ASCII / line-drawing stand-ins for terminals without UTF-8.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dm {

// The code point shown for `byte`; 0 is shown as a space.
char32_t Cp437ToUnicode(uint8_t byte);
// The byte whose glyph is `cp`, or -1 when CP437 has none. ASCII (and the
// ASCII control codes) map to themselves.
int Cp437FromUnicode(char32_t cp);

// Appends `cp` to `out` encoded as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);
// CP437 text as UTF-8, each byte by its glyph.
std::string Cp437ToUtf8(std::string_view text);
// UTF-8 text as CP437: a character without a CP437 byte, a NUL and a
// malformed sequence are dropped.
std::string Utf8ToCp437(std::string_view text);
// UTF-8 text as CP437, where each character without a CP437 byte, and each
// byte of a malformed or cut-short sequence, becomes `standIn`: nothing is
// dropped, so the text keeps its length in characters.
std::string Utf8ToCp437(std::string_view text, char standIn);

// Decodes one UTF-8 character at the start of `bytes`. Returns the number of
// bytes it takes and sets `cp`; 0 when the sequence is still incomplete; -1
// when the first byte does not start a valid character (skip it).
int DecodeUtf8(std::string_view bytes, char32_t& cp);

// A printable ASCII stand-in for `byte` on a terminal without UTF-8.
char Cp437Ascii(uint8_t byte);
// The VT100 line-drawing character for `byte` ('q' for a horizontal line,
// 'a' for a shade, ...), or 0 when it has none.
char Cp437LineDrawing(uint8_t byte);

}  // namespace dm
