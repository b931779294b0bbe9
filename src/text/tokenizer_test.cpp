// The tokenizer and its two string services, as tables of cases.
#include "text/tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dm {
namespace {

std::vector<std::string> Words(const WordList& words) {
  std::vector<std::string> out;
  for (const auto& w : words) {
    if (w.empty()) break;
    out.push_back(w);
  }
  return out;
}

TEST(ParseCommandLine, Table) {
  struct Case {
    std::string text;
    std::vector<std::string> words;
    std::string squeezed;
  };
  const std::vector<Case> cases = {
      {"818-555-1234 213", {"818-555-1234", "213"}, "818-555-1234 213"},
      {"  A    B  ", {"A", "B"}, "A B"},
      {"     ", {}, ""},
      {"", {}, ""},
      {"VAN_NUYS", {"VAN NUYS"}, "VAN_NUYS"},
      {"A__B", {"A  B"}, "A__B"},  // underscores are not squeezed
      {"_", {" "}, "_"},
      {"A\tB", {"A\tB"}, "A\tB"},  // only the space separates
      {"X", {"X"}, "X"},
      {" 1 22  333 ", {"1", "22", "333"}, "1 22 333"},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    WordList words;
    words.fill("stale");
    const int total = ParseCommandLine(text, words);
    EXPECT_EQ(Words(words), c.words) << "\"" << c.text << "\"";
    EXPECT_EQ(total, static_cast<int>(c.words.size())) << "\"" << c.text << "\"";
    EXPECT_EQ(text, c.squeezed) << "\"" << c.text << "\"";
    for (size_t i = c.words.size(); i < words.size(); i++) EXPECT_TRUE(words[i].empty());
  }
}

TEST(ParseCommandLine, StoresTwoHundredWordsAndCountsTheRest) {
  std::string text;
  std::string squeezed;
  for (int i = 1; i <= 100000; i++) {
    text += std::to_string(i) + "  ";
    squeezed += (i > 1 ? " " : "") + std::to_string(i);
  }
  WordList words;
  EXPECT_EQ(ParseCommandLine(text, words), 100000);
  EXPECT_EQ(words[0], "1");
  EXPECT_EQ(words[199], "200");
  // The text holds every word still, so a caller can go on after the 200th.
  EXPECT_EQ(text, squeezed);
}

// Past the 200 words of one list, every word comes out once and in order,
// split and read as ParseCommandLine reads its 200.
TEST(ForEachWord, AnswersEveryWordAsTheWordListHoldsIt) {
  std::string text = "  ";
  std::vector<std::string> expected;
  for (int i = 1; i <= 450; i++) {
    const std::string word = i % 7 == 0 ? "VAN_NUYS" : std::to_string(i) + (i % 5 ? "" : "_x");
    text += word + (i % 3 ? " " : "    ");
    expected.push_back(UnderscoresAsSpaces(word));
  }
  std::vector<std::string> seen;
  ForEachWord(text, [&](const std::string& word) { seen.push_back(word); });
  EXPECT_EQ(seen, expected);

  std::string first = text;
  WordList words;
  ParseCommandLine(first, words);
  EXPECT_EQ(Words(words), std::vector<std::string>(seen.begin(), seen.begin() + kMaxWords));

  seen.clear();
  ForEachWord("   ", [&](const std::string& word) { seen.push_back(word); });
  ForEachWord("", [&](const std::string& word) { seen.push_back(word); });
  ForEachWord("_", [&](const std::string& word) { seen.push_back(word); });
  EXPECT_EQ(seen, std::vector<std::string>{" "});
}

TEST(SqueezeChar, CollapsesRunsOfOneCharacterOnly) {
  struct Case {
    std::string text, ch, kept;
  };
  const std::vector<Case> cases = {
      {"A   B  C", " ", "A B C"},
      {"AA  B", " ", "AA B"},
      {"   ", " ", " "},
      {" ", " ", " "},
      {"", " ", ""},
      {"x--y", "-x", "x-y"},  // only the first character of ch counts
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    int32_t n = -1;
    SqueezeChar(text, c.ch, n);
    EXPECT_EQ(text.size(), c.text.size()) << "the text keeps its length";
    EXPECT_EQ(text.substr(0, static_cast<size_t>(n)), c.kept) << "\"" << c.text << "\"";
  }
}

}  // namespace
}  // namespace dm
