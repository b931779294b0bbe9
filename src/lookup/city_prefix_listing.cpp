// The city-prefix listing: find the city by name, print its title with area
// code and call class, then every prefix of its area code that it holds.
// The answers come from AnswerCity, which the machine formats write too.
#include "lookup/city_prefix_listing.h"

#include "data/city_file.h"
#include "data/reference_tables.h"
#include "lookup/answers.h"
#include "lookup/query_status.h"
#include "lookup/report_errors.h"
#include "screen/flow_printer.h"
#include "screen/program_state.h"
#include "text/number_text.h"
#include "text/strip.h"
#include "text/upper_case.h"

namespace dm {

ExitStatus ListCityPrefixes(std::string& cityText) {
  const Settings& s = settings();
  cityText = WithoutOuterSpaces(cityText);
  const std::string shown = UpperAZ(cityText);

  QueryStatus query;
  AnswerSink sink;
  // The prefix file is open before the title, so that a file that cannot be
  // read gives one error line in place of a listing.
  sink.begin = [&](const Answer& city) {
    const std::string suffix = CallClassText(city.callClass);
    FlowPrint(city.city + " (" + city.areaCode + " area code)" + suffix, s.highlightColor,
              s.backgroundColor, kFlowNewLine);
    FlowPrint(std::string(city.city.size() + suffix.size() + 16, '-'), s.highlightColor,
              s.backgroundColor, kFlowNewLine);
  };
  sink.answer = [&](const Answer& a) {
    query.Note(a);
    if (a.kind == AnswerKind::kError) {
      PrintErrorLine(shown, a.error);
    } else {
      FlowPrint(IntToText(a.prefix), s.foregroundColor, s.backgroundColor, kFlowStay);
    }
  };
  sink.end = [&] {
    FlowPrint("", s.foregroundColor, s.backgroundColor, kFlowNewLine);
    FlowPrint("", s.foregroundColor, s.backgroundColor, kFlowNewLine);
  };
  AnswerCity(cityText, sink);
  return query.Status();
}

}  // namespace dm
