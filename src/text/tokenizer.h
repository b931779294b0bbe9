// Splitting a line into words: spaces separate, "_" stands for a space.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace dm {

constexpr int kMaxWords = 200;
// Words numbered 1..200 are elements 0..199; the first empty one ends the list.
using WordList = std::array<std::string, kMaxWords>;

// "_" stands for a space inside a word: c, or a space for "_".
constexpr char SpaceForUnderscore(char c) { return c == '_' ? ' ' : c; }
// word with each "_" read as a space, as the tokenizer reads its words.
inline std::string UnderscoresAsSpaces(std::string word) {
  for (char& c : word) c = SpaceForUnderscore(c);
  return word;
}

// Fills words from text (squeezed and trimmed in place). Words past the 200th
// are not stored; the return value is the number of words the text held.
int ParseCommandLine(std::string& text, WordList& words);
// Calls answer with every word of text in order, as ParseCommandLine splits
// them, however many there are: no word goes unanswered, one pass over the
// text, memory bounded by the longest word.
void ForEachWord(const std::string& text, const std::function<void(const std::string&)>& answer);
// Collapses runs of ch[0] (ch must not be empty); the text keeps its length,
// newLength is the result's. Lengths are 32-bit: a typed line has no limit.
void SqueezeChar(std::string& text, const std::string& ch, int32_t& newLength);

}  // namespace dm
