// The phone-number report: every word of a line is classified; numbers get
// one line per area code reported, everything else an error line. The
// answers come from AnswerNumbers, which the machine formats write too.
#include "lookup/number_lookup.h"

#include "data/reference_tables.h"
#include "lookup/answers.h"
#include "lookup/query_status.h"
#include "lookup/report_errors.h"
#include "screen/flow_printer.h"
#include "screen/program_state.h"

namespace dm {
namespace {

// One line: the city holding the prefix in the answer's area code, or the
// word's error line.
void PrintNumberLine(const Answer& a) {
  if (a.kind == AnswerKind::kError) {
    PrintErrorLine(a.query, a.error);
    return;
  }
  const Settings& s = settings();
  const int normal = s.foregroundColor;
  const int emphasised = s.highlightColor;
  const int bg = s.backgroundColor;

  FlowPrint(a.kind == AnswerKind::kPrefix ? "The prefix " : "The number ", normal, bg, kFlowStay);
  FlowPrint(a.shown, emphasised, bg, kFlowStay);
  FlowPrint(" is ", normal, bg, kFlowStay);
  if (a.assigned) {
    FlowPrint("assigned to ", normal, bg, kFlowStay);
    FlowPrint(a.city, emphasised, bg, kFlowStay);
  } else {
    FlowPrint("NOT ASSIGNED", emphasised, bg, kFlowStay);
  }
  FlowPrint(" in the ", normal, bg, kFlowStay);
  FlowPrint(a.areaCode, emphasised, bg, kFlowStay);
  FlowPrint(" area code", normal, bg, kFlowStay);
  FlowPrint(CallClassText(a.callClass), emphasised, bg, kFlowNewLine);
}

}  // namespace

ExitStatus LookupNumber(const std::string& text) {
  ExitStatus status = ExitStatus::kOk;
  // Each word is one query; its report ends with an error answer or at end.
  QueryStatus query;
  const auto endQuery = [&] {
    status = Worse(status, query.Status());
    query = QueryStatus{};
  };
  AnswerSink sink;
  sink.answer = [&](const Answer& a) {
    query.Note(a);
    PrintNumberLine(a);
    if (a.kind == AnswerKind::kError) endQuery();
  };
  sink.end = [&] {
    FlowPrint("", settings().foregroundColor, settings().backgroundColor, kFlowNewLine);
    endQuery();
  };
  AnswerNumbers(text, sink);
  return status;
}

}  // namespace dm
