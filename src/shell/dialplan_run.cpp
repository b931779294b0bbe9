// The dial plan run: the data read in two reads, each prefix classed from
// the bytes as the listings class it from their positioned reads (the
// prefix's byte, that city's record, the record's name rated), the plan
// compressed, and the text written in one write. The listings' reads, one
// pair per prefix, would cost the seven area codes some 11,000 calls.
#include "shell/dialplan_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <vector>

#include "data/city_file.h"
#include "data/file_errors.h"
#include "data/file_names.h"
#include "data/file_routines.h"
#include "data/prefix_file.h"
#include "lookup/classify.h"
#include "lookup/dial_plan.h"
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

constexpr int kAreaBlock = 800;
// A prefix byte names city 255 at most: the records as far as that one.
constexpr int kCityBytes = 255 * kCityRecordSize;

// Both data files as one state: their bytes, where they are and when they
// were last changed.
struct PlanData {
  std::string prefixes = std::string(kPlanAreas * kAreaBlock, '\0');
  std::string cities = std::string(kCityBytes, ' ');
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
  const struct {
    int16_t handle;
    std::string& bytes;
    const char* title;
  } reads[] = {{files.prefix(), data.prefixes, kPrefixFileTitle},
               {files.city(), data.cities, kCityFileTitle}};
  for (const auto& r : reads) {
    int16_t count = 0, error = 0;
    DosSeek(r.handle, 1);
    DosRead(r.handle, r.bytes, count, error);
    // A file shorter than the read is a short transfer: its bytes are there,
    // the rest reads as the listings read it (prefix 0, a blank record).
    if (error != 0 && error != kShortTransfer) {
      failure = OpenFailureText(r.title, error);
      return false;
    }
  }
  // While the locks still hold: the times belong to the bytes read.
  data.prefixFile = FileFacts(kPrefixFileName);
  data.cityFile = FileFacts(kCityFileName);
  return true;
}

// Record n of the city file as ReadCityField reads it: 16 spaces for city 0.
std::string CityField(const PlanData& data, int city) {
  if (city <= 0) return std::string(kCityRecordSize, ' ');
  return data.cities.substr(static_cast<size_t>(city - 1) * kCityRecordSize, kCityRecordSize);
}

int CityOfPrefix(const PlanData& data, int area, int prefix) {
  return static_cast<unsigned char>(data.prefixes[(area - 1) * kAreaBlock + prefix - 201]);
}

// The class of the prefix as the listings give it: kNone when not assigned.
CallClass ClassOfPrefix(const PlanData& data, int area, int prefix) {
  const std::string field = CityField(data, CityOfPrefix(data, area, prefix));
  return CityName(field).empty() ? CallClass::kNone : CallClassOf(field);
}

// The number of the first record 1..199 named name, as FindCityNumber finds it.
int FindCity(const PlanData& data, const std::string& name) {
  const std::string wanted = UpperAZ(WithoutOuterSpaces(name));
  if (wanted.empty()) return kNoCity;
  for (int n = 1; n <= kMaxCities; n++) {
    if (CityName(CityField(data, n)) == wanted) return n;
  }
  return kNoCity;
}

// Classes the prefixes of area index `area` (only city's, when city is not
// 0). Returns whether any of them is assigned.
bool AddPrefixes(const PlanData& data, int area, int city, PrefixClasses& classes) {
  bool any = false;
  for (int p = kPlanFirstPrefix; p <= kPlanLastPrefix; p++) {
    if (city != 0 && CityOfPrefix(data, area, p) != city) continue;
    const CallClass c = ClassOfPrefix(data, area, p);
    classes[area - 1][p - kPlanFirstPrefix] = c;
    any = any || c != CallClass::kNone;
  }
  return any;
}

bool Told(const std::string& subject, const std::string& message) {
  std::fprintf(stderr, "dialmap: %s - ERROR: %s\n", Cp437ToUtf8(subject).c_str(), message.c_str());
  return false;
}

// Adds the prefixes of one word to the plan's classes; false after telling
// on standard error why the word adds none.
bool AddWord(const PlanData& data, const std::string& word, PrefixClasses& classes) {
  const QueryKind kind = KindOf(ClassifyQuery(word));
  if (kind == QueryKind::kAreaCode) {
    const int area = AreaCodeIndex(TextToInt(word));
    return AddPrefixes(data, area, 0, classes) || Told(word, "No prefix assigned");
  }
  if (kind != QueryKind::kCity) return Told(word, "Not a valid area code!");
  // As the city listing shows it: stripped and in capitals.
  const std::string shown = UpperAZ(WithoutOuterSpaces(word));
  const int city = FindCity(data, word);
  if (city == kNoCity) return Told(shown, "City not supported by DIALMAP");
  const int area = AreaCodeIndex(CityAreaCode(static_cast<int16_t>(city)));
  return AddPrefixes(data, area, city, classes) || Told(shown, "No prefix assigned");
}

// The area code of the home exchange's own record, 0 when it has none.
int HomeArea(const PlanData& data) {
  const int city = FindCity(data, std::string(homeExchange));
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
      Told("the seven area codes", "No prefix assigned");
      status = ExitStatus::kNotFound;
    }
  } else {
    ForEachWord(commandTail, [&](const std::string& word) {
      if (!AddWord(data, word, classes)) status = ExitStatus::kNotFound;
    });
  }

  const std::vector<ClassPlan> plan = MakeDialPlan(classes);
  const std::string text = Header(format, commandTail, data, plan) +
                           DialPlanBody(format, plan, HomeArea(data));
  if (WriteFully(fd, text) == WriteOutcome::kFailed) return ExitCode(ExitStatus::kTrouble);
  return ExitCode(status);
}

}  // namespace dm
