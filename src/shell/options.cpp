// dialmap's options, in one table for the GNU-style parser: "--name VALUE"
// and "--name=VALUE", -h and -V, options anywhere before "--", and every word
// that is not an option kept as a query. A word of one "-" or of "-" and a
// digit is a query the classifier answers.
#include "shell/options.h"

#include <cstdio>
#include <string_view>

#include "screen/exit_status.h"
#include "text/option_table.h"

namespace dm {
namespace {

// The functions from here to SetDialPlan are the table's handlers for options with a value. One
// that takes any text leaves its error parameter unnamed and returns true; false would make the
// parse fail with the text put in error.
bool SetData(Options& o, const std::string& value, std::string&) {
  o.dataDir = value;
  return true;
}

// The optional tells "given" from "not given" whatever the text is, and the checks in ParseOptions
// ask just that.
bool SetFind(Options& o, const std::string& value, std::string&) {
  o.find = value;
  return true;
}

bool AddMap(Options& o, const std::string& value, std::string&) {
  o.maps.push_back(value);
  return true;
}

// Nothing is merged or opened here: a file named twice is kept twice, and "-" is kept as it
// stands.
bool AddInput(Options& o, const std::string& value, std::string&) {
  o.inputs.push_back(value);
  return true;
}

// Kept as text because the value may be a column's name or its number.
bool SetColumn(Options& o, const std::string& value, std::string&) {
  o.column = value;
  return true;
}

bool SetDuration(Options& o, const std::string& value, std::string&) {
  o.duration = value;
  return true;
}

bool SetRates(Options& o, const std::string& value, std::string&) {
  o.rates = value;
  return true;
}

// The names are matched exactly, so "TSV" is refused. On a refusal o.format keeps the value it
// had. The list in the message is written by hand and has to follow the table.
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

// Works as SetFormat does, but fills an optional: kList is the enum's first value, so a plain
// field could not tell "list" from no --dialplan at all.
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
constexpr OptionEntry<Options> kOptions[] = {
    {"help", 'h', &Options::help, nullptr},
    {"version", 'V', &Options::version, nullptr},
    {"data", '\0', nullptr, SetData},
    {"plain", '\0', &Options::plain, nullptr},
    {"no-mouse", '\0', &Options::noMouse, nullptr},
    {"format", '\0', nullptr, SetFormat},
    {"find", '\0', nullptr, SetFind},
    {"cities", '\0', &Options::cities, nullptr},
    {"map", '\0', nullptr, AddMap},
    {"dialplan", '\0', nullptr, SetDialPlan},
    {"input", '\0', nullptr, AddInput},
    {"no-header", '\0', &Options::noHeader, nullptr},
    {"dialed", '\0', &Options::dialed, nullptr},
    {"column", '\0', nullptr, SetColumn},
    {"duration", '\0', nullptr, SetDuration},
    {"rates", '\0', nullptr, SetRates},
    {"summary", '\0', &Options::summary, nullptr},
    {"quiet", '\0', &Options::quiet, nullptr},
};

}  // namespace

// Starts from default options, lets the table parser fill them, then checks the combinations. The
// checks run in a fixed order whatever the order of the words, and the first that fails gives the
// message. They do not look at help or version, so a bad combination is refused even beside
// --help. After false, options may hold what was parsed up to then.
bool ParseOptions(int argc, const char* const* argv, Options& options, std::string& error) {
  options = Options{};
  if (!ParseOptionTable<Options>(argc, argv, kOptions, options, options.queries, error)) {
    return false;
  }
  // The value is compared, not whether the option was given, so --map with --format=text passes.
  if (!options.maps.empty() &&
      (options.format != OutputFormat::kText || options.find || options.cities)) {
    error = "--map draws a picture and cannot be used with --format, --find or --cities";
    return false;
  }
  if (options.dialPlan && (options.format != OutputFormat::kText || options.find ||
                           options.cities || !options.maps.empty())) {
    error =
        "--dialplan is its own format and cannot be used with --format, --find, --cities or --map";
    return false;
  }
  // --format is not in this list: queries from files may be answered in each of the formats.
  if (!options.inputs.empty() &&
      (!options.maps.empty() || options.find || options.cities || options.dialPlan)) {
    error = "--input reads queries and cannot be used with --map, --find, --cities or --dialplan";
    return false;
  }
  if (options.dialed &&
      (!options.maps.empty() || options.find || options.cities || options.dialPlan)) {
    error = "--dialed reads numbers and cannot be used with --map, --find, --cities or --dialplan";
    return false;
  }
  // Comes after the check of the modes, so --input with both --find and a query word is told about
  // --find.
  if (!options.inputs.empty() && !options.queries.empty()) {
    error = "--input reads the queries from its files: give no query words with it";
    return false;
  }
  // Comes before the check of --column itself, so "--summary 818" is told that --column is needed,
  // not that the query word is out of place.
  if (!options.column && (options.duration || options.rates || options.summary)) {
    error = "--duration, --rates and --summary rate a call log: they need --column";
    return false;
  }
  // --input, --format and --dialed may stand beside --column; what is refused is a second source
  // of queries or another mode.
  if (options.column && (!options.queries.empty() || !options.maps.empty() || options.find ||
                         options.cities || options.dialPlan)) {
    error =
        "--column reads a call log from --input or standard input: give no query words, --map, "
        "--find, --cities or --dialplan with it";
    return false;
  }
  return true;
}

// Does not end the run: the caller has to pass the returned status on.
int UsageError(const std::string& reason) {
  std::fprintf(stderr, "dialmap: %s\nTry 'dialmap --help'.\n", reason.c_str());
  return ExitCode(ExitStatus::kTrouble);
}

}  // namespace dm
