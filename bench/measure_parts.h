// The groups of whole-process measurements; each prints its rows as it goes.
#pragma once

#include <string>

namespace dm::bench {

struct Options {
  int repetitions = 300;  // timed runs of each batch command
  int idleSeconds = 5;    // the idle window at the menu and at the pager
  int startRuns = 30;     // start-ups through the pty
  std::string dialmap;    // the program the batch runs time (default build/dialmap)
};

// Lookup times beside /bin/true and the system calls of one number.
void MeasureLookups(const Options& options);
// A plain run of 10,000 numbers beside a loop of the same system calls.
void MeasureFloor(const Options& options);
// Area-code and city listings through a pipe: time, system calls, memory.
void MeasureBatchListings(const Options& options);
// The picture of 818 through a pipe beside the 818 listing: time and the
// calls on the data files.
void MeasureMap(const Options& options);
// The dial plan of the seven area codes in each format through a pipe,
// beside the 818 listing.
void MeasureDialPlan(const Options& options);
// Queries from a stream: numbers a second and peak memory of --input runs.
void MeasureStreams(const Options& options);
// Through the pty: idle CPU, frames (writes, bytes), start-up, the city
// list, listing-page latency and the peak memory of an interactive run.
void MeasureTerminal(const Options& options);
// The system calls from exec to the first write to the terminal: the menu,
// and a batch run's first page.
void MeasureStartupCalls();
// Exec to the first menu frame through the pty, beside /bin/echo.
void MeasureStartup(const Options& options);

}  // namespace dm::bench
