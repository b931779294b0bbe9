// The query classifier.
#pragma once

#include <cstdint>
#include <string>

namespace dm {

// A kind code "1".."6" or one of the five error texts.
std::string ClassifyQuery(const std::string& query);

// The query kinds, numbered as ClassifyQuery's codes.
enum class QueryKind {
  kNone = 0,        // an error text: no query
  kPrefix = 1,      // PPP
  kNumber = 2,      // PPP-NNNN
  kAreaPrefix = 3,  // AAA-PPP
  kAreaNumber = 4,  // AAA-PPP-NNNN
  kAreaCode = 5,    // AAA
  kCity = 6,        // a city's name
};
// The kind a ClassifyQuery result names; kNone for an error text.
QueryKind KindOf(const std::string& classified);
}  // namespace dm
