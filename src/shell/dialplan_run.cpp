// The dial plan run: both files read whole under the readers' locks
// (PrefixCityTable), each prefix classed as the listings class it (its city's
// record, the record's name rated), the plan compressed, and the text
// written in one write. The listings' own reads, a pair per prefix, would
// cost the seven area codes some 11,000 calls.
#include "shell/dialplan_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <vector>

#include "data/city_file.h"
#include "data/file_names.h"
#include "data/prefix_city.h"
#include "data/prefix_file.h"
#include "lookup/dial_plan.h"
#include "lookup/query_dispatch.h"
#include "lookup/read_files.h"
#include "lookup/report_errors.h"
#include "screen/exit_status.h"
#include "shell/dialplan_text.h"
#include "terminal/plain_console.h"
#include "text/cp437.h"
#include "text/number_text.h"
#include "text/strip.h"
#include "text/tokenizer.h"

namespace dm {
namespace {

// Both data files as one state: every prefix's city, where the files are and
// when they were last changed.
struct PlanData {
  PrefixCityTable table;
  std::string prefixFile, cityFile;  // "/dir/dialmap.dat, modified 2026-12-25 20:57:01 UTC"
};

// Where the file is and when it was last changed, for the header.
std::string FileFacts(const char* name) {
  char dir[4096];
  std::string facts = getcwd(dir, sizeof dir) != nullptr ? std::string(dir) + "/" + name : name;
  struct stat st {};
  if (stat(name, &st) != 0) return facts;
  char when[64];
  struct tm utc {};
  gmtime_r(&st.st_mtime, &utc);
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return facts + ", modified " + when;
}

// Reads both files whole, the prefix file first, under the readers' locks,
// so that no save lands between the two. false with the message when one
// cannot be opened or read.
bool ReadPlanData(PlanData& data, std::string& failure) {
  ReadFiles files(ReadFiles::kBothFiles);
  if (!files.ok()) {
    failure = files.FailureText();
    return false;
  }
  bool cityFile = false;
  if (const int16_t error = data.table.Read(files.prefix(), files.city(), cityFile)) {
    failure = OpenFailureText(cityFile ? kCityFileTitle : kPrefixFileTitle, error);
    return false;
  }
  // While the locks still hold: the times belong to the bytes read.
  data.prefixFile = FileFacts(kPrefixFileName);
  data.cityFile = FileFacts(kCityFileName);
  return true;
}

// Classes the prefixes of area index `area` (only city's, when city is not
// 0). Returns whether any of them is assigned.
bool AddPrefixes(const PlanData& data, int area, int city, PrefixClasses& classes) {
  bool any = false;
  for (int p = kPlanFirstPrefix; p <= kPlanLastPrefix; p++) {
    const PrefixCity c = data.table.City(area, p);
    if (city != 0 && c.cityNumber != city) continue;
    const CallClass callClass = c.assigned() ? CallClassOf(c.field) : CallClass::kNone;
    classes[area - 1][p - kPlanFirstPrefix] = callClass;
    any = any || callClass != CallClass::kNone;
  }
  return any;
}

void Told(const std::string& subject, const std::string& message) {
  std::fprintf(stderr, "dialmap: %s - ERROR: %s\n", Cp437ToUtf8(subject).c_str(), message.c_str());
}

constexpr const char* kNoPrefix = "No prefix assigned";

// The reports of DispatchQuery for a dial plan: an area code or a city adds
// its prefixes to the plan's classes; any other word is told on standard
// error, and so is one that adds none. found turns false at the first.
struct PlanWords {
  const PlanData& data;
  PrefixClasses& classes;
  bool found = true;

