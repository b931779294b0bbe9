// Writing the patterns of a plan. A regular expression gathers the patterns
// that share their first digits under one group, and the area codes whose
// prefixes come out the same under one alternation, so that a class stays
// one line a person can still read; a PBX pattern has no alternation, so
// each pattern of each area code is a line of its own in every form.
#include "shell/dialplan_text.h"

#include <utility>

namespace dm {
namespace {

bool Has(DigitSet digits, int d) { return (digits >> d & 1) != 0; }

// The inside of a bracket expression: runs of three digits or more as a range.
std::string BracketDigits(DigitSet digits) {
  std::string text;
  for (int d = 0; d < 10; d++) {
    if (!Has(digits, d)) continue;
    int last = d;
    while (last + 1 < 10 && Has(digits, last + 1)) last++;
    if (last - d >= 2) {
      text += static_cast<char>('0' + d);
      text += '-';
      text += static_cast<char>('0' + last);
    } else {
      for (int e = d; e <= last; e++) text += static_cast<char>('0' + e);
    }
    d = last;
  }
  return text;
}

// The one digit of a set of one, or -1.
int OnlyDigit(DigitSet digits) {
  for (int d = 0; d < 10; d++) {
    if (digits == (1u << d)) return d;
  }
  return -1;
}

// The prefixes of one area code as an expression: patterns that share their
// first digit set are grouped behind it. `alternatives` is told whether the
// result is an alternation that needs a group around it.
std::string PrefixesRegex(const std::vector<PrefixPattern>& patterns, bool& alternatives) {
  std::vector<std::pair<DigitSet, std::vector<std::string>>> groups;
  for (const PrefixPattern& p : patterns) {
    const std::string rest = RegexDigits(p.digits[1]) + RegexDigits(p.digits[2]);
    auto group = groups.begin();
    while (group != groups.end() && group->first != p.digits[0]) ++group;
    if (group == groups.end()) {
      groups.push_back({p.digits[0], {rest}});
    } else {
      group->second.push_back(rest);
    }
  }
  std::string text;
  for (const auto& [first, rests] : groups) {
    if (!text.empty()) text += '|';
    text += RegexDigits(first);
    if (rests.size() == 1) {
      text += rests[0];
      continue;
    }
    text += '(';
    for (size_t i = 0; i < rests.size(); i++) text += (i == 0 ? "" : "|") + rests[i];
    text += ')';
  }
  alternatives = groups.size() > 1;
  return text;
}

std::string ListText(const std::vector<ClassPlan>& plan) {
  std::string text;
  for (const ClassPlan& cls : plan) {
    for (const AreaPlan& area : cls.areas) {
      for (const PrefixRun& run : area.runs) {
        text += PlanClassName(cls.callClass) + "\t" +
                AreaCodeText(static_cast<int16_t>(area.areaIndex)) + "\t" +
                std::to_string(run.from) + "\t" + std::to_string(run.to) + "\n";
      }
    }
  }
  return text;
}

std::string RegexText(const std::vector<ClassPlan>& plan) {
  std::string text;
  for (const ClassPlan& cls : plan) {
    text += PlanClassName(cls.callClass) + "\t" + ClassRegex(cls) + "\n";
  }
  return text;
}

std::string AsteriskText(const std::vector<ClassPlan>& plan, int homeArea) {
  std::string text;
  for (const ClassPlan& cls : plan) {
    const std::string name = PlanClassName(cls.callClass);
    std::string context = name;
    for (char& c : context) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (!text.empty()) text += '\n';
    text += "[dialmap-" + context + "]\n";
    if (cls.areas.empty()) text += "; no number has this class\n";
    const std::string action = ",1,Set(DIALMAP_CLASS=" + name + ")\nsame => n,Return()\n";
    for (const AreaPlan& area : cls.areas) {
      const std::string code = AreaCodeText(static_cast<int16_t>(area.areaIndex));
      for (const PrefixPattern& p : area.patterns) {
        const std::string number = AsteriskDigits(p.digits[0]) + AsteriskDigits(p.digits[1]) +
                                   AsteriskDigits(p.digits[2]) + "XXXX";
        text += "exten => _" + code + number + action;
        text += "exten => _1" + code + number + action;
        if (area.areaIndex == homeArea) text += "exten => _" + number + action;
      }
    }
  }
  return text;
}

}  // namespace

std::string PlanClassName(CallClass callClass) {
  // The suffix without its " (" and ")": " (LOCAL)" -> "LOCAL".
  const std::string suffix = CallClassText(callClass);
  return suffix.size() > 3 ? suffix.substr(2, suffix.size() - 3) : "";
}

std::string RegexDigits(DigitSet digits) {
  const int only = OnlyDigit(digits);
  if (only >= 0) return std::string(1, static_cast<char>('0' + only));
  return "[" + BracketDigits(digits) + "]";
}

std::string AsteriskDigits(DigitSet digits) {
  const int only = OnlyDigit(digits);
  if (only >= 0) return std::string(1, static_cast<char>('0' + only));
  if (digits == kAnyDigit) return "X";
  if (digits == (kAnyDigit & ~1u)) return "Z";
  if (digits == (kAnyDigit & ~3u)) return "N";
  return "[" + BracketDigits(digits) + "]";
}

std::string ClassRegex(const ClassPlan& plan) {
  if (plan.areas.empty()) return kMatchesNothing;
  // Area codes with the same prefixes share one alternative, in the order
  // of the first of them.
  std::vector<std::pair<std::vector<std::string>, std::string>> alternatives;
  for (const AreaPlan& area : plan.areas) {
    bool grouped = false;
    std::string prefixes = PrefixesRegex(area.patterns, grouped);
    if (grouped) prefixes = "(" + prefixes + ")";
    auto same = alternatives.begin();
    while (same != alternatives.end() && same->second != prefixes) ++same;
    const std::string code = AreaCodeText(static_cast<int16_t>(area.areaIndex));
    if (same == alternatives.end()) {
      alternatives.push_back({{code}, prefixes});
    } else {
      same->first.push_back(code);
    }
  }
  std::string text = "^1?(";
  for (size_t i = 0; i < alternatives.size(); i++) {
    const auto& [codes, prefixes] = alternatives[i];
    if (i > 0) text += '|';
    if (codes.size() == 1) {
      text += codes[0];
    } else {
      text += '(';
      for (size_t c = 0; c < codes.size(); c++) text += (c == 0 ? "" : "|") + codes[c];
      text += ')';
    }
    text += prefixes;
  }
  return text + ")[0-9]{4}$";
}

std::string DialPlanBody(DialPlanFormat format, const std::vector<ClassPlan>& plan, int homeArea) {
  switch (format) {
    case DialPlanFormat::kList:
      return ListText(plan);
    case DialPlanFormat::kRegex:
      return RegexText(plan);
    case DialPlanFormat::kAsterisk:
      return AsteriskText(plan, homeArea);
  }
  return "";
}

}  // namespace dm
