// The answers of the three reports, computed once for the screens and the
// machine formats alike.
#include "lookup/answers.h"

#include "data/city_file.h"
#include "data/file_routines.h"
#include "data/prefix_file.h"
#include "lookup/classify.h"
#include "lookup/report_errors.h"
#include "shell/tokenizer.h"

namespace dm {
namespace {

Answer ErrorAnswer(const std::string& query, const std::string& message, bool dataFailure = false) {
  Answer a;
  a.query = query;
  a.error = message;
  a.dataFailure = dataFailure;
  return a;
}

// The city number stored for prefix p in area index a. A byte that is not
// transferred (a file cut short) reads as 0, not assigned.
int PrefixCityNumber(int16_t prefixHandle, int16_t area, int16_t p) {
  std::string cityByte(1, '\0');
  int16_t count = 0;
  int16_t error = 0;
  DosSeek(prefixHandle, PrefixPosition(area, p));
  DosRead(prefixHandle, cityByte, count, error);
  return static_cast<unsigned char>(cityByte[0]);
}

// The city of prefix p in area index a filled into `answer`.
void ReadPrefixCity(int16_t prefixHandle, int16_t cityHandle, int16_t area, int16_t p,
                    Answer& answer) {
  const int n = PrefixCityNumber(prefixHandle, area, p);
  const std::string field = ReadCityField(cityHandle, n, CitySeek::kByPosition);
  answer.prefix = p;
  answer.city = CityName(field);
  answer.assigned = !answer.city.empty();
  answer.callClass = answer.assigned ? CallClassOf(field) : CallClass::kNone;
}

// Both data files opened for reading, closed again by the destructor. A
// file that cannot be opened gives its failure text.
class DataFiles {
 public:
  DataFiles(bool withCities) {
    int16_t error = 0;
    DosOpen(kPrefixFileName, kAccessRead, kShareDenyWrite, prefix_, error);
    if (error != 0) {
      failure_ = OpenFailureText("DIALMAP.DAT", error);
      return;
    }
    if (!withCities) return;
    DosOpen(kCityFileName, kAccessRead, kShareDenyWrite, city_, error);
    if (error != 0) failure_ = OpenFailureText("DMCITY.DAT", error);
  }
  ~DataFiles() {
    if (city_ > 0) DosClose(city_);
    if (prefix_ > 0) DosClose(prefix_);
  }
  DataFiles(const DataFiles&) = delete;
  DataFiles& operator=(const DataFiles&) = delete;

  const std::string& failure() const { return failure_; }
  int16_t prefix() const { return prefix_; }
  int16_t city() const { return city_; }

 private:
  int16_t prefix_ = 0;
  int16_t city_ = 0;
  std::string failure_;
};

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

  const DataFiles files(true);
  if (!files.failure().empty()) return {ErrorAnswer(word, files.failure(), true)};
  Answers answers;
  for (int16_t a = firstArea; a <= lastArea; a++) {
    Answer answer = base;
    answer.areaCode = AreaCodeText(a);
    ReadPrefixCity(files.prefix(), files.city(), a, p, answer);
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

std::string StripOuterSpaces(const std::string& text) {
  const size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

}  // namespace

void AnswerNumbers(const std::string& text, const std::function<void(const Answers&)>& report) {
  ForEachWord(text, [&](const std::string& word) { report(AnswerNumberWord(word)); });
}

Answers AnswerAreaCode(const std::string& areaText) {
  const int16_t area = AreaCodeIndex(TextToInt(areaText));
  if (area == 0) return {ErrorAnswer(areaText, "Not a valid area code!")};
  const DataFiles files(true);
  if (!files.failure().empty()) return {ErrorAnswer(areaText, files.failure(), true)};
  Answers answers;
  answers.reserve(799);
  Answer answer;
  answer.query = areaText;
  answer.kind = AnswerKind::kArea;
  answer.areaCode = AreaCodeText(area);
  for (int16_t p = 201; p <= 999; p++) {
    ReadPrefixCity(files.prefix(), files.city(), area, p, answer);
    answers.push_back(answer);
  }
  return answers;
}

Answers AnswerCity(const std::string& cityText) {
  const std::string name = StripOuterSpaces(cityText);
  int16_t city = kNoCity;
  {
    int16_t handle = 0;
    int16_t error = 0;
    DosOpen(kCityFileName, kAccessRead, kShareDenyWrite, handle, error);
    if (error != 0) return {ErrorAnswer(cityText, OpenFailureText("DMCITY.DAT", error), true)};
    // An empty name would match the first blank record, which names no city.
    if (!name.empty()) city = FindCityNumber(handle, name, CitySeek::kByPosition);
    DosClose(handle);
  }
  if (city == kNoCity) return {ErrorAnswer(cityText, "City not supported by DIALMAP")};

  // The city file is closed before the prefix file is opened.
  const DataFiles files(false);
  if (!files.failure().empty()) return {ErrorAnswer(cityText, files.failure(), true)};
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
    if (PrefixCityNumber(files.prefix(), area, p) != city) continue;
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
