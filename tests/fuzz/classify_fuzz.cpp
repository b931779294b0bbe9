// Fuzz target for the query classifier: any byte string gets a kind "1".."6"
// or one of the five error texts, the same one each time, and every number
// kind carries a prefix 201..999 (and, where it names one, a supported area
// code), so that the lookup that follows reads inside the prefix file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/reference_tables.h"
#include "fuzz_support.h"
#include "lookup/classify.h"
#include "text/number_text.h"

namespace {

using dm::fuzz::Check;

bool IsErrorText(const std::string& r) {
  return r == "Prefix too low" || r == "Mixing numbers and letters" || r == "Prefix too high" ||
         r == "Bad area code" || r == "Unrecognized format";
}

bool IsPrefix(int16_t p) { return p >= 201 && p <= 999; }

int16_t ValueOf(const std::string& q, size_t from, size_t count) {
  return dm::TextToInt(q.substr(from, count));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string query(reinterpret_cast<const char*>(data), size);

  int16_t digit = 0, letter = 0;
  for (char c : query) {
    if (c >= '0' && c <= '9') digit = 1;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) letter = 1;
  }
  Check(dm::HasDigit(query) == digit);
  Check(dm::HasLetter(query) == letter);

  const std::string kind = dm::ClassifyQuery(query);
  Check(dm::ClassifyQuery(query) == kind);
  const bool isKind = kind.size() == 1 && kind[0] >= '1' && kind[0] <= '6';
  Check(isKind || IsErrorText(kind));
  // Callers tell an error from a kind by its length or by its value 0.
  Check(isKind == (dm::TextToInt(kind) != 0));

  const size_t n = query.size();
  if (kind == "1") {
    Check(n == 3 && IsPrefix(dm::TextToInt(query)) && dm::AreaCodeIndex(dm::TextToInt(query)) == 0);
  } else if (kind == "2") {
    Check(n == 8 && query[3] == '-' && IsPrefix(ValueOf(query, 0, 3)));
  } else if (kind == "3") {
    Check(n == 7 && query[3] == '-' && IsPrefix(ValueOf(query, 4, 3)));
    Check(dm::AreaCodeIndex(ValueOf(query, 0, 3)) != 0);
  } else if (kind == "4") {
    Check(n == 12 && query[3] == '-' && query[7] == '-' && IsPrefix(ValueOf(query, 4, 3)));
    Check(dm::AreaCodeIndex(ValueOf(query, 0, 3)) != 0);
  } else if (kind == "5") {
    Check(n == 3 && dm::AreaCodeIndex(dm::TextToInt(query)) != 0);
  } else if (kind == "6") {
    Check(n > 3);
  }
  return 0;
}
