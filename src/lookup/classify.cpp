// The query classifier: which of the six query kinds a word is, or why it is
// none.
#include "lookup/classify.h"

#include <cstdint>

#include "data/reference_tables.h"
#include "text/number_text.h"
#include "text/upper_case.h"

namespace dm {
namespace {

// TextToInt of the characters from 1-based position `from`, `count` of them.
int16_t ValueAt(const std::string& text, size_t from, size_t count = std::string::npos) {
  // substr throws when it starts beyond the end, so a short text reads as 0 instead.
  if (from - 1 >= text.size()) return 0;
  return TextToInt(std::string_view(text).substr(from - 1, count));
}

// True for the city name in either case followed by a district from 1 to 14. The name has 11
// characters, so the number is read from position 12.
bool IsLosAngelesDistrict(const std::string& query) {
  static const std::string kLosAngeles = "LOS ANGELES";
  if (query.size() <= kLosAngeles.size()) return false;
  for (size_t i = 0; i < kLosAngeles.size(); i++) {
    if (UpperAZ(query[i]) != kLosAngeles[i]) return false;
  }
  const int16_t district = ValueAt(query, 12);
  return district >= 1 && district <= 14;
}

}  // namespace

std::string ClassifyQuery(const std::string& query) {
  const size_t length = query.size();
  const int16_t value = TextToInt(query);
  const bool digit = HasDigit(query) == 1;
  const bool letter = HasLetter(query) == 1;
  const bool numeric = digit && !letter;

  // Must come before the test for mixed digits and letters, which would refuse "LOS ANGELES 5".
  if (IsLosAngelesDistrict(query)) return "6";
  if (numeric && length < 4 && value < 201) return "Prefix too low";
  if (numeric && length == 8 && ValueAt(query, 1, 3) < 201) return "Prefix too low";
  // Looks at length alone, not the dash: "5551200" has 200 at positions 5 to 7 and is too low,
  // while "5551212" passes here and ends as unrecognized.
  if (numeric && length == 7 && ValueAt(query, 5, 3) < 201) return "Prefix too low";
  if (numeric && length == 12 && ValueAt(query, 5, 3) < 201) return "Prefix too low";
  if (digit && letter) return "Mixing numbers and letters";
  if (numeric && length == 4 && value > 999) return "Prefix too high";
  // Index 0 means the number is no known area code, so it is taken as a prefix; known ones get "5"
  // below.
  if (numeric && length == 3 && value != 0 && AreaCodeIndex(value) == 0) return "1";
  if (numeric && length == 8 && value != 0 && query[3] == '-') return "2";
  // A leading value of 0, as in "000-555", skips this branch and ends as unrecognized, not as a
  // bad area code.
  if (numeric && length == 7 && value != 0 && query[3] == '-') {
    return AreaCodeIndex(ValueAt(query, 1, 3)) == 0 ? "Bad area code" : "3";
  }
  if (numeric && length == 12 && value != 0 && query[3] == '-' && query[7] == '-') {
    return AreaCodeIndex(ValueAt(query, 1, 3)) == 0 ? "Bad area code" : "4";
  }
  if (numeric && length == 3 && value != 0 && AreaCodeIndex(value) != 0) return "5";
  if (letter && !digit && value == 0 && length > 3) return "6";
  return "Unrecognized format";
}

QueryKind KindOf(const std::string& classified) {
  // Error texts are longer than one character, so the length separates them from codes. The range
  // check keeps the cast within the enumerators.
  if (classified.size() != 1 || classified[0] < '1' || classified[0] > '6') return QueryKind::kNone;
  return static_cast<QueryKind>(classified[0] - '0');
}

}  // namespace dm
