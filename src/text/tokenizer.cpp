// The command-line tokenizer and its string service SqueezeChar; the
// trimming comes from STRIP.
#include "text/tokenizer.h"

#include "text/strip.h"

namespace dm {

void SqueezeChar(std::string& text, const std::string& ch, int32_t& newLength) {
  if (ch.empty() || text.size() < 2) {
    newLength = static_cast<int32_t>(text.size());
    return;
  }
  const char squeezed = ch[0];
  size_t kept = 1;
  for (size_t i = 1; i < text.size(); i++) {
    // Compared with the character before it in the original text, not the kept one.
    if (text[i] == squeezed && text[i - 1] == squeezed) continue;
    text[kept++] = text[i];
  }
  newLength = static_cast<int32_t>(kept);
}

int ParseCommandLine(std::string& text, WordList& words) {
  for (auto& w : words) w.clear();
  int32_t n = 0;
  SqueezeChar(text, " ", n);
  text.resize(static_cast<size_t>(n));
  int16_t mode = 3;
  StripSpaces(text, mode, n);
  text.resize(static_cast<size_t>(n));
  if (text.empty()) return 0;

  // After squeezing and trimming every space closes one word and opens the next.
  int word = 1;
  for (char c : text) {
    if (c == ' ') {
      word++;
      continue;
    }
    if (word > kMaxWords) continue;  // counted, not stored
    words[static_cast<size_t>(word - 1)] += SpaceForUnderscore(c);
  }
  return word;
}

void ForEachWord(const std::string& text, const std::function<void(const std::string&)>& answer) {
  // The words ParseCommandLine would give, 200 at a time from what is left,
  // in one pass: squeezing and trimming only make every run of spaces one
  // separator, so each run of non-spaces is a word.
  std::string word;
  size_t pos = 0;
  while (true) {
    pos = text.find_first_not_of(' ', pos);
    if (pos == std::string::npos) return;
    size_t end = text.find(' ', pos);
    if (end == std::string::npos) end = text.size();
    word.assign(text, pos, end - pos);
    for (char& c : word) c = SpaceForUnderscore(c);
    answer(word);
    pos = end;
  }
}

}  // namespace dm
