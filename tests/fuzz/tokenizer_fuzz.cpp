// Fuzz target for the tokenizer and its string services: ParseCommandLine,
// SqueezeChar, StripSpaces and the STRIP helpers on arbitrary bytes. The first
// byte picks the squeezed character and the strip mode; the rest is the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "text/strip.h"
#include "text/tokenizer.h"

namespace {

using dm::fuzz::Check;

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// The words the squeezed and trimmed text holds, split at each space, before
// "_" becomes a space.
std::vector<std::string> SplitAtSpaces(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text) {
    if (c == ' ') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

void CheckParse(const std::string& input) {
  std::string text = input;
  dm::WordList words;
  words.fill("stale");
  const int count = dm::ParseCommandLine(text, words);

  // The text is left squeezed and trimmed: no leading, trailing or double space.
  Check(text.empty() || (text.front() != ' ' && text.back() != ' '));
  Check(text.find("  ") == std::string::npos);
  const std::vector<std::string> expected = SplitAtSpaces(input);
  Check(text.size() <= input.size());
  Check(count == static_cast<int>(expected.size()));

  const size_t stored = expected.size() < words.size() ? expected.size() : words.size();
  for (size_t i = 0; i < words.size(); i++) {
    if (i >= stored) {
      Check(words[i].empty());  // nothing past the last word (or the 200th)
      continue;
    }
    // No word is empty before the end; a space in a word comes only from "_".
    Check(!words[i].empty());
    std::string fromSource = expected[i];
    for (char& c : fromSource) {
      if (c == '_') c = ' ';
    }
    Check(words[i] == fromSource);
  }
}

void CheckSqueeze(const std::string& input, char ch) {
  std::string text = input;
  int32_t n = -1;
  dm::SqueezeChar(text, std::string(1, ch), n);
  Check(text.size() == input.size());
  Check(n >= 0 && static_cast<size_t>(n) <= input.size());
  Check(input.empty() || n >= 1);
  const std::string kept = text.substr(0, static_cast<size_t>(n));
  for (size_t i = 1; i < kept.size(); i++) Check(!(kept[i] == ch && kept[i - 1] == ch));
  // Only the squeezed character is ever dropped.
  std::string others, othersKept;
  for (char c : input) {
    if (c != ch) others += c;
  }
  for (char c : kept) {
    if (c != ch) othersKept += c;
  }
  Check(others == othersKept);
}

void CheckStripSpaces(const std::string& input, int16_t mode) {
  std::string text = input;
  int16_t m = mode;
  int32_t n = -1;
  dm::StripSpaces(text, m, n);
  Check(text.size() == input.size());
  Check(n >= 0 && static_cast<size_t>(n) <= input.size());
  const std::string kept = text.substr(0, static_cast<size_t>(n));
  if (!kept.empty()) {
    if (mode & 1) Check(kept.front() != ' ');
    if (mode & 2) Check(kept.back() != ' ');
  }
  Check(input.find(kept) != std::string::npos);
  for (size_t i = static_cast<size_t>(n); i < text.size(); i++) Check(text[i] == ' ');
  if ((mode & 3) == 0) Check(text == input);
}

void CheckStrip(const std::string& input, int16_t mode) {
  std::string text = input;
  int16_t m = mode;
  int32_t n = -1;
  dm::StripBlanks(text, m, n);
  Check(text.size() == input.size());
  Check(n >= 0 && static_cast<size_t>(n) <= input.size());
  const std::string kept = text.substr(0, static_cast<size_t>(n));
  if (!kept.empty()) {
    if (mode & 1) Check(!IsBlank(kept.front()));
    if (mode & 2) Check(!IsBlank(kept.back()));
  }
  Check(input.find(kept) != std::string::npos);

  const std::string trimmed = dm::TrimmedCopy(input);
  Check(trimmed.empty() || (!IsBlank(trimmed.front()) && !IsBlank(trimmed.back())));
  Check(input.find(trimmed) != std::string::npos);
  std::string inPlace = input;
  dm::TrimBlanks(inPlace);
  Check(inPlace == trimmed);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const char control = static_cast<char>(data[0]);
  // Half the runs squeeze a space, the rest a byte of the input's choosing.
  const char squeezed = (data[0] & 0x80) ? ' ' : control;
  const auto mode = static_cast<int16_t>(data[0] & 3);
  const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

  CheckParse(text);
  CheckSqueeze(text, squeezed);
  CheckStripSpaces(text, mode);
  CheckStrip(text, mode);
  return 0;
}
