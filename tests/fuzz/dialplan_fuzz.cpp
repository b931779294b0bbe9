// Fuzz target for --dialplan on data files of any length and content, with
// no word, an area code, a word of any text, or both. The text written must
// be UTF-8 with no control byte but tabs and line ends, its header comment
// first. With both files readable and no word, the plan is read back
// against the bytes of the files: the list expanded, the PBX patterns by
// their rules and the expressions by the C library's POSIX engine must each
// give every prefix of the seven area codes the class of its city, and no
// class to one that is not assigned. The files stay as they were and nothing
// is left open.
//
// Input: byte 0 the kinds of the two files (bits 0-1 city file, 2-3 prefix
// file: 0 missing, 2 a directory, else a regular file), bits 4-5 the format
// (list, regex, asterisk, list), bits 6-7 the words (none, the area code of
// byte 5's index, the text, both); bytes 1-2 the prefix file's length, 3-4
// the city file's; 6-7 the length of the text; then the text; the rest is
// cycled to fill both files.
#include <fcntl.h>
#include <regex.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/city_file.h"
#include "data/file_names.h"
#include "data/prefix_file.h"
#include "data/reference_tables.h"
#include "fuzz_support.h"
#include "shell/command_tail.h"
#include "shell/dialplan_run.h"
#include "text/cp437.h"
#include "text/strip.h"

namespace {

using dm::fuzz::Check;
using dm::fuzz::Kind;

constexpr const char* kCodes[7] = {"818", "213", "714", "619", "805", "602", "310"};

// The class name of prefix p of area index a as the files' bytes give it;
// "" when not assigned.
std::string ExpectedClass(const dm::fuzz::DataFiles& files, int area, int p) {
  const size_t at = static_cast<size_t>(dm::PrefixPosition(area, p) - 1);
  const int n = at < files.prefix.size() ? static_cast<unsigned char>(files.prefix[at]) : 0;
  const std::string field = dm::fuzz::ExpectedCityField(files.city, n);
  if (dm::WithoutTrailingSpaces(field).empty()) return "";
  switch (dm::CallClassOf(field)) {
    case dm::CallClass::kLocal:
      return "LOCAL";
    case dm::CallClass::kZone2:
      return "ZONE2";
    case dm::CallClass::kToll:
      return "TOLL";
    case dm::CallClass::kLongDistance:
      return "LD";
    case dm::CallClass::kNone:
      break;
  }
  return "";
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] == '\n') {
      lines.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return lines;
}

// UTF-8 throughout, no control character but tab and line end, ending in one.
void CheckText(const std::string& text) {
  Check(!text.empty() && text.back() == '\n');
  size_t i = 0;
  while (i < text.size()) {
    char32_t cp = 0;
    const int n = dm::DecodeUtf8(std::string_view(text).substr(i), cp);
    Check(n > 0);
    Check(cp == '\n' || cp == '\t' || (cp >= 0x20 && cp != 0x7f && !(cp >= 0x80 && cp < 0xa0)));
    i += static_cast<size_t>(n);
  }
}

// The digit set of each position of a PBX pattern ("_818[2-4]XXXXXX").
std::vector<uint16_t> PatternSets(const std::string& pattern) {
  Check(pattern.size() > 1 && pattern[0] == '_');
  std::vector<uint16_t> sets;
  for (size_t i = 1; i < pattern.size(); i++) {
    const char c = pattern[i];
    if (c >= '0' && c <= '9') {
      sets.push_back(static_cast<uint16_t>(1u << (c - '0')));
    } else if (c == 'X' || c == 'Z' || c == 'N') {
      sets.push_back(c == 'X' ? 0x3ff : c == 'Z' ? 0x3fe : 0x3fc);
    } else {
      Check(c == '[');
      uint16_t set = 0;
      for (i++; i < pattern.size() && pattern[i] != ']'; i++) {
        const char d = pattern[i];
        Check(d >= '0' && d <= '9');
        if (i + 2 < pattern.size() && pattern[i + 1] == '-') {
          const char e = pattern[i + 2];
          Check(e > d && e <= '9');
          for (char x = d; x <= e; x++) set = static_cast<uint16_t>(set | 1u << (x - '0'));
          i += 2;
        } else {
          set = static_cast<uint16_t>(set | 1u << (d - '0'));
        }
      }
      Check(i < pattern.size() && set != 0);
      sets.push_back(set);
    }
  }
  return sets;
}

bool Matches(const std::vector<uint16_t>& sets, const std::string& number) {
  if (sets.size() != number.size()) return false;
  for (size_t i = 0; i < sets.size(); i++) {
    if (!(sets[i] >> (number[i] - '0') & 1u)) return false;
  }
  return true;
}

