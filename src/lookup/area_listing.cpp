// The area-code listing: prefixes 201..999 of one area code, three entries
// to a row, each with its city or "NOT ASSIGNED". The answers come from
// AnswerAreaCode, which the machine formats write too.
#include "lookup/area_listing.h"

#include "data/city_file.h"
#include "lookup/answers.h"
#include "lookup/query_status.h"
#include "lookup/report_errors.h"
#include "screen/flow_printer.h"
#include "screen/program_state.h"
#include "text/number_text.h"

namespace dm {
namespace {

void NewLine() {
  FlowPrint("", settings().foregroundColor, settings().backgroundColor, kFlowNewLine);
}

// One entry, or the listing's error line: in place of the listing, or
// ending it when a file cannot be opened again after a page stop.
void PrintEntry(const Answer& a) {
  if (a.kind == AnswerKind::kError) {
    NewLine();
    PrintErrorLine(a.query, a.error);
    return;
  }
  const Settings& s = settings();
  // The name padded to its record's 16 bytes: those trailing spaces are
  // written in the entry's colour.
  std::string entry = "NOT ASSIGNED";
  if (a.assigned) {
    entry = a.city;
    if (entry.size() < kCityRecordSize) entry.resize(kCityRecordSize, ' ');
  }
  const int color = a.assigned ? s.highlightColor : s.foregroundColor;
  FlowPrint(IntToText(a.prefix) + " - ", color, s.backgroundColor, kFlowStay);
  FlowPrint(entry, color, s.backgroundColor, kFlowColumnStop);
}

}  // namespace

ExitStatus ListAreaCode(const std::string& areaText) {
  QueryStatus query;
  AnswerSink sink;
  // Both files are open before the header, so that a file that cannot be
  // read gives one error line in place of a listing.
  sink.begin = [&](const Answer&) {
    NewLine();
    PrintEcho("AREA CODE " + areaText, settings().highlightColor, kFlowNewLine);
    FlowPrint("-------------", settings().foregroundColor, settings().backgroundColor,
              kFlowNewLine);
  };
  sink.answer = [&](const Answer& a) {
    query.Note(a);
    PrintEntry(a);
  };
  sink.end = [] {
    NewLine();
    NewLine();
  };
  AnswerAreaCode(areaText, sink);
  return query.Status();
}

}  // namespace dm
