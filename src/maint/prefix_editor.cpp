// The prefix editor: asks for an area code and a prefix, shows the city the
// prefix belongs to now, and writes the number of the city typed in its
// place: one byte of the prefix file. Passes repeat while the user says Y.
#include "maint/prefix_editor.h"

#include <cstdint>
#include <string>

#include "data/city_file.h"
#include "data/file_names.h"
#include "data/prefix_city.h"
#include "data/prefix_file.h"
#include "data/reference_tables.h"
#include "lookup/read_files.h"
#include "lookup/report_errors.h"
#include "maint/file_failure.h"
#include "maint/prefix_write.h"
#include "screen/cell_writer.h"
#include "screen/flow_printer.h"
#include "screen/line_input.h"
#include "screen/program_state.h"
#include "text/number_text.h"
#include "text/strip.h"
#include "text/upper_case.h"

namespace dm {
namespace {

void Normal(const std::string& text, int mode) {
  FlowPrint(text, settings().foregroundColor, settings().backgroundColor, mode);
}

void Highlight(const std::string& text, int mode) {
  PrintEcho(text, settings().highlightColor, mode);
}

void EmptyLine() { Normal("", kFlowNewLine); }

// The message of a refused reply or a failed file operation, then the key prompt.
void Fail(const std::string& echo, const std::string& message) {
  EmptyLine();
  Highlight(echo, kFlowStay);
  Normal(message, kFlowNewLine);
  PressAnyKey();
}

void FailFile(const std::string& fileTitle, const std::string& message) {
  EmptyLine();
  PrintErrorLine(fileTitle, message);
  PressAnyKey();
}

// The name of the city the prefix at position belongs to now ("" = unassigned),
// or false when a file cannot be opened.
bool ReadCurrentCity(int16_t area, int16_t prefix, std::string& name) {
  const ReadFiles files(ReadFiles::kBothFiles);
  if (!files.ok()) {
    FailFile(files.failedTitle(), ReadFailureText(files.error()));
    return false;
  }
  name = ReadPrefixCity(files.prefix(), files.city(), area, prefix, CitySeek::kByRecord).name;
  return true;
}

// The number of the city named (1..199, or 200 when none has that name), or
// 0 when the city file cannot be opened.
int16_t FindCity(const std::string& cityName) {
  const ReadFiles cities(ReadFiles::kCityFile);
  if (!cities.ok()) {
    FailFile(cities.failedTitle(), ReadFailureText(cities.error()));
    return 0;
  }
  return FindCityNumber(cities.city(), cityName, CitySeek::kByRecord);
}

// One pass of the dialogue; true when the user asks for another.
bool EditOnePrefix() {
  ClearScreen();
  const std::string areaReply = LineInput("Enter area code: ");
  if (areaReply.empty()) return false;
  const std::string areaText = WithoutOuterSpaces(areaReply);
  // A number past the 16-bit range would wrap into another, valid one.
  const int16_t area = TextIntFits(areaText) ? AreaCodeIndex(TextToInt(areaText)) : int16_t{0};
  if (area == 0) {
    Fail(areaText, " is not a valid area code!");
    return false;
  }

  const std::string prefixReply = LineInput("Enter prefix: ");
  if (prefixReply.empty()) return false;
  const std::string prefixText = WithoutOuterSpaces(prefixReply);
  const int16_t prefix = TextIntFits(prefixText) ? TextToInt(prefixText) : int16_t{0};
  if (prefix < 201 || prefix > 999) {
    Fail(prefixText, " is not a valid prefix!");
    return false;
  }

  std::string currentName;
  if (!ReadCurrentCity(area, prefix, currentName)) return false;
  EmptyLine();
  Normal("City currently assigned is: ", kFlowStay);
  Highlight(currentName.empty() ? "UNASSIGNED" : currentName, kFlowNewLine);

  const std::string cityReply = LineInput("Change to [CR skips]: ");
  if (cityReply.empty()) return false;
  const std::string newName = UpperAZ(WithoutOuterSpaces(cityReply));
  const int16_t newCity = FindCity(newName);
  if (newCity == 0) return false;
  if (newCity == kNoCity) {
    EmptyLine();
    Normal("The city of ", kFlowStay);
    Highlight(newName, kFlowStay);
    Normal(" is not supported by DIALMAP!", kFlowNewLine);
    PressAnyKey();
    return false;
  }

  const int16_t error =
      WritePrefixBytes(PrefixPosition(area, prefix), std::string(1, static_cast<char>(newCity)));
  if (error != 0) {
    FailFile(kPrefixFileTitle, SaveFailureText(error));
    return false;
  }
  EmptyLine();
  Normal("Area code ", kFlowStay);
  Highlight(areaText, kFlowStay);
  Normal(", prefix code ", kFlowStay);
  Highlight(prefixText, kFlowStay);
  Normal(" now assigned to ", kFlowStay);
  Highlight(newName, kFlowNewLine);

  return UpperAZ(LineInput("Edit another [N]? ")) == "Y";
}

}  // namespace

void EditPrefixes() {
  while (EditOnePrefix()) {
  }
}

}  // namespace dm
