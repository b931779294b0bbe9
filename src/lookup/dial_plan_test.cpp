// The compression of prefix sets: the shapes it must find (a whole hundred,
// a ten, a range, the same tens in several hundreds), and on many sets of
// every density that the patterns cover exactly the set, one pattern per
// prefix, never more than a trie would; the runs; the plan per class.
#include "lookup/dial_plan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace dm {
namespace {

PrefixSet Range(int from, int to, PrefixSet set = {}) {
  for (int p = from; p <= to; p++) set[p] = true;
  return set;
}

DigitSet Digits(const std::string& digits) {
  DigitSet set = 0;
  for (char c : digits) set = static_cast<DigitSet>(set | 1u << (c - '0'));
  return set;
}

PrefixPattern P(const std::string& a, const std::string& b, const std::string& c) {
  return {{Digits(a), Digits(b), Digits(c)}};
}

const std::string kAll = "0123456789";

// Patterns of a trie of the set whose last digits are gathered into one set:
// one per whole hundred, else one per ten that holds a prefix.
size_t TriePatterns(const PrefixSet& set) {
  size_t count = 0;
  for (int h = 0; h < 10; h++) {
    if (Range(h * 100, h * 100 + 99) == (set & Range(h * 100, h * 100 + 99))) {
      count++;
      continue;
    }
    for (int t = 0; t < 10; t++)
      count += (set & Range(h * 100 + t * 10, h * 100 + t * 10 + 9)).any();
  }
  return count;
}

TEST(CompressPrefixesTest, FindsTheShapes) {
  const struct {
    const char* what;
    PrefixSet set;
    std::vector<PrefixPattern> patterns;
  } cases[] = {
      {"nothing", {}, {}},
      {"a lone prefix", Range(555, 555), {P("5", "5", "5")}},
      {"a whole hundred", Range(300, 399), {P("3", kAll, kAll)}},
      {"a whole hundred but 200",
       Range(201, 299),
       {P("2", "0", "123456789"), P("2", "123456789", kAll)}},
      {"a ten", Range(510, 519), {P("5", "1", kAll)}},
      {"a range in a ten", Range(512, 517), {P("5", "1", "234567")}},
      {"a run across tens", Range(517, 523), {P("5", "1", "789"), P("5", "2", "0123")}},
      {"the same ten in two hundreds", Range(310, 319, Range(410, 419)), {P("34", "1", kAll)}},
      {"two hundreds and a ten",
       Range(600, 799, Range(850, 859)),
       {P("67", kAll, kAll), P("8", "5", kAll)}},
      {"every prefix", Range(0, 999), {P(kAll, kAll, kAll)}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompressPrefixes(c.set), c.patterns) << c.what;
  }
}

TEST(CompressPrefixesTest, ExactDisjointOrderedAndNoWorseThanATrie) {
  std::mt19937 random(22);
  for (int round = 0; round < 300; round++) {
    // Scattered prefixes of every density, and sets of runs like real blocks.
    PrefixSet set;
    const int density = round % 10;
    std::uniform_int_distribution<int> percent(0, 99), start(200, 999), length(1, 40);
    if (round % 2 == 0) {
      for (int p = 200; p < 1000; p++) set[p] = percent(random) < density * 11;
    } else {
      for (int runs = density + 1; runs > 0; runs--) {
        const int from = start(random);
        set = Range(from, std::min(999, from + length(random)), set);
      }
    }
    const std::vector<PrefixPattern> patterns = CompressPrefixes(set);
    PrefixSet covered;
    int last = -1;
    for (const PrefixPattern& p : patterns) {
      const PrefixSet mine = PatternPrefixes(p);
      ASSERT_TRUE(mine.any()) << round;
      ASSERT_TRUE((covered & mine).none()) << "patterns overlap, round " << round;
      covered |= mine;
      int lowest = 0;
      while (!mine[lowest]) lowest++;
      ASSERT_LT(last, lowest) << "not ordered by their lowest prefix, round " << round;
      last = lowest;
    }
    ASSERT_EQ(covered, set) << round;
    ASSERT_LE(patterns.size(), TriePatterns(set)) << round;
  }
}

TEST(PrefixRunsTest, MaximalRunsInOrder) {
  PrefixSet set = Range(201, 206, Range(208, 208, Range(299, 301, Range(999, 999))));
  EXPECT_EQ(PrefixRuns(set),
            (std::vector<PrefixRun>{{201, 206}, {208, 208}, {299, 301}, {999, 999}}));
  EXPECT_TRUE(PrefixRuns({}).empty());
}

TEST(MakeDialPlanTest, EachClassItsAreasAndNoneForUnassigned) {
  PrefixClasses classes{};
  for (auto& area : classes) area.fill(CallClass::kNone);
  for (int p = 300; p <= 399; p++) classes[0][p - 201] = CallClass::kLocal;  // 818: a hundred
  classes[6][555 - 201] = CallClass::kLocal;                                 // 310: a lone prefix
  classes[1][201 - 201] = CallClass::kToll;
  classes[1][999 - 201] = CallClass::kLongDistance;
  const std::vector<ClassPlan> plan = MakeDialPlan(classes);
  ASSERT_EQ(plan.size(), 4u);
  EXPECT_EQ(plan[0].callClass, CallClass::kLocal);
  ASSERT_EQ(plan[0].areas.size(), 2u);
  EXPECT_EQ(plan[0].areas[0].areaIndex, 1);
  EXPECT_EQ(plan[0].areas[0].runs, (std::vector<PrefixRun>{{300, 399}}));
  EXPECT_EQ(plan[0].areas[0].patterns, (std::vector<PrefixPattern>{P("3", kAll, kAll)}));
  EXPECT_EQ(plan[0].areas[1].areaIndex, 7);
  EXPECT_EQ(plan[0].areas[1].runs, (std::vector<PrefixRun>{{555, 555}}));
  EXPECT_EQ(plan[1].callClass, CallClass::kZone2);
  EXPECT_TRUE(plan[1].areas.empty()) << "a class with no prefix";
  EXPECT_EQ(plan[2].callClass, CallClass::kToll);
  ASSERT_EQ(plan[2].areas.size(), 1u);
  EXPECT_EQ(plan[2].areas[0].runs, (std::vector<PrefixRun>{{201, 201}}));
  EXPECT_EQ(plan[3].callClass, CallClass::kLongDistance);
  ASSERT_EQ(plan[3].areas.size(), 1u);
  EXPECT_EQ(plan[3].areas[0].runs, (std::vector<PrefixRun>{{999, 999}}));
}

}  // namespace
}  // namespace dm
