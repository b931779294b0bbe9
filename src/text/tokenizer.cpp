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

namespace {

// The text after the first `count` words of a squeezed, trimmed text.
std::string AfterWords(const std::string& squeezed, int count) {
  size_t pos = 0;
  for (int i = 0; i < count; i++) {
    pos = squeezed.find(' ', pos);
    if (pos == std::string::npos) return "";
    pos++;
  }
  return squeezed.substr(pos);
}

}  // namespace

void ForEachWord(const std::string& text, const std::function<void(const std::string&)>& answer) {
  std::string rest = text;
  WordList words;
  while (true) {
    const int total = ParseCommandLine(rest, words);
    for (size_t i = 0; i < words.size() && !words[i].empty(); i++) answer(words[i]);
    if (total <= kMaxWords) break;
    rest = AfterWords(rest, kMaxWords);
  }
}

}  // namespace dm
