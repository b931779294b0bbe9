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

bool AreaMap(const std::string& word, MapPicture& picture, MapFailure& failure) {
  const Answers answers = AnswerAreaCode(word);
  if (answers.size() == 1 && answers[0].kind == AnswerKind::kError) {
    failure = {word, answers[0].error};
    return false;
  }
  std::array<CallClass, kMapPrefixes> classes{};
  for (const Answer& a : answers) classes[a.prefix - kMapFirstPrefix] = a.callClass;
  picture = AreaMapPicture(word, classes);
  return true;
}

bool CityMap(const std::string& word, MapPicture& picture, MapFailure& failure) {
  // The city listing's subject and title show the name stripped and in capitals.
  const std::string shown = UpperAZ(WithoutOuterSpaces(word));
  const Answers answers = AnswerCity(word);
  if (answers.size() == 1 && answers[0].kind == AnswerKind::kError) {
    failure = {shown, answers[0].error};
    return false;
  }
  std::array<bool, kMapPrefixes> own{};
  for (const Answer& a : answers) {
    if (a.assigned) own[a.prefix - kMapFirstPrefix] = true;
  }
  const Answer& city = answers[0];
  const std::string title =
      shown + " (" + city.areaCode + " area code)" + CallClassText(city.callClass);
  picture = CityMapPicture(title, shown, own);
  return true;
}

}  // namespace

bool MapOfWord(const std::string& word, MapPicture& picture, MapFailure& failure) {
  const int16_t kind = TextToInt(ClassifyQuery(word));
  if (kind == 5) return AreaMap(word, picture, failure);
  if (kind == 6) return CityMap(word, picture, failure);
  failure = {word, "Not a valid area code!"};
  return false;
}

}  // namespace dm
