// The compression of a prefix set into digit patterns. Each prefix starts as
// a pattern of its own; two patterns that agree in two positions become one
// whose third position is the union of theirs. That keeps the patterns
// disjoint and exact, and a merge never undoes one, so merging position by
// position until nothing changes ends. Which position merges first decides
// what is left: all six orders are tried (800 prefixes at most, a few
// sorts each) and the fewest patterns kept, the last digit first on a tie.
#include "lookup/dial_plan.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace dm {
namespace {

using Patterns = std::vector<PrefixPattern>;

// Merges the patterns that agree outside position k into one each.
Patterns MergeAt(Patterns patterns, int k) {
  const int a = (k + 1) % 3, b = (k + 2) % 3;
  const auto others = [a, b](const PrefixPattern& p) {
    return (static_cast<uint32_t>(p.digits[a]) << 10) | p.digits[b];
  };
  std::stable_sort(
      patterns.begin(), patterns.end(),
      [&](const PrefixPattern& x, const PrefixPattern& y) { return others(x) < others(y); });
  Patterns merged;
  for (const PrefixPattern& p : patterns) {
    if (!merged.empty() && others(merged.back()) == others(p)) {
      merged.back().digits[k] |= p.digits[k];
    } else {
      merged.push_back(p);
    }
  }
  return merged;
}

Patterns MergeInOrder(Patterns patterns, const std::array<int, 3>& order) {
  for (bool shrank = true; shrank;) {
    shrank = false;
    for (int k : order) {
      const size_t before = patterns.size();
      patterns = MergeAt(std::move(patterns), k);
      shrank = shrank || patterns.size() < before;
    }
  }
  return patterns;
}

int LowestPrefix(const PrefixPattern& p) {
  return std::countr_zero(p.digits[0]) * 100 + std::countr_zero(p.digits[1]) * 10 +
         std::countr_zero(p.digits[2]);
}

DigitSet Digit(int d) { return static_cast<DigitSet>(1u << d); }

}  // namespace

std::vector<PrefixRun> PrefixRuns(const PrefixSet& prefixes) {
  std::vector<PrefixRun> runs;
  for (int p = 0; p < static_cast<int>(prefixes.size()); p++) {
    if (!prefixes[p]) continue;
    if (!runs.empty() && runs.back().to == p - 1) {
      runs.back().to = p;
    } else {
      runs.push_back({p, p});
    }
  }
  return runs;
}

std::vector<PrefixPattern> CompressPrefixes(const PrefixSet& prefixes) {
  Patterns points;
  for (int p = 0; p < static_cast<int>(prefixes.size()); p++) {
    if (prefixes[p]) points.push_back({{Digit(p / 100), Digit(p / 10 % 10), Digit(p % 10)}});
  }
  // The last digit first is the trie's own order: it is kept unless another
  // order leaves fewer patterns.
  constexpr std::array<int, 3> kOrders[] = {{2, 1, 0}, {2, 0, 1}, {1, 2, 0},
                                            {1, 0, 2}, {0, 2, 1}, {0, 1, 2}};
  Patterns best;
  for (const auto& order : kOrders) {
    Patterns patterns = MergeInOrder(points, order);
    if (best.empty() || patterns.size() < best.size()) best = std::move(patterns);
  }
  std::sort(best.begin(), best.end(), [](const PrefixPattern& x, const PrefixPattern& y) {
    return LowestPrefix(x) < LowestPrefix(y);
  });
  return best;
}

PrefixSet PatternPrefixes(const PrefixPattern& pattern) {
  PrefixSet set;
  for (int p = 0; p < static_cast<int>(set.size()); p++) {
    set[p] = (pattern.digits[0] & Digit(p / 100)) && (pattern.digits[1] & Digit(p / 10 % 10)) &&
             (pattern.digits[2] & Digit(p % 10));
  }
  return set;
}

std::vector<ClassPlan> MakeDialPlan(const PrefixClasses& classes) {
  std::vector<ClassPlan> plan;
  for (CallClass callClass : kPlanClasses) {
    ClassPlan cls;
    cls.callClass = callClass;
    for (int a = 1; a <= kPlanAreas; a++) {
      PrefixSet prefixes;
      for (int p = kPlanFirstPrefix; p <= kPlanLastPrefix; p++) {
        prefixes[p] = classes[a - 1][p - kPlanFirstPrefix] == callClass;
      }
      if (prefixes.none()) continue;
      cls.areas.push_back({a, PrefixRuns(prefixes), CompressPrefixes(prefixes)});
    }
    plan.push_back(std::move(cls));
  }
  return plan;
}

}  // namespace dm
