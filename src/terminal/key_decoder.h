// Turns the bytes a terminal sends into key results: "" none, one byte, or
// "\0" + the PC scan code of an extended key. Pure: no clock, no I/O, so the
// tests and the fuzzer drive it directly.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dm {

class KeyDecoder {
 public:
  // utf8: the terminal sends UTF-8; otherwise a byte 80h..FFh is taken as Latin-1.
  // mouse: mouse reports were asked for; without, a report is swallowed, never a key.
  explicit KeyDecoder(bool utf8 = true, bool mouse = true) : utf8_(utf8), mouse_(mouse) {}

  // Decodes `bytes`; every complete key is appended to `keys`. A sequence
  // cut short is kept for the next call.
  void Feed(std::string_view bytes, std::vector<std::string>& keys);
  // True while bytes of an unfinished key are held (a lone Esc, a sequence cut short).
  bool Pending() const { return !held_.empty() || skipping_; }
  // No further byte came within the Esc delay: a held lone Esc becomes Esc
  // (Esc O becomes Alt+O); any other unfinished sequence is dropped.
  void Flush(std::vector<std::string>& keys);

 private:
  // Each decodes one key from the front of `in` and returns the bytes it
  // used, or 0 when more bytes are needed to tell.
  size_t DecodeOne(std::string_view in, std::vector<std::string>& keys);
  size_t DecodeEscape(std::string_view in, std::vector<std::string>& keys);
  size_t DecodeCsi(std::string_view in, std::vector<std::string>& keys);
  size_t DecodeSs3(std::string_view in, std::vector<std::string>& keys);
  size_t DecodeText(std::string_view in, std::vector<std::string>& keys) const;

  bool utf8_;
  bool mouse_;
  std::string held_;
  bool skipping_ = false;  // inside an over-long control sequence, up to its final byte
};

// The extended key result for scan code `scan`: "\0" + scan.
std::string ExtendedKey(int scan);

}  // namespace dm
