// Batch runs through a pipe: lookup and listing times beside /bin/true,
// their system calls (strace), and the peak memory of a batch run.
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "measure.h"
#include "measure_parts.h"

namespace dm::bench {
namespace {

constexpr const char* kTrue = "/bin/true";
constexpr const char* kOneNumber = "818-555-1234";

std::vector<std::string> ManyNumbers() {
  std::vector<std::string> numbers;
  for (int i = 0; i < 200; i++) {
    numbers.push_back("818-" + std::to_string(201 + i * 3) + "-" + std::to_string(1000 + i));
  }
  return numbers;
}

std::string Ms(double seconds) { return Fixed(seconds * 1000, 3) + " ms"; }

// Counts of the calls by name in a traced run of dialmap with args.
std::map<std::string, int> TracedCounts(const std::string& dialmap,
                                        const std::vector<std::string>& args,
                                        const std::string& dir, bool dataOnly) {
  const std::string log = dir + "/strace.log";
  unlink(log.c_str());
  std::vector<std::string> traced = StraceArgs(log, "");
  traced.push_back(dialmap);
  traced.insert(traced.end(), args.begin(), args.end());
  RunTimed(kStrace, traced, dir);
  std::map<std::string, int> counts;
  for (const auto& line : StraceLog(log).Lines()) {
    const std::string name = SyscallName(line);
    if (!name.empty() && (!dataOnly || TouchesDataFile(line))) counts[name]++;
  }
  unlink(log.c_str());
  return counts;
}

int Total(const std::map<std::string, int>& counts) {
  int total = 0;
  for (const auto& [name, n] : counts) total += n;
  return total;
}

std::string Describe(const std::map<std::string, int>& counts) {
  std::string text = std::to_string(Total(counts)) + ":";
  for (const auto& [name, n] : counts) {
    if (n != 0) text += " " + name + " " + std::to_string(n);
  }
  return text;
}

// Calls in `more` beyond those in `base`.
std::map<std::string, int> Difference(std::map<std::string, int> more,
                                      const std::map<std::string, int>& base) {
  for (const auto& [name, n] : base) more[name] -= n;
  return more;
}

// The peak resident set of dialmap alone. A child's ru_maxrss also counts
// the memory of the process it was forked from, up to its exec, so the run
// goes through /usr/bin/time, whose own small size is then the floor.
long PeakRssKb(const std::string& dialmap, const std::vector<std::string>& args,
               const std::string& dir) {
  if (access("/usr/bin/time", X_OK) != 0) return -1;
  const std::string out = dir + "/rss.txt";
  std::vector<std::string> timed = {"-f", "%M", "-o", out, dialmap};
  timed.insert(timed.end(), args.begin(), args.end());
  RunTimed("/usr/bin/time", timed, dir);
  std::ifstream in(out);
  long kb = -1;
  in >> kb;
  unlink(out.c_str());
  return kb;
}

}  // namespace

void MeasureLookups(const Options& options) {
  e2e::DataDir data;
  const std::string& dialmap = options.dialmap;
  const std::vector<std::string> one = {kOneNumber};
  const std::vector<std::string> many = ManyNumbers();

  std::vector<std::string> manyTsv = many;
  manyTsv.insert(manyTsv.begin(), "--format=tsv");
  // Interleaved, so that a slow moment of the machine hits all four alike.
  std::vector<double> tTrue, tOne, tMany, tTsv;
  for (int i = 0; i < 10; i++) RunTimed(dialmap, one, data.path());  // warm the caches
  for (int i = 0; i < options.repetitions; i++) {
    tTrue.push_back(RunTimed(kTrue, {}, data.path()).seconds);
    tOne.push_back(RunTimed(dialmap, one, data.path()).seconds);
    tMany.push_back(RunTimed(dialmap, many, data.path()).seconds);
    tTsv.push_back(RunTimed(dialmap, manyTsv, data.path()).seconds);
  }
  const double base = Median(tTrue), mOne = Median(tOne), mMany = Median(tMany);
  const double mTsv = Median(tTsv);
  const std::string reps = " (median of " + std::to_string(options.repetitions) + ")";
  Emit({"/bin/true, whole process" + reps, Ms(base), "-", "-"});
  Emit({"lookup: dialmap 818-555-1234 > pipe" + reps,
        Ms(mOne) + " = " + Fixed(mOne / base, 2) + "x /bin/true", "<= 1.5x /bin/true",
        YesNo(mOne <= 1.5 * base)});
  Emit({"lookup: 200 numbers in one run" + reps,
        Ms(mMany) + " = " + Fixed(mMany / base, 2) + "x /bin/true, " +
            Fixed((mMany - mOne) / 199 * 1e6, 1) + " us per number",
        "-", "-"});
  // The records skip the screen's pages: they must cost no more than the text.
  Emit({"lookup: the same 200 with --format=tsv" + reps,
        Ms(mTsv) + " = " + Fixed(mTsv / mMany, 2) + "x the text run", "<= 1x the text run",
        YesNo(mTsv <= mMany)});

  const auto perNumber =
      Difference(TracedCounts(dialmap, {kOneNumber, "213-555-1234"}, data.path(), false),
                 TracedCounts(dialmap, one, data.path(), false));
  // Per file: the open with its regular-file check (fstat) and its sharing
  // lock, one positioned read (the seek and the read in one call), the close.
  const std::map<std::string, int> pattern = {
      {"close", 2}, {"fcntl", 2}, {"newfstatat", 2}, {"openat", 2}, {"pread64", 2}};
  std::map<std::string, int> seen;
  for (const auto& [name, n] : perNumber) {
    if (n != 0) seen[name] = n;
  }
  Emit({"lookup: system calls per number", Describe(perNumber),
        "per file open+fstat+lock, pread, close (10)", YesNo(seen == pattern)});
}

void MeasureFloor(const Options& options) {
  e2e::DataDir data;
  constexpr int kCount = 10000;
  std::vector<std::string> numbers;
  numbers.reserve(kCount);
  for (int i = 0; i < kCount; i++) {
    numbers.push_back("818-" + std::to_string(201 + i % 799) + "-" +
                      std::to_string(1000 + i % 9000));
  }
  const int reps = options.repetitions / 20 > 5 ? options.repetitions / 20 : 5;
  // Interleaved pairs, so that a slow moment of the machine hits both alike;
  // the ratio of the medians, with the spread of the pairs' own ratios.
  // The CPU time of each (user and system) beside the wall time: on a busy
  // machine it is the steadier of the two.
  std::vector<double> tFloor, tDialmap, ratios, cpuFloor, cpuDialmap, tWrites, writeRatios;
  // The run's output, for the floor that writes it too: as many bytes, in as
  // many writes (the pages and the end).
  // The page stops that let the files go and take them again: the opens of
  // the data files beyond the two of each number and the two of the start.
  const Run warm = RunTimed(options.dialmap, numbers, data.path());  // warms the caches as well
  const int writes = TracedCounts(options.dialmap, numbers, data.path(), false)["write"];
  const int opens = TracedCounts(options.dialmap, numbers, data.path(), true)["openat"];
  const int stops = std::max(0, (opens - 2 * kCount - 2) / 2);
  const std::vector<std::string> withWrites = {std::to_string(kCount),
                                               std::to_string(warm.outBytes),
                                               std::to_string(writes), std::to_string(stops)};
  for (int i = 0; i < reps; i++) {
    const Run f = RunTimed(DIALMAP_LOOKUP_FLOOR, {std::to_string(kCount)}, data.path());
    const Run d = RunTimed(options.dialmap, numbers, data.path());
    const Run w = RunTimed(DIALMAP_LOOKUP_FLOOR, withWrites, data.path());
    tFloor.push_back(f.seconds);
    tDialmap.push_back(d.seconds);
    tWrites.push_back(w.seconds);
    ratios.push_back(d.seconds / f.seconds);
    writeRatios.push_back(d.seconds / w.seconds);
    cpuFloor.push_back(f.cpuSeconds);
    cpuDialmap.push_back(d.cpuSeconds);
  }
  const double f = Median(tFloor), d = Median(tDialmap), w = Median(tWrites);
  const double cf = Median(cpuFloor), cd = Median(cpuDialmap);
  std::sort(ratios.begin(), ratios.end());
  std::sort(writeRatios.begin(), writeRatios.end());
  Emit({"lookup: 10,000 numbers beside their system-call floor (median of " + std::to_string(reps) +
            " pairs)",
        Fixed(d / kCount * 1e6, 2) + " us vs " + Fixed(f / kCount * 1e6, 2) +
            " us per number = " + Fixed(d / f, 2) + "x (pairs " + Fixed(ratios.front(), 2) + "-" +
            Fixed(ratios.back(), 2) + "x)",
        "<= 1.2x the floor", YesNo(d <= 1.2 * f)});
  Emit({"lookup: the same in CPU time (user + system)",
        Fixed(cd / kCount * 1e6, 2) + " us vs " + Fixed(cf / kCount * 1e6, 2) +
            " us per number = " + Fixed(cd / cf, 2) + "x",
        "-", "-"});
  Emit({"lookup: the same beside the floor that also writes the output (" +
            std::to_string(warm.outBytes) + " bytes in " + std::to_string(writes) + " writes, " +
            std::to_string(stops) + " page stops letting the files go)",
        Fixed(d / kCount * 1e6, 2) + " us vs " + Fixed(w / kCount * 1e6, 2) +
            " us per number = " + Fixed(d / w, 2) + "x (pairs " + Fixed(writeRatios.front(), 2) +
            "-" + Fixed(writeRatios.back(), 2) + "x)",
        "-", "-"});
}

void MeasureBatchListings(const Options& options) {
  e2e::DataDir data;
  const std::string& dialmap = options.dialmap;
  struct Listing {
    const char* what;
    std::vector<std::string> args;
  };
  const std::vector<Listing> listings = {
      {"area-code listing: dialmap 818 > pipe", {"818"}},
      {"city listing: dialmap BURBANK > pipe", {"BURBANK"}},
  };
  const int reps = options.repetitions / 2 > 10 ? options.repetitions / 2 : 10;
  for (const auto& l : listings) {
    std::vector<double> times, base;
    for (int i = 0; i < reps; i++) {
      base.push_back(RunTimed(kTrue, {}, data.path()).seconds);
      times.push_back(RunTimed(dialmap, l.args, data.path()).seconds);
    }
    const double t = Median(times), b = Median(base);
    Emit({std::string(l.what) + " (median of " + std::to_string(reps) + ")",
          Ms(t) + " = " + Fixed(t / b, 2) + "x /bin/true", "-", "-"});
    const auto all = TracedCounts(dialmap, l.args, data.path(), false);
    const auto files = TracedCounts(dialmap, l.args, data.path(), true);
    Emit({std::string(l.what).substr(0, std::string(l.what).find(':')) + ": system calls",
          std::to_string(Total(all)) + " in all; on the data files " + Describe(files), "-", "-"});
  }

  const long area = PeakRssKb(dialmap, {"818"}, data.path());
  const long lots = PeakRssKb(dialmap, ManyNumbers(), data.path());
  const long peak = area > lots ? area : lots;
  Emit({"memory: peak RSS of a batch run (818; 200 numbers)",
        std::to_string(area) + " kB; " + std::to_string(lots) + " kB", "< 8192 kB",
        YesNo(area > 0 && lots > 0 && peak < 8192)});
}

void MeasureMap(const Options& options) {
  e2e::DataDir data;
  const std::string& dialmap = options.dialmap;
  const std::vector<std::string> map = {"--map", "818"}, listing = {"818"};
  const int reps = options.repetitions / 2 > 10 ? options.repetitions / 2 : 10;
  // Interleaved, so that a slow moment of the machine hits both alike.
  std::vector<double> tMap, tListing;
  for (int i = 0; i < reps; i++) {
    tListing.push_back(RunTimed(dialmap, listing, data.path()).seconds);
    tMap.push_back(RunTimed(dialmap, map, data.path()).seconds);
  }
  const double m = Median(tMap), l = Median(tListing);
  Emit({"map: dialmap --map 818 > pipe (median of " + std::to_string(reps) + ")",
        Ms(m) + " = " + Fixed(m / l, 2) + "x dialmap 818 > pipe", "<= 1.5x dialmap 818",
        YesNo(m <= 1.5 * l)});
  // The picture reads the files as the listing does: the same positioned
  // reads. The listing also closes the files at each page stop and opens
  // them again after it; the picture, one write, has no page stop.
  auto mapFiles = TracedCounts(dialmap, map, data.path(), true);
  auto listingFiles = TracedCounts(dialmap, listing, data.path(), true);
  Emit({"map: system calls on the data files", Describe(mapFiles),
        "the reads of dialmap 818 (" + std::to_string(listingFiles["pread64"]) + " pread64 of " +
            std::to_string(Total(listingFiles)) + ")",
        YesNo(mapFiles["pread64"] == listingFiles["pread64"])});
}

}  // namespace dm::bench
