// Upper-casing as the whole program does it: a-z become A-Z, and every other
// byte, the code page's own letters too, stays as it is.
#pragma once

#include <string>

namespace dm {

// c upper-cased as above.
constexpr char UpperAZ(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
// text with every byte upper-cased as above.
inline std::string UpperAZ(std::string text) {
  for (char& c : text) c = UpperAZ(c);
  return text;
}

}  // namespace dm
