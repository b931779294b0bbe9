// Fuzz target for the command line: the input, split at NUL bytes, is the
// argument list. Parsing either fails with a usage message of a known form,
// or gives queries that are the arguments as given, in their order, and that
// parse as the same queries after "--"; every value is an argument or the part
// of one after "="; the options written back in their "--name=VALUE" form
// parse as the same options; the command tail holds no lower-case letter.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_support.h"
#include "shell/command_tail.h"
#include "shell/options.h"

namespace {

using dm::fuzz::Check;

// value is one of the arguments, or what follows the first "=" of one.
bool IsGivenValue(const std::vector<std::string>& args, const std::string& value) {
  for (size_t i = 1; i < args.size(); i++) {
    const size_t equals = args[i].find('=');
    if (args[i] == value || (equals != std::string::npos && args[i].substr(equals + 1) == value)) {
      return true;
    }
  }
  return false;
}

// The options as a command line of "--name" and "--name=VALUE" words, then
// "--" and the queries.
std::vector<std::string> WrittenBack(const dm::Options& o) {
  static const char* const kFormats[] = {"text", "tsv", "csv", "json"};
  std::vector<std::string> words = {"dialmap"};
  for (const auto& [set, name] : {std::pair{o.help, "--help"},
                                  {o.version, "--version"},
                                  {o.plain, "--plain"},
                                  {o.noMouse, "--no-mouse"},
                                  {o.cities, "--cities"}}) {
    if (set) words.emplace_back(name);
  }
  if (o.dataDir) words.push_back("--data=" + *o.dataDir);
  if (o.find) words.push_back("--find=" + *o.find);
  words.push_back(std::string("--format=") + kFormats[static_cast<int>(o.format)]);
  for (const std::string& map : o.maps) words.push_back("--map=" + map);
  words.emplace_back("--");
  words.insert(words.end(), o.queries.begin(), o.queries.end());
  return words;
}

bool SameOptions(const dm::Options& a, const dm::Options& b) {
  return a.help == b.help && a.version == b.version && a.dataDir == b.dataDir &&
         a.plain == b.plain && a.noMouse == b.noMouse && a.format == b.format && a.find == b.find &&
         a.cities == b.cities && a.maps == b.maps && a.queries == b.queries;
}

bool Parse(const std::vector<std::string>& words, dm::Options& options, std::string& error) {
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  return dm::ParseOptions(static_cast<int>(argv.size()), argv.data(), options, error);
}

bool IsUsageMessage(std::string_view error) {
  for (std::string_view lead :
       {"unknown option '-", "option '-", "invalid format '", "invalid dial plan format '",
        "--map draws a picture", "--dialplan is its own format", "--input reads", "--dialed reads",
        "--duration, --rates and --summary", "--column reads"}) {
    if (error.starts_with(lead)) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args = {"dialmap"};
  args.emplace_back();
  for (size_t i = 0; i < size; i++) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  dm::Options options;
  std::string error;
  if (!Parse(args, options, error)) {
    Check(IsUsageMessage(error));
    return 0;
  }
  Check(error.empty());
  // The queries are arguments as given, in their order (a subsequence).
  size_t next = 1;
  for (const std::string& query : options.queries) {
    while (next < args.size() && args[next] != query) next++;
    Check(next < args.size());
    next++;
  }
  std::vector<std::string> again = {"dialmap", "--"};
  again.insert(again.end(), options.queries.begin(), options.queries.end());
  dm::Options quoted;
  Check(Parse(again, quoted, error));
  Check(quoted.queries == options.queries);
  Check(!quoted.help && !quoted.version && !quoted.dataDir && quoted.maps.empty());
  if (!options.maps.empty()) Check(options.format == dm::OutputFormat::kText);
  for (const auto& value : {options.dataDir, options.find}) {
    if (value) Check(!value->empty() && IsGivenValue(args, *value));
  }
  for (const std::string& map : options.maps) Check(!map.empty() && IsGivenValue(args, map));
  dm::Options written;
  Check(Parse(WrittenBack(options), written, error) && SameOptions(written, options));
  for (char c : dm::CommandTail(options.queries)) Check(!(c >= 'a' && c <= 'z'));
  return 0;
}
