// GNU-style option parsing: "--name VALUE" and "--name=VALUE", options
// anywhere before "--", and every word that is not an option kept as a query.
// A word of one "-" or of "-" and digits is a query the classifier answers.
#include "shell/options.h"

#include <cstdio>
#include <string_view>

#include "screen/exit_status.h"

namespace dm {
namespace {

// Sets what an option with a value asks for; false with the message for a
// wrong value.
using Setter = bool (*)(Options&, const std::string& value, std::string& error);

// An option is a flag (set to true) or takes a value (given to `set`).
struct OptionEntry {
  std::string_view name;
  bool Options::*flag;
  Setter set;
};

bool SetData(Options& o, const std::string& value, std::string&) {
  o.dataDir = value;
  return true;
}

bool SetFind(Options& o, const std::string& value, std::string&) {
  o.find = value;
  return true;
}

bool AddMap(Options& o, const std::string& value, std::string&) {
  o.maps.push_back(value);
  return true;
}

bool SetFormat(Options& o, const std::string& value, std::string& error) {
  constexpr std::pair<std::string_view, OutputFormat> kFormats[] = {{"text", OutputFormat::kText},
                                                                    {"tsv", OutputFormat::kTsv},
                                                                    {"csv", OutputFormat::kCsv},
                                                                    {"json", OutputFormat::kJson}};
  for (const auto& [name, format] : kFormats) {
    if (value == name) {
      o.format = format;
      return true;
    }
  }
  error = "invalid format '" + value + "' (text, tsv, csv or json)";
  return false;
}

bool SetDialPlan(Options& o, const std::string& value, std::string& error) {
  constexpr std::pair<std::string_view, DialPlanFormat> kFormats[] = {
      {"list", DialPlanFormat::kList},
      {"regex", DialPlanFormat::kRegex},
      {"asterisk", DialPlanFormat::kAsterisk}};
  for (const auto& [name, format] : kFormats) {
    if (value == name) {
      o.dialPlan = format;
      return true;
    }
  }
  error = "invalid dial plan format '" + value + "' (list, regex or asterisk)";
  return false;
}

// Every option of the program. A new one comes here and into the help text.
constexpr OptionEntry kOptions[] = {
    {"help", &Options::help, nullptr},
    {"version", &Options::version, nullptr},
    {"data", nullptr, SetData},
    {"plain", &Options::plain, nullptr},
    {"no-mouse", &Options::noMouse, nullptr},
    {"format", nullptr, SetFormat},
    {"find", nullptr, SetFind},
    {"cities", &Options::cities, nullptr},
    {"map", nullptr, AddMap},
    {"dialplan", nullptr, SetDialPlan},
};

const OptionEntry* FindOption(std::string_view name) {
  for (const OptionEntry& known : kOptions) {
    if (known.name == name) return &known;
  }
  return nullptr;
}

}  // namespace

bool ParseOptions(int argc, const char* const* argv, Options& options, std::string& error) {
  options = Options{};
  bool optionsEnded = false;
  for (int i = 1; i < argc; i++) {
    const std::string_view word = argv[i];
    if (optionsEnded || !word.starts_with("--")) {
      options.queries.emplace_back(word);
      continue;
    }
    if (word == "--") {
      optionsEnded = true;
      continue;
    }
    const size_t equals = word.find('=');
    const bool hasValue = equals != std::string_view::npos;
    const std::string shown(word.substr(0, equals));
    const OptionEntry* option = FindOption(word.substr(2, hasValue ? equals - 2 : word.npos));
    if (option == nullptr) {
      error = "unknown option '" + shown + "'";
      return false;
    }
    if (option->flag != nullptr) {
      if (hasValue) {
        error = "option '" + shown + "' takes no value";
        return false;
      }
      options.*option->flag = true;
      continue;
    }
    std::string value;
    if (hasValue) {
      value = word.substr(equals + 1);
    } else if (i + 1 < argc) {
      value = argv[++i];
    }
    if (value.empty()) {
      error = "option '" + shown + "' needs a value";
      return false;
    }
    if (!option->set(options, value, error)) return false;
  }
  if (!options.maps.empty() &&
      (options.format != OutputFormat::kText || options.find || options.cities)) {
    error = "--map draws a picture and cannot be used with --format, --find or --cities";
    return false;
  }
  if (options.dialPlan && (options.format != OutputFormat::kText || options.find ||
                           options.cities || !options.maps.empty())) {
    error = "--dialplan is its own format and cannot be used with --format, --find, --cities or --map";
    return false;
  }
  return true;
}

int UsageError(const std::string& reason) {
  std::fprintf(stderr, "dialmap: %s\nTry 'dialmap --help'.\n", reason.c_str());
  return ExitCode(ExitStatus::kTrouble);
}

}  // namespace dm
