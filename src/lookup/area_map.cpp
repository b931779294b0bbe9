// The data behind a picture: the answers of the area-code listing or of the
// city-prefix listing, so that the picture follows the listings' rules.
#include "lookup/area_map.h"

#include <array>
#include <cstdint>

#include "data/city_file.h"
#include "lookup/answers.h"
#include "lookup/classify.h"
#include "text/strip.h"

namespace dm {
namespace {

bool AreaMap(const std::string& word, MapPicture& picture, MapFailure& failure,
             QueryStatus& status) {
  // Indexed by prefix minus kMapFirstPrefix, which relies on the report answering only prefixes
  // inside the map's range.
  std::array<CallClass, kMapPrefixes> classes{};
  bool failed = false;
  AnswerSink sink;
  sink.answer = [&](const Answer& a) {
    status.Note(a);
    if (a.kind == AnswerKind::kError) {
      failure = {word, a.error};
      failed = true;
    } else {
      classes[a.prefix - kMapFirstPrefix] = a.callClass;
    }
  };
  AnswerAreaCode(word, sink);
  // An error may follow answers already stored, so the picture is drawn only after a report
  // without one; on failure the caller's picture stays as it was.
  if (!failed) picture = AreaMapPicture(word, classes);
  return !failed;
}

bool CityMap(const std::string& word, MapPicture& picture, MapFailure& failure,
             QueryStatus& status) {
  // The city listing's subject and title show the name stripped and in capitals.
  const std::string shown = UpperAZ(WithoutOuterSpaces(word));
  std::array<bool, kMapPrefixes> own{};
  Answer city;
  bool failed = false;
  AnswerSink sink;
  // Copied because the title needs the city's area code and class after the report has ended.
  sink.begin = [&](const Answer& subject) { city = subject; };
  sink.answer = [&](const Answer& a) {
    status.Note(a);
    if (a.kind == AnswerKind::kError) {
      failure = {shown, a.error};
      failed = true;
    } else {
      own[a.prefix - kMapFirstPrefix] = true;
    }
  };
  AnswerCity(word, sink);
  if (failed) return false;
  // CallClassText starts with a space, giving "BURBANK (818 area code) (LOCAL)".
  const std::string title =
      shown + " (" + city.areaCode + " area code)" + CallClassText(city.callClass);
  picture = CityMapPicture(title, shown, own);
  return true;
}

}  // namespace

bool MapOfWord(const std::string& word, MapPicture& picture, MapFailure& failure,
               QueryStatus* status) {
  // Stands in when the caller passes no status, so the code below can note answers without testing
  // for null.
  QueryStatus unused;
  QueryStatus& noted = status != nullptr ? *status : unused;
  const QueryKind kind = KindOf(ClassifyQuery(word));
  if (kind == QueryKind::kAreaCode) return AreaMap(word, picture, failure, noted);
  if (kind == QueryKind::kCity) return CityMap(word, picture, failure, noted);
  failure = {word, "Not a valid area code!"};
  // No report runs for such a word, so its error is built here and noted; otherwise the status
  // would miss the failure.
  Answer error;
  error.query = word;
  error.error = failure.message;
  noted.Note(error);
  return false;
}

}  // namespace dm
