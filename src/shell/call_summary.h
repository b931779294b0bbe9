// The summary of a rated call log (--summary): per call class the calls,
// minutes and cost, the total, and the ten cities called most. The
// accumulator holds a few figures per class and one per city (a data set has
// at most 199), so it stays small however long the log is; the writer lays
// the figures out as an aligned text table or as records.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "data/reference_tables.h"
#include "shell/options.h"

namespace dm {

struct CallFigures {
  static constexpr int64_t kCarry = 1'000'000'000'000'000'000;
  int64_t calls = 0;
  int64_t seconds = 0;   // the durations read
  int64_t cost = 0;      // money units of the rates file, below kCarry
  int64_t costHigh = 0;  // the cost's whole kCarrys: one call costs up to about 4 of them
  void Add(int64_t s, int64_t units) {
    calls++;
    seconds += s;
    cost += units % kCarry;
    costHigh += units / kCarry + cost / kCarry;
    cost %= kCarry;
  }
};

// The rows of the class table in their order.
enum class SummaryRow { kLocal, kZone2, kToll, kLd, kNotAssigned, kError, kTotal };
inline constexpr int kSummaryRows = 7;

class CallSummary {
 public:
  // One record: its class (kNone when not assigned), whether it is an error
  // record, its city (CP437, "" for none), its duration in seconds (0 when
  // unknown) and its cost in money units (0 when none).
  void Add(CallClass callClass, bool error, const std::string& city, int64_t seconds, int64_t cost);
  const CallFigures& row(SummaryRow r) const { return rows_[static_cast<size_t>(r)]; }
  const std::map<std::string, CallFigures>& cities() const { return cities_; }
  // The classes of the cities, as their records gave them.
  CallClass classOf(const std::string& city) const;

 private:
  std::array<CallFigures, kSummaryRows> rows_{};
  std::map<std::string, CallFigures> cities_;
  std::map<std::string, CallClass> classes_;
};

// What the summary shows besides the calls.
struct SummaryLayout {
  bool minutes = false;  // durations were read (--duration)
  bool cost = false;     // calls were priced (--rates)
  int decimals = 0;      // of the cost
  bool colour = false;   // text: the classes in the map's colours
};

// The cities called most, at most `count`: by calls, then by name.
std::vector<std::pair<std::string, CallFigures>> TopCities(const CallSummary& summary,
                                                           size_t count);
// Seconds as minutes with one decimal, rounded to the nearest tenth: 90 -> "1.5".
std::string MinutesText(int64_t seconds);
// The summary in format: text is two aligned tables (the classes and the
// total, then the cities), UTF-8; a machine format one header and one record
// per row, the field `group` saying class, total or city.
std::string SummaryText(const CallSummary& summary, const SummaryLayout& layout,
                        OutputFormat format);

}  // namespace dm
