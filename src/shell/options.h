// The command line: GNU-style long options and the query words.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace dm {

// --format's values; kText is the screen's own output.
enum class OutputFormat { kText, kTsv, kCsv, kJson };
// --dialplan's values: the numbers of each call class as runs, regular
// expressions or PBX patterns.
enum class DialPlanFormat { kList, kRegex, kAsterisk };

// Everything the command line asks for. Options may stand anywhere before
// `--`; every other word is a query, kept as given (UTF-8, not upper-cased).
struct Options {
  bool help = false;                          // --help
  bool version = false;                       // --version
  std::optional<std::string> dataDir;         // --data DIR: look for the data files only there
  bool plain = false;                         // --plain: answers as plain text even on a terminal
  bool noMouse = false;                       // --no-mouse: no mouse reports
  OutputFormat format = OutputFormat::kText;  // --format FMT
  std::optional<std::string> find;            // --find TEXT: the cities whose name holds TEXT
  bool cities = false;                        // --cities: every city
  std::vector<std::string> maps;              // --map WORD, in order: an area code or a city each
  std::optional<DialPlanFormat> dialPlan;     // --dialplan FMT: the query words' dial plan
  std::vector<std::string> inputs;            // --input FILE, in order: query lines ("-" stdin)
  bool noHeader = false;                      // --no-header: no header line of TSV and CSV
  bool dialed = false;                        // --dialed: each line one number as dialed
  std::optional<std::string> column;  // --column NAME|N: the input a CSV call log, the number there
  std::optional<std::string> duration;  // --duration NAME|N: the column of the calls' lengths
  std::optional<std::string> rates;     // --rates FILE: the call classes' rates, a cost per call
  bool summary = false;                 // --summary: the call log's figures, not its records
  bool quiet = false;                   // --quiet: no progress line, no notes on stderr
  std::vector<std::string> queries;     // the query words, in order
};

// Parses argv[1] to argv[argc - 1] into `options`. A later value of the same
// option replaces an earlier one (--map adds one). false with the message
// for a usage error ("unknown option '--foo'", without "dialmap: ").
bool ParseOptions(int argc, const char* const* argv, Options& options, std::string& error);
// Tells a usage error on standard error, the reason and the hint to --help;
// returns the usage status, 2.
int UsageError(const std::string& reason);

}  // namespace dm