  void Miss(const std::string& subject, const std::string& message) {
    Told(subject, message);
    found = false;
  }
  void Number(const std::string& word) { Miss(word, "Not a valid area code!"); }
  void Error(const std::string& word, const std::string& text) {
    Miss(word, WithoutOuterSpaces(text));
  }
  void AreaCode(const std::string& word) {
    const int area = AreaCodeIndex(TextToInt(word));
    if (!AddPrefixes(data, area, 0, classes)) Miss(word, kNoPrefix);
  }
  void City(const std::string& word) {
    // As the city listing shows it: stripped and in capitals.
    const std::string shown = UpperAZ(WithoutOuterSpaces(word));
    const int city = data.table.FindCity(word);
    if (city == kNoCity) {
      Miss(shown, "City not supported by DIALMAP");
      return;
    }
    const int area = AreaCodeIndex(CityAreaCode(static_cast<int16_t>(city)));
    if (!AddPrefixes(data, area, city, classes)) Miss(shown, kNoPrefix);
  }
};

// The area code of the home exchange's own record, 0 when it has none.
int HomeArea(const PlanData& data) {
  const int city = data.table.FindCity(std::string(homeExchange));
  return city == kNoCity ? 0 : AreaCodeIndex(CityAreaCode(static_cast<int16_t>(city)));
}

std::string Header(DialPlanFormat format, const std::string& commandTail, const PlanData& data,
                   const std::vector<ClassPlan>& plan) {
  const char* names[] = {"list", "regex", "asterisk"};
  const std::string mark = format == DialPlanFormat::kAsterisk ? "; " : "# ";
  std::string words = commandTail.find_first_not_of(' ') == std::string::npos
                          ? "the seven area codes"
                          : Cp437ToUtf8(commandTail);
  std::string text = mark + "dialmap --dialplan " + names[static_cast<int>(format)] +
                     ": the call classes from " + Cp437ToUtf8(std::string(homeExchange)) + " of " + words +
                     "\n";
  text += mark + std::string(kPrefixFileName) + ": " + data.prefixFile + "\n";
  text += mark + std::string(kCityFileName) + ": " + data.cityFile + "\n";
  if (format == DialPlanFormat::kRegex) {
    for (const ClassPlan& cls : plan) {
      if (!cls.areas.empty()) continue;
      text += mark + PlanClassName(cls.callClass) + ": no number; " + kMatchesNothing +
              " matches none\n";
    }
  }
  if (format == DialPlanFormat::kList) text += mark + "class\tarea_code\tprefix_from\tprefix_to\n";
  return text;
}

}  // namespace

int RunDialPlan(DialPlanFormat format, const std::string& commandTail, int fd) {
  // The start-up check of both files; the settings themselves are not used.
  Settings settings;
  std::string failure;
  if (!LoadSettings(settings, failure)) {
    std::fprintf(stderr, "%s\n", failure.c_str());
    return ExitCode(ExitStatus::kTrouble);
  }
  PlanData data;
  if (!ReadPlanData(data, failure)) {
    std::fprintf(stderr, "dialmap: %s\n", failure.c_str());
    return ExitCode(ExitStatus::kTrouble);
  }

  PrefixClasses classes{};
  for (auto& area : classes) area.fill(CallClass::kNone);
  ExitStatus status = ExitStatus::kOk;
  if (commandTail.find_first_not_of(' ') == std::string::npos) {
    // No word: the seven area codes, one query found when any prefix is.
    bool any = false;
    for (int a = 1; a <= kPlanAreas; a++) any = AddPrefixes(data, a, 0, classes) || any;
    if (!any) {
      Told("the seven area codes", kNoPrefix);
      status = ExitStatus::kNotFound;
    }
  } else {
    ForEachWord(commandTail, [&](const std::string& word) {
      PlanWords words{data, classes};
      DispatchQuery(word, words);
      if (!words.found) status = ExitStatus::kNotFound;
    });
  }

  const std::vector<ClassPlan> plan = MakeDialPlan(classes);
  const std::string text = Header(format, commandTail, data, plan) +
                           DialPlanBody(format, plan, HomeArea(data));
  if (WriteFully(fd, text) == WriteOutcome::kFailed) return ExitCode(ExitStatus::kTrouble);
  return ExitCode(status);
}

}  // namespace dm
