// The dialed-number reader: drop the notation, count the digits, check the
// area code against the seven.
#include "lookup/dialed_number.h"

#include "data/reference_tables.h"

namespace dm {
namespace {

constexpr bool IsNotation(char c) {
  return c == ' ' || c == '-' || c == '.' || c == '(' || c == ')';
}

DialedNumber Refused(const char* why) { return DialedNumber{"", why}; }

}  // namespace

DialedNumber ReadDialedNumber(std::string_view text, std::string_view homeAreaCode) {
  // Eleven digits are the most a number takes: more is no telephone number,
  // so the digits need no more room than this.
  char digits[12];
  size_t count = 0;
  bool plusAllowed = true;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      if (count == sizeof digits) return Refused(kNotATelephoneNumber);
      digits[count++] = c;
      plusAllowed = false;
    } else if (c == '+' && plusAllowed) {
      plusAllowed = false;
    } else if (!IsNotation(c)) {
      return Refused(kNotATelephoneNumber);
    }
  }
  std::string_view number(digits, count);
  if (count == 11 && digits[0] == '1') number.remove_prefix(1);
  std::string word;
  if (number.size() == 10) {
    const std::string_view area = number.substr(0, 3);
    const int16_t code =
        static_cast<int16_t>((area[0] - '0') * 100 + (area[1] - '0') * 10 + (area[2] - '0'));
    if (AreaCodeIndex(code) == 0) return Refused(kNotOfTheAreaCodes);
    word.append(area);
    number.remove_prefix(3);
  } else if (number.size() == 7) {
    if (homeAreaCode.empty()) return Refused(kNotOfTheAreaCodes);
    word.append(homeAreaCode);
  } else {
    return Refused(kNotATelephoneNumber);
  }
  word += '-';
  word.append(number.substr(0, 3));
  word += '-';
  word.append(number.substr(3));
  return DialedNumber{word, ""};
}

}  // namespace dm
