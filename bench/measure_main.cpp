// dialmap_measure: the whole-process measurements of dialmap. Prints one
// tab-separated row per figure (what, figure, target, ok) on stdout;
// scripts/bench.sh puts them into its table.
//   --reps N     timed runs of each batch command (300)
//   --idle S     seconds of each idle window (5)
//   --starts N   start-ups through the pty (30)
//   --only GROUP batch, floor, calls, terminal, startup, dialplan or
//                streams (startup: the lookup beside /bin/true and the
//                first menu frame beside /bin/echo)
//   --dialmap PATH   another build of the program for the batch runs (to
//                    compare link options); the pty runs use build/dialmap
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "e2e/harness.h"
#include "measure_parts.h"

int main(int argc, char** argv) {
  dm::bench::Options options;
  options.dialmap = dm::e2e::DialmapPath();
  std::string only;
  for (int i = 1; i + 1 < argc; i += 2) {
    const int value = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--reps") == 0 && value > 0) {
      options.repetitions = value;
    } else if (std::strcmp(argv[i], "--idle") == 0 && value > 0) {
      options.idleSeconds = value;
    } else if (std::strcmp(argv[i], "--starts") == 0 && value > 0) {
      options.startRuns = value;
    } else if (std::strcmp(argv[i], "--dialmap") == 0) {
      options.dialmap = argv[i + 1];
    } else if (std::strcmp(argv[i], "--only") == 0) {
      only = argv[i + 1];
    } else {
      std::fprintf(stderr, "dialmap_measure: unknown option %s\n", argv[i]);
      return 2;
    }
  }
  if (only.empty() || only == "batch") {
    dm::bench::MeasureLookups(options);
    dm::bench::MeasureFloor(options);
    dm::bench::MeasureBatchListings(options);
    dm::bench::MeasureMap(options);
    dm::bench::MeasureDialPlan(options);
    dm::bench::MeasureStreams(options);
  }
  if (only.empty() || only == "terminal") dm::bench::MeasureTerminal(options);
  if (only == "floor") dm::bench::MeasureFloor(options);
  if (only == "dialplan") dm::bench::MeasureDialPlan(options);
  if (only == "streams") dm::bench::MeasureStreams(options);
  if (only == "calls") dm::bench::MeasureStartupCalls();
  if (only == "startup") {
    dm::bench::MeasureLookups(options);
    dm::bench::MeasureStartup(options);
  }
  return 0;
}
