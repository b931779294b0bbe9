// The phone-number report: every word of a line is classified; numbers get
// one line per area code reported, everything else an error line.
#include "lookup/number_lookup.h"

#include <cstdint>

#include "data/city_file.h"
#include "data/prefix_city.h"
#include "data/reference_tables.h"
#include "lookup/classify.h"
#include "lookup/report_errors.h"
#include "lookup/read_files.h"
#include "screen/flow_printer.h"
#include "screen/program_state.h"
#include "text/tokenizer.h"

namespace dm {
namespace {

// What one number word asks for: the prefix and the area-code indexes.
struct NumberQuery {
  int kind = 0;
  int16_t prefix = 0;
  int16_t firstArea = 1;
  int16_t lastArea = 7;
  std::string shown;     // the number as the line shows it
  std::string areaText;  // the typed area code's digits, kinds 3 and 4
};

NumberQuery ParseNumber(const std::string& word, int kind) {
  NumberQuery q;
  q.kind = kind;
  if (kind == 1 || kind == 2) {
    q.prefix = TextToInt(kind == 1 ? word : word.substr(0, 3));
    q.shown = word;
    return q;
  }
  const int16_t typedArea = TextToInt(word.substr(0, 3));
  q.prefix = TextToInt(kind == 3 ? word.substr(4) : word.substr(4, 3));
  q.firstArea = q.lastArea = AreaCodeIndex(typedArea);
  q.shown = word.substr(4);
  q.areaText = IntToText(typedArea).substr(1);
  return q;
}

// One line: the city holding the prefix in area-code index a.
void PrintNumberLine(const NumberQuery& q, int16_t a, const ReadFiles& files) {
  const Settings& s = settings();
  const int normal = s.foregroundColor;
  const int emphasised = s.highlightColor;
  const int bg = s.backgroundColor;

  const PrefixCity city =
      ReadPrefixCity(files.prefix(), files.city(), a, q.prefix, CitySeek::kByPosition);
  const std::string& name = city.name;

  FlowPrint(q.kind == 1 || q.kind == 3 ? "The prefix " : "The number ", normal, bg, kFlowStay);
  FlowPrint(q.shown, emphasised, bg, kFlowStay);
  FlowPrint(" is ", normal, bg, kFlowStay);
  if (name.empty()) {
    FlowPrint("NOT ASSIGNED", emphasised, bg, kFlowStay);
  } else {
    FlowPrint("assigned to ", normal, bg, kFlowStay);
    FlowPrint(name, emphasised, bg, kFlowStay);
  }
  FlowPrint(" in the ", normal, bg, kFlowStay);
  FlowPrint(q.kind <= 2 ? AreaCodeText(a) : q.areaText, emphasised, bg, kFlowStay);
  FlowPrint(" area code", normal, bg, kFlowStay);
  FlowPrint(name.empty() ? "" : CallClassText(city.field), emphasised, bg, kFlowNewLine);
}

void ReportNumber(const std::string& word, int kind) {
  const NumberQuery q = ParseNumber(word, kind);
  ReadFiles files(ReadFiles::kBothFiles);
  if (!files.ok()) {
    PrintErrorLine(word, files.FailureText());
    return;
  }
  for (int16_t a = q.firstArea; a <= q.lastArea; a++) {
    // A file that cannot be opened again after a page stop ends the word's report.
    if (!files.ok()) {
      PrintErrorLine(word, files.FailureText());
      return;
    }
    PrintNumberLine(q, a, files);
  }
  files.Close();
  const Settings& s = settings();
  FlowPrint("", s.foregroundColor, s.backgroundColor, kFlowNewLine);
}

void AnswerWord(const std::string& word) {
  const std::string kind = ClassifyQuery(word);
  if (kind == "5") {
    PrintErrorLine(word, " This is an area code, not a phone number!");
  } else if (kind == "6") {
    PrintErrorLine(word, " This is a city, not a phone number!");
  } else if (kind.size() > 1) {
    PrintErrorLine(word, kind);
  } else {
    ReportNumber(word, TextToInt(kind));
  }
}

}  // namespace

void LookupNumber(const std::string& text) { ForEachWord(text, AnswerWord); }

}  // namespace dm
