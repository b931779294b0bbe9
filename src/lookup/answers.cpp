// The answers of the three reports, computed once for the screens and the
// machine formats alike.
#include "lookup/answers.h"

#include "data/city_file.h"
#include "data/prefix_city.h"
#include "lookup/classify.h"
#include "lookup/read_files.h"
#include "text/strip.h"
#include "text/tokenizer.h"

namespace dm {
namespace {

Answer ErrorAnswer(const std::string& query, const std::string& message, bool dataFailure = false) {
  Answer a;
  a.query = query;
  a.error = message;
  a.dataFailure = dataFailure;
  return a;
}

// The city of prefix p in area index a filled into `answer`.
void FillPrefixCity(const ReadFiles& files, int16_t area, int16_t p, Answer& answer) {
  const PrefixCity city =
      ReadPrefixCity(files.prefix(), files.city(), area, p, CitySeek::kByPosition);
  answer.prefix = p;
  answer.city = city.name;
  answer.assigned = city.assigned();
  answer.callClass = answer.assigned ? CallClassOf(city.field) : CallClass::kNone;
}

// The error answer of a data file that could not be opened.
Answer FailureAnswer(const std::string& query, const ReadFiles& files) {
  return ErrorAnswer(query, files.FailureText(), true);
}

// The lines of one number word of kind 1..4.
Answers AnswerNumber(const std::string& word, int kind) {
  Answer base;
  base.query = word;
  base.kind = kind == 1 || kind == 3 ? AnswerKind::kPrefix : AnswerKind::kNumber;
  int16_t p = 0;
  int16_t firstArea = 1, lastArea = 7;
  if (kind == 1 || kind == 2) {
    p = TextToInt(kind == 1 ? word : word.substr(0, 3));
    if (kind == 2) base.line = word.substr(4);
  } else {
    firstArea = lastArea = AreaCodeIndex(TextToInt(word.substr(0, 3)));
    p = TextToInt(kind == 3 ? word.substr(4) : word.substr(4, 3));
    if (kind == 4) base.line = word.substr(8);
  }

  const ReadFiles files(ReadFiles::kBothFiles);
  if (!files.ok()) return {FailureAnswer(word, files)};
  Answers answers;
  for (int16_t a = firstArea; a <= lastArea; a++) {
    Answer answer = base;
    answer.areaCode = AreaCodeText(a);
    FillPrefixCity(files, a, p, answer);
    answers.push_back(answer);
  }
  return answers;
}

Answers AnswerNumberWord(const std::string& word) {
  const std::string kind = ClassifyQuery(word);
  if (kind == "5") return {ErrorAnswer(word, " This is an area code, not a phone number!")};
  if (kind == "6") return {ErrorAnswer(word, " This is a city, not a phone number!")};
  if (kind.size() > 1) return {ErrorAnswer(word, kind)};
  return AnswerNumber(word, TextToInt(kind));
}

}  // namespace

void AnswerNumbers(const std::string& text, const std::function<void(const Answers&)>& report) {
  ForEachWord(text, [&](const std::string& word) { report(AnswerNumberWord(word)); });
}

Answers AnswerAreaCode(const std::string& areaText) {
  const int16_t area = AreaCodeIndex(TextToInt(areaText));
  if (area == 0) return {ErrorAnswer(areaText, "Not a valid area code!")};
  const ReadFiles files(ReadFiles::kBothFiles);
  if (!files.ok()) return {FailureAnswer(areaText, files)};
  Answers answers;
  answers.reserve(799);
  Answer answer;
  answer.query = areaText;
  answer.kind = AnswerKind::kArea;
  answer.areaCode = AreaCodeText(area);
  for (int16_t p = 201; p <= 999; p++) {
    FillPrefixCity(files, area, p, answer);
    answers.push_back(answer);
  }
  return answers;
}

Answers AnswerCity(const std::string& cityText) {
  const std::string name = WithoutOuterSpaces(cityText);
  int16_t city = kNoCity;
  {
    const ReadFiles cities(ReadFiles::kCityFile);
    if (!cities.ok()) return {FailureAnswer(cityText, cities)};
    // An empty name would match the first blank record, which names no city.
    if (!name.empty()) city = FindCityNumber(cities.city(), name, CitySeek::kByPosition);
  }
  if (city == kNoCity) return {ErrorAnswer(cityText, "City not supported by DIALMAP")};

  // The city file is closed before the prefix file is opened.
  const ReadFiles files(ReadFiles::kPrefixFile);
  if (!files.ok()) return {FailureAnswer(cityText, files)};
  Answer answer;
  answer.query = cityText;
  answer.kind = AnswerKind::kCity;
  const int16_t areaCode = CityAreaCode(city);
  const int16_t area = AreaCodeIndex(areaCode);
  answer.areaCode = AreaCodeText(area);
  answer.city = UpperAZ(name);
  answer.callClass = CallClassOf(name);
  Answers answers;
  for (int16_t p = 201; p <= 999; p++) {
    if (ReadPrefixByte(files.prefix(), area, p) != city) continue;
    answer.prefix = p;
    answer.assigned = true;
    answers.push_back(answer);
  }
  if (answers.empty()) answers.push_back(answer);
  return answers;
}

Answers AnswerQuery(const std::string& word) {
  const std::string kind = ClassifyQuery(word);
  switch (TextToInt(kind)) {
    case 1:
    case 2:
    case 3:
    case 4: {
      Answers all;
      AnswerNumbers(word,
                    [&](const Answers& some) { all.insert(all.end(), some.begin(), some.end()); });
      return all;
    }
    case 5:
      return AnswerAreaCode(word);
    case 6:
      return AnswerCity(word);
    default:
      return {ErrorAnswer(word, kind)};
  }
}

}  // namespace dm
