// Dial plans: the prefixes of each call class as compact patterns. Pure: the
// class of every prefix of the seven area codes in, for each class and area
// code its maximal runs of prefixes and a few digit patterns out. The text
// forms (lists, regular expressions, PBX patterns) are made from these.
#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <vector>

#include "data/reference_tables.h"

namespace dm {

inline constexpr int kPlanAreas = 7;
inline constexpr int kPlanFirstPrefix = 201;
inline constexpr int kPlanLastPrefix = 999;
inline constexpr int kPlanPrefixes = kPlanLastPrefix - kPlanFirstPrefix + 1;

// The class of each prefix: [areaIndex - 1][prefix - 201]. kNone for a prefix
// that is not assigned, or not asked for; it belongs to no class.
using PrefixClasses = std::array<std::array<CallClass, kPlanPrefixes>, kPlanAreas>;

// The classes of a plan, in the order it lists them.
inline constexpr CallClass kPlanClasses[] = {CallClass::kLocal, CallClass::kZone2, CallClass::kToll,
                                             CallClass::kLongDistance};

// A set of the digits 0-9: bit d stands for digit d.
using DigitSet = uint16_t;
inline constexpr DigitSet kAnyDigit = 0x3ff;

// Every prefix whose first, second and third digits lie in the three sets.
struct PrefixPattern {
  std::array<DigitSet, 3> digits{};
  bool operator==(const PrefixPattern&) const = default;
};

// The prefixes from..to, both included.
struct PrefixRun {
  int from = 0;
  int to = 0;
  bool operator==(const PrefixRun&) const = default;
};

// A set of three-digit prefixes: bit p for prefix p (0..999).
using PrefixSet = std::bitset<1000>;

// One area code's prefixes of a class.
struct AreaPlan {
  int areaIndex = 0;                    // 1..7
  std::vector<PrefixRun> runs;          // maximal, ascending
  std::vector<PrefixPattern> patterns;  // disjoint, together exactly the runs' prefixes
};

// One class: the area codes that hold a prefix of it, in index order (none
// when no prefix has the class).
struct ClassPlan {
  CallClass callClass = CallClass::kNone;
  std::vector<AreaPlan> areas;
};

// The maximal runs of consecutive prefixes of the set, ascending.
std::vector<PrefixRun> PrefixRuns(const PrefixSet& prefixes);
// Patterns that together cover exactly the set, each prefix in one of them,
// ordered by their lowest prefix. Digit positions are merged where the
// prefixes merged share the other two positions (a whole hundred becomes
// one pattern, a whole ten one digit set), again and again until nothing
// merges, in the order of positions that leaves the fewest patterns: never
// more than a trie of the set with its last digits gathered would have.
std::vector<PrefixPattern> CompressPrefixes(const PrefixSet& prefixes);
// The prefixes a pattern covers.
PrefixSet PatternPrefixes(const PrefixPattern& pattern);
// The plan of each class of kPlanClasses, in that order.
std::vector<ClassPlan> MakeDialPlan(const PrefixClasses& classes);

}  // namespace dm
