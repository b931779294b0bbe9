// The answers of the three reports, computed once for the screens and the
// machine formats alike.
#include "lookup/answers.h"

#include "data/city_file.h"
#include "data/prefix_city.h"
#include "lookup/classify.h"
#include "lookup/query_dispatch.h"
#include "lookup/read_files.h"
#include "text/number_text.h"
#include "text/strip.h"
#include "text/tokenizer.h"

namespace dm {
namespace {

// The kind keeps its default, kError. The flag separates a data file that failed from a word that
// was merely refused.
Answer ErrorAnswer(const std::string& query, const std::string& message, bool dataFailure = false) {
  Answer a;
  a.query = query;
  a.error = message;
  a.dataFailure = dataFailure;
  return a;
}

// The city of prefix p in area index a filled into `answer`.
void FillPrefixCity(const ReadFiles& files, int16_t area, int16_t p, Answer& answer) {
  // Sets all four fields that depend on the prefix, which lets AnswerAreaCode reuse one Answer
  // without a city left over from the prefix before.
  const PrefixCity city =
      ReadPrefixCity(files.prefix(), files.city(), area, p, CitySeek::kByPosition);
  answer.prefix = p;
  answer.city = city.name;
  answer.assigned = city.assigned();
  // The rating comes from the field, not from the name shown; an unassigned prefix gets none.
  answer.callClass = answer.assigned ? CallClassOf(city.field) : CallClass::kNone;
}

// The error answer of a data file that could not be opened.
Answer FailureAnswer(const std::string& query, const ReadFiles& files) {
  // Must be called while `files` still exists, because the message is taken from it.
  return ErrorAnswer(query, files.FailureText(), true);
}

// Calling an empty std::function throws, so the optional callbacks go through this and End. The
// `answer` callback is called unchecked and must be set.
void Begin(const AnswerSink& sink, const Answer& subject) {
  if (sink.begin) sink.begin(subject);
}

void End(const AnswerSink& sink) {
  if (sink.end) sink.end();
}

// The lines of one number word: a prefix or a number, without or with its
// area code.
void AnswerNumber(const std::string& word, QueryKind kind, const AnswerSink& sink) {
  // The offsets below rest on the kind already found by the classifier: three digits, one
  // separator, then the rest. For 818-781-1234 the area index is 1, `shown` is 781-1234, p is 781
  // and `line` is 1234.
  const bool withArea = kind == QueryKind::kAreaPrefix || kind == QueryKind::kAreaNumber;
  Answer base;
  base.query = word;
  base.kind = kind == QueryKind::kPrefix || kind == QueryKind::kAreaPrefix ? AnswerKind::kPrefix
                                                                           : AnswerKind::kNumber;
  base.shown = withArea ? word.substr(4) : word;
  int16_t p = 0;
  // A word without an area code is looked up in all seven; a typed area code narrows both ends to
  // one index, so the loop runs once.
  int16_t firstArea = 1, lastArea = 7;
  if (!withArea) {
    p = TextToInt(kind == QueryKind::kPrefix ? word : word.substr(0, 3));
    if (kind == QueryKind::kNumber) base.line = word.substr(4);
  } else {
    firstArea = lastArea = AreaCodeIndex(TextToInt(word.substr(0, 3)));
    p = TextToInt(kind == QueryKind::kAreaPrefix ? word.substr(4) : word.substr(4, 3));
    if (kind == QueryKind::kAreaNumber) base.line = word.substr(8);
  }

  ReadFiles files(ReadFiles::kBothFiles);
  // A failure here reaches the sink without a begin before it, and no error path calls End.
  if (!files.ok()) return sink.answer(FailureAnswer(word, files));
  Begin(sink, base);
  for (int16_t a = firstArea; a <= lastArea; a++) {
    if (!files.ok()) return sink.answer(FailureAnswer(word, files));  // after a page stop
    // A fresh copy for each area code keeps the parts taken from the word and replaces only what
    // the lookup finds.
    Answer answer = base;
    answer.areaCode = AreaCodeText(a);
    FillPrefixCity(files, a, p, answer);
    sink.answer(answer);
  }
  // Closed before End, so the sink's last callback runs with the data files already released.
  files.Close();
  End(sink);
}

void AnswerNumberWord(const std::string& word, const AnswerSink& sink) {
  const std::string classified = ClassifyQuery(word);
  const QueryKind kind = KindOf(classified);
  if (kind == QueryKind::kAreaCode) {
    return sink.answer(ErrorAnswer(word, " This is an area code, not a phone number!"));
  }
  if (kind == QueryKind::kCity) {
    return sink.answer(ErrorAnswer(word, " This is a city, not a phone number!"));
  }
  // For a word of no known kind, the classifier's result is itself the message to show.
  if (kind == QueryKind::kNone) return sink.answer(ErrorAnswer(word, classified));
  AnswerNumber(word, kind, sink);
}

}  // namespace

void AnswerNumbers(const std::string& text, const AnswerSink& sink) {
  // Each word is a report of its own, with its own opening of the files, so a refused word doesn't
  // keep the next from being answered.
  ForEachWord(text, [&](const std::string& word) { AnswerNumberWord(word, sink); });
}

void AnswerAreaCode(const std::string& areaText, const AnswerSink& sink) {
  // Index 0 means the code is not among the seven, and it is turned away before any file is
  // opened.
  const int16_t area = AreaCodeIndex(TextToInt(areaText));
  if (area == 0) return sink.answer(ErrorAnswer(areaText, "Not a valid area code!"));
  ReadFiles files(ReadFiles::kBothFiles);
  if (!files.ok()) return sink.answer(FailureAnswer(areaText, files));
  Answer answer;
  answer.query = areaText;
  answer.kind = AnswerKind::kArea;
  answer.areaCode = AreaCodeText(area);
  // The subject goes out with the area code filled in but no prefix yet.
  Begin(sink, answer);
  // Sends 799 answers, unassigned prefixes included, unlike the city listing, which skips what
  // doesn't match.
  for (int16_t p = 201; p <= 999; p++) {
    if (!files.ok()) return sink.answer(FailureAnswer(areaText, files));  // after a page stop
    FillPrefixCity(files, area, p, answer);
    sink.answer(answer);
  }
  files.Close();
  End(sink);
}

void AnswerCity(const std::string& cityText, const AnswerSink& sink) {
  const std::string name = WithoutOuterSpaces(cityText);
  int16_t city = kNoCity;
  {
    const ReadFiles cities(ReadFiles::kCityFile);
    if (!cities.ok()) return sink.answer(FailureAnswer(cityText, cities));
    // An empty name would match the first blank record, which names no city.
    if (!name.empty()) city = FindCityNumber(cities.city(), name, CitySeek::kByPosition);
  }
  if (city == kNoCity) return sink.answer(ErrorAnswer(cityText, "City not supported by DIALMAP"));

  // The city file is closed before the prefix file is opened.
  ReadFiles files(ReadFiles::kPrefixFile);
  if (!files.ok()) return sink.answer(FailureAnswer(cityText, files));
  Answer answer;
  answer.query = cityText;
  answer.kind = AnswerKind::kCity;
  // From city number to area code to index, since the prefix file is read by index: city 27 gives
  // 310, which gives 7.
  const int16_t area = AreaCodeIndex(CityAreaCode(city));
  answer.areaCode = AreaCodeText(area);
  // Shows the name as typed, trimmed and upper-cased; the city file is already closed by now.
  answer.city = UpperAZ(name);
  answer.callClass = CallClassOf(name);
  Begin(sink, answer);
  // Set after Begin, so the subject is not marked as assigned, while each answer below stands for
  // a prefix that belongs to the city.
  answer.assigned = true;
  for (int16_t p = 201; p <= 999; p++) {
    if (!files.ok()) return sink.answer(FailureAnswer(cityText, files));  // after a page stop
    // A prefix belongs to the city when its byte equals the city number. If none does, the sink
    // gets begin and end with no answer between.
    if (ReadPrefixByte(files.prefix(), area, p) != city) continue;
    answer.prefix = p;
    sink.answer(answer);
  }
  files.Close();
  End(sink);
}

void AnswerQuery(const std::string& word, const AnswerSink& sink) {
  // Gives DispatchQuery one handler per outcome, all feeding the same sink. It holds the sink by
  // reference, so it must not outlive this call.
  struct Reports {
    const AnswerSink& sink;
    // Goes through AnswerNumbers, so the word is split and classified again there before the
    // lookup.
    void Number(const std::string& w) { AnswerNumbers(w, sink); }
    void AreaCode(const std::string& w) { AnswerAreaCode(w, sink); }
    void City(const std::string& w) { AnswerCity(w, sink); }
    void Error(const std::string& w, const std::string& text) { sink.answer(ErrorAnswer(w, text)); }
  };
  DispatchQuery(word, Reports{sink});
}

}  // namespace dm
