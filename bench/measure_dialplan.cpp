// The dial plans of all seven area codes through a pipe, each format beside
// the 818 listing: compressing 5,593 prefixes must stay cheap next to
// writing one area code's.
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "measure.h"
#include "measure_parts.h"

namespace dm::bench {

void MeasureDialPlan(const Options& options) {
  e2e::DataDir data;
  const std::string& dialmap = options.dialmap;
  const std::vector<std::string> listing = {"818"};
  const char* formats[] = {"list", "regex", "asterisk"};
  const int reps = options.repetitions / 2 > 10 ? options.repetitions / 2 : 10;
  // Interleaved, so that a slow moment of the machine hits all four alike.
  std::vector<double> tListing;
  std::vector<std::vector<double>> tPlan(3);
  std::vector<size_t> bytes(3);
  for (int i = 0; i < reps; i++) {
    tListing.push_back(RunTimed(dialmap, listing, data.path()).seconds);
    for (int f = 0; f < 3; f++) {
      const Run run = RunTimed(dialmap, {"--dialplan", formats[f]}, data.path());
      tPlan[f].push_back(run.seconds);
      bytes[f] = run.outBytes;
    }
  }
  const double l = Median(tListing);
  Emit({"dial plan: dialmap 818 > pipe, the yardstick (median of " + std::to_string(reps) + ")",
        Fixed(l * 1000, 3) + " ms", "-", "-"});
  for (int f = 0; f < 3; f++) {
    const double t = Median(tPlan[f]);
    Emit({std::string("dial plan: dialmap --dialplan ") + formats[f] + " > pipe, 7 area codes",
          Fixed(t * 1000, 3) + " ms = " + Fixed(t / l, 2) + "x dialmap 818, " +
              std::to_string(bytes[f]) + " bytes",
          "<= 2x dialmap 818", YesNo(t <= 2 * l)});
  }
}

}  // namespace dm::bench
