// The --dialplan run mode: the numbers of each call class, of the area codes
// and cities the query words name (all seven area codes when there is none),
// as a dial plan on standard output, under a header comment that names the
// data files and their modification times.
#pragma once

#include <string>

#include "shell/options.h"

namespace dm {

// The run, in the data directory already entered: the start-up check of the
// data files, then a snapshot of both taken under the readers' locks, so
// the plan comes from one state of the data; each word's prefixes classed as
// the listings class them; the header and the plan written to fd. A word
// that is no area code or known city, or that holds no assigned prefix, is
// told on standard error. With `noHeader` the list leaves out its line of
// column names. Returns the exit status: 0 every word found, 1 some word
// not, 2 a data file that cannot be read or output that failed.
int RunDialPlan(DialPlanFormat format, const std::string& commandTail, int fd,
                bool noHeader = false);

}  // namespace dm
