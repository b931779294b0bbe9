// A telephone number as call logs and people write it (8185551234,
// +1 818 555 1234, (818) 555-1234, 818.555.1234, 5551234 from home), read
// into the query word the classifier answers: "AAA-PPP-LLLL". Pure: the
// home exchange's area code is the caller's to find.
#pragma once

#include <string>
#include <string_view>

namespace dm {

// The two reasons a dialed number is not read.
inline constexpr const char* kNotOfTheAreaCodes = "not a number of the seven area codes";
inline constexpr const char* kNotATelephoneNumber = "not a telephone number";

struct DialedNumber {
  std::string word;   // "AAA-PPP-LLLL" when read, else ""
  std::string error;  // one of the two texts above, or "" when read
  bool read() const { return error.empty(); }
};

// Reads text: spaces, '-', '.', '(' and ')' are dropped, and a '+' before
// the first digit; any other character makes it no telephone number. 11
// digits starting with 1 lose the 1; 10 digits are area code, prefix and
// line, the area code one of the seven; 7 digits are prefix and line in
// homeAreaCode ("" when the home exchange is not known: then no 7-digit
// number is one of the seven area codes). Other counts are no telephone
// number. The prefix is left to the classifier, as in a typed number.
DialedNumber ReadDialedNumber(std::string_view text, std::string_view homeAreaCode);

}  // namespace dm
