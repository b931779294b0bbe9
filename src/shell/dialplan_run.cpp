// The dial plan run: a snapshot of both files taken while the readers'
// locks hold (so the header's times belong to the bytes read), each prefix
// read and classed from it through the one reader, as the listings read and
// class it (its city's record, the record's name rated), the plan
// compressed, and the text written in one write. From the files themselves,
// a pair of reads per prefix would cost the seven area codes some 11,000
// calls; from the snapshot they are copies in memory.
#include "shell/dialplan_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <vector>

#include "data/city_file.h"
#include "data/data_snapshot.h"
#include "data/file_names.h"
#include "data/prefix_city.h"
#include "data/prefix_file.h"
#include "lookup/dial_plan.h"
#include "lookup/home_area.h"
#include "lookup/query_dispatch.h"
#include "lookup/read_files.h"
#include "screen/exit_status.h"
#include "shell/dialplan_text.h"
#include "shell/startup.h"
#include "terminal/plain_console.h"
#include "text/cp437.h"
#include "text/number_text.h"
#include "text/strip.h"
#include "text/tokenizer.h"

namespace dm {
namespace {

// Where the file is and when it was last changed, for the header:
// "/dir/dialmap.dat, modified 2026-12-25 20:57:01 UTC". A control character
// of the path is written as '?', so that the comment stays one line.
std::string FileFacts(const char* name) {
  char dir[4096];
  std::string facts = getcwd(dir, sizeof dir) != nullptr ? std::string(dir) + "/" + name : name;
  for (char& c : facts) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  struct stat st {};
  if (stat(name, &st) != 0) return facts;
  char when[64];
  struct tm utc {};
  gmtime_r(&st.st_mtime, &utc);
  std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S UTC", &utc);
  return facts + ", modified " + when;
}

// Both files as one state: the snapshot, and the facts of the header.
struct PlanData {
  DataSnapshot snapshot;
  std::string prefixFile, cityFile;
};

// Takes the snapshot and the files' times while both files are held with
// the readers' locks, so that no save lands in between. false with the
// message when one cannot be opened.
bool TakePlanData(PlanData& data, std::string& failure) {
  const ReadFiles held(ReadFiles::kBothFiles);
  if (!held.ok()) {
    failure = held.FailureText();
    return false;
  }
  data.prefixFile = FileFacts(kPrefixFileName);
  data.cityFile = FileFacts(kCityFileName);
  data.snapshot = TakeSnapshot();
  return true;
}

// Classes the prefixes of area index `area` (only city's, when city is not
// 0). Returns whether any of them is assigned.
bool AddPrefixes(const ReadFiles& files, int area, int city, PrefixClasses& classes) {
  bool any = false;
  for (int p = kPlanFirstPrefix; p <= kPlanLastPrefix; p++) {
    const PrefixCity c =
        ReadPrefixCity(files.prefix(), files.city(), area, p, CitySeek::kByPosition);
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
  const ReadFiles& files;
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
    if (!AddPrefixes(files, area, 0, classes)) Miss(word, kNoPrefix);
  }
  void City(const std::string& word) {
    // As the city listing shows it: stripped and in capitals.
    const std::string shown = UpperAZ(WithoutOuterSpaces(word));
    const int city = FindCityNumber(files.city(), word, CitySeek::kByPosition);
    if (city == kNoCity) {
      Miss(shown, "City not supported by DIALMAP");
      return;
    }
    const int area = AreaCodeIndex(CityAreaCode(static_cast<int16_t>(city)));
    if (!AddPrefixes(files, area, city, classes)) Miss(shown, kNoPrefix);
  }
};

std::string Header(DialPlanFormat format, const std::string& commandTail, const PlanData& data,
                   const std::vector<ClassPlan>& plan, bool noHeader) {
  const char* names[] = {"list", "regex", "asterisk"};
  const std::string mark = format == DialPlanFormat::kAsterisk ? "; " : "# ";
  std::string words = commandTail.find_first_not_of(' ') == std::string::npos
                          ? "the seven area codes"
                          : Cp437ToUtf8(commandTail);
  std::string text = mark + "dialmap --dialplan " + names[static_cast<int>(format)] +
                     ": the call classes from " + Cp437ToUtf8(std::string(homeExchange)) + " of " +
                     words + "\n";
  text += mark + std::string(kPrefixFileName) + ": " + data.prefixFile + "\n";
  text += mark + std::string(kCityFileName) + ": " + data.cityFile + "\n";
  if (format == DialPlanFormat::kRegex) {
    for (const ClassPlan& cls : plan) {
      if (!cls.areas.empty()) continue;
      text += mark + PlanClassName(cls.callClass) + ": no number; " + kMatchesNothing +
              " matches none\n";
    }
  }
  // The list's column names are its header line; the comments about the
  // data above them stay either way.
  if (format == DialPlanFormat::kList && !noHeader) {
    text += mark + "class\tarea_code\tprefix_from\tprefix_to\n";
  }
  return text;
}

}  // namespace

int RunDialPlan(DialPlanFormat format, const std::string& commandTail, int fd, bool noHeader) {
  if (!DataFilesPassStartUpCheck()) return ExitCode(ExitStatus::kTrouble);
  std::string failure;
  PlanData data;
  if (!TakePlanData(data, failure)) {
    std::fprintf(stderr, "dialmap: %s\n", failure.c_str());
    return ExitCode(ExitStatus::kTrouble);
  }
  // From here on every read is answered from the snapshot.
  const SnapshotScope scope(data.snapshot);
  const ReadFiles files(ReadFiles::kBothFiles);
  if (!files.ok()) {  // a file that could not be read whole
    std::fprintf(stderr, "dialmap: %s\n", files.FailureText().c_str());
    return ExitCode(ExitStatus::kTrouble);
  }

  PrefixClasses classes{};
  for (auto& area : classes) area.fill(CallClass::kNone);
  ExitStatus status = ExitStatus::kOk;
  if (commandTail.find_first_not_of(' ') == std::string::npos) {
    // No word: the seven area codes, one query found when any prefix is.
    bool any = false;
    for (int a = 1; a <= kPlanAreas; a++) any = AddPrefixes(files, a, 0, classes) || any;
    if (!any) {
      Told("the seven area codes", kNoPrefix);
      status = ExitStatus::kNotFound;
    }
  } else {
    ForEachWord(commandTail, [&](const std::string& word) {
      PlanWords words{files, classes};
      DispatchQuery(word, words);
      if (!words.found) status = ExitStatus::kNotFound;
    });
  }
  // The area code of the home exchange's own record, none when the city file
  // does not hold it.
  const std::string home = HomeAreaCode();
  const int homeArea = home.empty() ? 0 : AreaCodeIndex(TextToInt(home));

  const std::vector<ClassPlan> plan = MakeDialPlan(classes);
  const std::string text =
      Header(format, commandTail, data, plan, noHeader) + DialPlanBody(format, plan, homeArea);
  if (WriteFully(fd, text) == WriteOutcome::kFailed) return ExitCode(ExitStatus::kTrouble);
  return ExitCode(status);
}

}  // namespace dm
