// The --column run mode: CSV call logs rated row by row (shell/column_run)
// from --input files or standard input, with costs from a rates file, the
// summary instead of the records, and a progress line on a terminal.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/options.h"

namespace dm {

struct CallLogRequest {
  std::vector<std::string> inputs;      // "-" is standard input; none: standard input
  std::string column;                   // --column
  std::optional<std::string> duration;  // --duration
  std::optional<std::string> rates;     // --rates FILE
  OutputFormat format = OutputFormat::kText;
  bool header = true;    // not --no-header
  bool summary = false;  // --summary
  bool quiet = false;    // --quiet: no progress line, no notes
};

// The request of options.
CallLogRequest CallLogRequestOf(const Options& options);
// Why request cannot run ("--rates needs --duration"), or "".
std::string CallLogUsageError(const CallLogRequest& request);

// The run, in the data directory already entered, on standard output: the
// inputs and the rates file opened, the start-up check of the data files,
// then every row. Returns the exit status.
int CallLogRun(const CallLogRequest& request);

}  // namespace dm