// The class each format gives the number AAA PPP 0427, by the format's own
// reading; "" for none. Several classes for one number fail the check.
class Reading {
 public:
  Reading(int format, const std::vector<std::string>& body) : format_(format) {
    std::string context;
    for (size_t i = 0; i < body.size(); i++) {
      const std::string& line = body[i];
      if (format == 0) {
        const size_t t1 = line.find('\t'), t2 = line.find('\t', t1 + 1),
                     t3 = line.find('\t', t2 + 1);
        Check(t3 != std::string::npos);
        const std::string name = line.substr(0, t1), area = line.substr(t1 + 1, t2 - t1 - 1);
        const int from = std::stoi(line.substr(t2 + 1, t3 - t2 - 1)),
                  to = std::stoi(line.substr(t3 + 1));
        Check(201 <= from && from <= to && to <= 999);
        for (int p = from; p <= to; p++) {
          Check(list_.emplace(area + std::to_string(p), name).second);
        }
      } else if (format == 1) {
        const size_t tab = line.find('\t');
        Check(tab != std::string::npos);
        regex_t re;
        Check(regcomp(&re, line.c_str() + tab + 1, REG_EXTENDED | REG_NOSUB) == 0);
        regexes_.emplace_back(line.substr(0, tab), re);
      } else if (line.empty() || line[0] == ';') {
        continue;
      } else if (line[0] == '[') {
        context = line;
      } else {
        const std::string head = "exten => ";
        Check(line.compare(0, head.size(), head) == 0);
        const size_t comma = line.find(',');
        Check(comma != std::string::npos && i + 1 < body.size() &&
              body[i + 1] == "same => n,Return()");
        const std::string set = ",1,Set(DIALMAP_CLASS=";
        Check(line.compare(comma, set.size(), set) == 0 && line.back() == ')');
        const std::string name =
            line.substr(comma + set.size(), line.size() - comma - set.size() - 1);
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        Check(context == "[dialmap-" + lower + "]");
        patterns_.emplace_back(name, PatternSets(line.substr(head.size(), comma - head.size())));
        i++;
      }
    }
    if (format == 1) Check(regexes_.size() == 4);
  }
  ~Reading() {
    for (auto& [name, re] : regexes_) regfree(&re);
  }
  Reading(const Reading&) = delete;
  Reading& operator=(const Reading&) = delete;

  std::string ClassOf(const std::string& area, int prefix) const {
    const std::string number = area + std::to_string(prefix) + "0427";
    if (format_ == 0) {
      const auto it = list_.find(area + std::to_string(prefix));
      return it == list_.end() ? "" : it->second;
    }
    std::string found;
    for (const std::string& form : {number, "1" + number}) {
      std::string here;
      if (format_ == 1) {
        for (const auto& [name, re] : regexes_) {
          if (regexec(&re, form.c_str(), 0, nullptr, 0) == 0) {
            Check(here.empty());
            here = name;
          }
        }
      } else {
        for (const auto& [name, sets] : patterns_) {
          if (Matches(sets, form)) {
            Check(here.empty() || here == name);
            here = name;
          }
        }
      }
      Check(form == number || here == found);  // with the 1 as without it
      found = here;
    }
    return found;
  }

 private:
  int format_;
  std::map<std::string, std::string> list_;
  std::vector<std::pair<std::string, regex_t>> regexes_;
  std::vector<std::pair<std::string, std::vector<uint16_t>>> patterns_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8) return 0;
  dm::fuzz::EnterScratchDir();
  const int format = (data[0] >> 4) & 3;
  const int words = data[0] >> 6;
  const size_t prefixLength = static_cast<size_t>(data[1] | (data[2] << 8)) % 5800;
  const size_t cityLength = static_cast<size_t>(data[3] | (data[4] << 8)) % 4200;
  const int area = data[5] % 7;
  const auto [text, rest] = dm::fuzz::SplitAfterHead(data, size);
  const dm::fuzz::DataFiles files =
      dm::fuzz::PlaceDataFiles(data[0], prefixLength, cityLength, rest);

  std::vector<std::string> queries;
  if (words & 1) queries.push_back(kCodes[area]);
  if (words & 2) queries.push_back(text);
  constexpr dm::DialPlanFormat kFormats[4] = {dm::DialPlanFormat::kList, dm::DialPlanFormat::kRegex,
                                              dm::DialPlanFormat::kAsterisk,
                                              dm::DialPlanFormat::kList};
  const char* kOut = "plan.out";
  const int fd = open(kOut, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  Check(fd >= 0);
  const int status = dm::RunDialPlan(kFormats[format], dm::CommandTail(queries), fd);
  close(fd);
  const std::string written = dm::fuzz::ReadFile(kOut);
  unlink(kOut);

  const bool readable = files.cityKind == Kind::kRegular && files.prefixKind == Kind::kRegular;
  Check(status >= 0 && status <= 2);
  Check((status == 2) == written.empty());
  if (readable && queries.empty()) Check(status != 2);
  if (status != 2) {
    CheckText(written);
    const std::string mark = format == 2 ? ";" : "#";
    std::vector<std::string> lines = Lines(written);
    size_t header = 0;
    while (header < lines.size() && lines[header].compare(0, 1, mark) == 0) header++;
    Check(header >= 3);
    const std::vector<std::string> body(lines.begin() + static_cast<long>(header), lines.end());
    const Reading reading(format == 3 ? 0 : format, body);
    if (readable && queries.empty()) {
      // The POSIX engine is the slow one: every seventh prefix for it.
      bool any = false;
      for (int a = 1; a <= 7; a++) {
        for (int p = 201; p <= 999; p++) {
          const std::string want = ExpectedClass(files, a, p);
          any = any || !want.empty();
          if (format != 1 || p % 7 == a) Check(reading.ClassOf(kCodes[a - 1], p) == want);
        }
      }
      Check(status == (any ? 0 : 1));
    }
  }

  dm::fuzz::CheckDataFilesUntouched(files);
  return 0;
}
