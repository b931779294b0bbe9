// One parser of GNU-style command lines over a table of options, for dialmap
// and dialmap-data: "--name", "--name=VALUE", "--name VALUE", short flags
// ("-h", "-hV"), options anywhere before "--", every other word kept in
// order. A word of "-" alone, or of "-" and anything but a letter ("-5",
// "-_818"), is a word, not an option.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dm {

// One option of a program whose parsed command line is a `Parsed`. It is a
// flag (set to true) when `flag` is set, else it takes a value, given to
// `set`, which returns false with the message for a wrong value.
template <typename Parsed>
struct OptionEntry {
  std::string_view name;  // the long name, without "--"
  char shortName;         // '\0': none
  bool Parsed::*flag;
  bool (*set)(Parsed&, const std::string& value, std::string& error);
};

namespace option_table_detail {

template <typename Parsed>
const OptionEntry<Parsed>* Find(std::span<const OptionEntry<Parsed>> table, std::string_view name,
                                char shortName) {
  for (const OptionEntry<Parsed>& entry : table) {
    if (shortName != '\0' ? entry.shortName == shortName : entry.name == name) return &entry;
  }
  return nullptr;
}

inline bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace option_table_detail

// Parses argv[1] to argv[argc - 1]: the options into `parsed`, every other
// word appended to `words`. false with the message of the first usage error
// ("unknown option '--foo'", "option '--find' needs a value", without the
// program's name).
template <typename Parsed>
bool ParseOptionTable(int argc, const char* const* argv, std::span<const OptionEntry<Parsed>> table,
                      Parsed& parsed, std::vector<std::string>& words, std::string& error) {
  using option_table_detail::Find;
  bool optionsEnded = false;
  for (int i = 1; i < argc; i++) {
    const std::string_view word = argv[i];
    if (optionsEnded || word.size() < 2 || word[0] != '-' ||
        (word[1] != '-' && !option_table_detail::IsLetter(word[1]))) {
      words.emplace_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    // The value of the option taking one: after '=' (long) or the rest of
    // the word (short), else the next word.
    auto setValue = [&](const OptionEntry<Parsed>& option, const std::string& shown,
                        std::string_view inWord, bool hasValue) {
      std::string value(inWord);
      if (!hasValue && i + 1 < argc) value = argv[++i];
      if (value.empty()) {
        error = "option '" + shown + "' needs a value";
        return false;
      }
      return option.set(parsed, value, error);
    };
    if (word[1] != '-') {
      for (size_t k = 1; k < word.size(); k++) {
        const std::string shown = std::string("-") + word[k];
        const OptionEntry<Parsed>* option = Find(table, {}, word[k]);
        if (option == nullptr) {
          error = "unknown option '" + shown + "'";
          return false;
        }
        if (option->flag != nullptr) {
          parsed.*option->flag = true;
          continue;
        }
        if (!setValue(*option, shown, word.substr(k + 1), k + 1 < word.size())) return false;
        break;
      }
      continue;
    }
    const size_t equals = word.find('=');
    const bool hasValue = equals != std::string_view::npos;
    const std::string shown(word.substr(0, equals));
    const OptionEntry<Parsed>* option =
        Find(table, word.substr(2, hasValue ? equals - 2 : word.npos), '\0');
    if (option == nullptr) {
      error = "unknown option '" + shown + "'";
      return false;
    }
    if (option->flag != nullptr) {
      if (hasValue) {
        error = "option '" + shown + "' takes no value";
        return false;
      }
      parsed.*option->flag = true;
      continue;
    }
    if (!setValue(*option, shown, hasValue ? word.substr(equals + 1) : std::string_view(),
                  hasValue)) {
      return false;
    }
  }
  return true;
}

}  // namespace dm
