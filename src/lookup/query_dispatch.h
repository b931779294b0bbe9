// The one dispatch from a query word to the report that answers it, shared by
// the screen's batch run and the machine formats.
#pragma once

#include <string>

#include "lookup/classify.h"

namespace dm {

// Classifies word and hands it to the report of its kind: a number word
// (PPP, PPP-NNNN, AAA-PPP, AAA-PPP-NNNN) to reports.Number(word), an area
// code to reports.AreaCode(word), a city to reports.City(word); any other
// word to reports.Error(word, text) with the classifier's error text.
// Returns what the report returns.
template <typename Reports>
decltype(auto) DispatchQuery(const std::string& word, Reports&& reports) {
  const std::string classified = ClassifyQuery(word);
  switch (KindOf(classified)) {
    case QueryKind::kPrefix:
    case QueryKind::kNumber:
    case QueryKind::kAreaPrefix:
    case QueryKind::kAreaNumber:
      return reports.Number(word);
    case QueryKind::kAreaCode:
      return reports.AreaCode(word);
    case QueryKind::kCity:
      return reports.City(word);
    case QueryKind::kNone:
      break;
  }
  return reports.Error(word, classified);
}

}  // namespace dm
