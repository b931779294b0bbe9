// Fuzz target for the command line: the input, split at NUL bytes, is the
// argument list. Parsing either fails with a usage message of a known form,
// or gives queries that are arguments as given and that parse as the same
// queries after "--"; the command tail made of them holds no lower-case letter.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "shell/command_tail.h"
#include "shell/options.h"

namespace {

using dm::fuzz::Check;

bool IsUsageMessage(std::string_view error) {
  for (std::string_view lead :
       {"unknown option '--", "option '--", "invalid format '", "--map draws a picture"}) {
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
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());

  dm::Options options;
  std::string error;
  if (!dm::ParseOptions(static_cast<int>(argv.size()), argv.data(), options, error)) {
    Check(IsUsageMessage(error));
    return 0;
  }
  Check(error.empty());
  // Every query is one of the arguments, and stays a query, alone, after "--".
  std::vector<const char*> again = {"dialmap", "--"};
  for (const std::string& query : options.queries) {
    bool given = false;
    for (size_t i = 1; i < args.size() && !given; i++) given = args[i] == query;
    Check(given);
    again.push_back(query.c_str());
  }
  dm::Options quoted;
  Check(dm::ParseOptions(static_cast<int>(again.size()), again.data(), quoted, error));
  Check(quoted.queries == options.queries);
  Check(!quoted.help && !quoted.version && !quoted.dataDir && quoted.maps.empty());
  if (!options.maps.empty()) Check(options.format == dm::OutputFormat::kText);
  if (options.dataDir) Check(!options.dataDir->empty());
  for (char c : dm::CommandTail(options.queries)) Check(!(c >= 'a' && c <= 'z'));
  return 0;
}
