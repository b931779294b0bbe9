// Queries from a stream: 1,000,000 ten-digit numbers read with --input and
// written as TSV, the numbers a second and the peak resident memory, which
// must not grow with the input (a run of 4,000,000 beside it).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e/harness.h"
#include "measure.h"
#include "measure_parts.h"

namespace dm::bench {
namespace {

// count numbers of the seven area codes, as a call log's column holds them:
// AAA-PPP-NNNN, or ten bare digits when `digits`.
void WriteNumbers(const std::string& path, long count, bool digits) {
  static const char* const kAreas[] = {"818", "213", "714", "619", "805", "602", "310"};
  FILE* f = std::fopen(path.c_str(), "w");
  if (f == nullptr) return;
  uint32_t x = 12345;
  for (long i = 0; i < count; i++) {
    x = x * 1103515245u + 12345u;
    const unsigned r = x >> 8;
    std::fprintf(f, digits ? "%s%03u%04u\n" : "%s-%03u-%04u\n", kAreas[r % 7], 201 + (r / 7) % 799,
                 (r / 5593) % 10000);
  }
  std::fclose(f);
}

struct StreamRun {
  double seconds = 0;
  long maxRssKb = 0;
  int status = -1;
};

// dialmap args in dir, output to /dev/null: the wall time and the child's
// peak resident set.
StreamRun RunToNull(const std::string& dialmap, const std::vector<std::string>& args,
                    const std::string& dir) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(dialmap.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    if (chdir(dir.c_str()) != 0) _exit(127);
    execv(dialmap.c_str(), argv.data());
    _exit(127);
  }
  StreamRun run;
  int status = 0;
  struct rusage usage {};
  if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.maxRssKb = usage.ru_maxrss;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  return run;
}

}  // namespace

void MeasureStreams(const Options& options) {
  e2e::DataDir data;
  const std::string numbers = data.path() + "/numbers.txt";
  const std::string digits = data.path() + "/digits.txt";
  const std::string many = data.path() + "/many.txt";
  WriteNumbers(numbers, 1000000, false);
  WriteNumbers(digits, 1000000, true);
  WriteNumbers(many, 4000000, false);
  const int reps = options.repetitions >= 50 ? 7 : 3;
  std::vector<double> plain, dialed;
  StreamRun one;
  for (int i = 0; i < reps; i++) {
    one = RunToNull(options.dialmap, {"--input", numbers, "--format=tsv"}, data.path());
    plain.push_back(one.seconds);
    dialed.push_back(
        RunToNull(options.dialmap, {"--dialed", "--input", digits, "--format=tsv"}, data.path())
            .seconds);
  }
  const double t = Median(plain), d = Median(dialed);
  Emit({"stream: 1,000,000 numbers, --input FILE --format=tsv > /dev/null (median of " +
            std::to_string(reps) + ")",
        Fixed(1.0 / t, 2) + " M numbers/s (" + Fixed(t, 3) + " s)", "> 3 M/s", YesNo(1.0 / t > 3)});
  Emit({"stream: the same as ten bare digits, --dialed",
        Fixed(1.0 / d, 2) + " M numbers/s (" + Fixed(d, 3) + " s)", "-", "-"});
  const StreamRun four = RunToNull(options.dialmap, {"--input", many, "--format=tsv"}, data.path());
  const bool flat =
      one.maxRssKb < 8192 && four.maxRssKb < 8192 && four.maxRssKb - one.maxRssKb < 512;
  Emit({"stream: peak resident memory, 1,000,000 / 4,000,000 numbers",
        std::to_string(one.maxRssKb) + " KB / " + std::to_string(four.maxRssKb) + " KB",
        "< 8 MB, flat", YesNo(flat)});
}

}  // namespace dm::bench
