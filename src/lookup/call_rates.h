// The price of a call: the rates file (one row per call class: class,
// per_minute, increment_s, minimum_s, connect), a call's duration, and the
// cost connect + per_minute x billed minutes, where the duration is first
// raised to the minimum and then rounded up to a whole increment. Money is
// held as whole units of the rates file's precision (its most decimals), so
// that a sum of any number of calls is exact.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/reference_tables.h"

namespace dm {

struct ClassRate {
  bool present = false;    // the rates file has a row for the class
  int64_t perMinute = 0;   // money units a minute
  int64_t incrementS = 1;  // billed in steps of this many seconds (1 or more)
  int64_t minimumS = 0;    // a call is billed at least this long
  int64_t connect = 0;     // money units a call
};

struct RateTable {
  int decimals = 0;                  // the digits after the point of every amount
  std::array<ClassRate, 5> classes;  // indexed by CallClass; kNone is never present
  const ClassRate& of(CallClass c) const { return classes[static_cast<size_t>(c)]; }
};

// The longest duration read: 999:59:59.
inline constexpr int64_t kMaxDurationS = 999 * 3600 + 59 * 60 + 59;

// Reads a rates file's text: a header row naming the five columns (in any
// order), then one row per class (LOCAL, ZONE2, TOLL, LD). Amounts are
// decimals of at most 6 digits before and after the point; seconds whole
// numbers up to 86400, the increment at least 1. false with the reason and
// its line ("line 3: ...") for anything else, or a class given twice.
bool ParseRates(std::string_view text, RateTable& table, std::string& error);
// A duration as seconds ("75", outer spaces ignored) or H:MM:SS ("0:01:15").
// false for anything else or more than kMaxDurationS.
bool ParseDuration(std::string_view text, int64_t& seconds);
// The seconds a call of `seconds` is billed for at rate.
int64_t BilledSeconds(const ClassRate& rate, int64_t seconds);
// Its cost in money units: connect + per_minute x billed minutes, rounded to
// the nearest unit (a half up).
int64_t CostUnits(const ClassRate& rate, int64_t seconds);
// Units as a decimal with `decimals` digits after the point: 1234, 2 -> "12.34".
std::string MoneyText(int64_t units, int decimals);
// The class's name as the records write it: "LOCAL", "ZONE2", "TOLL", "LD";
// "" for kNone.
std::string CallClassName(CallClass callClass);

}  // namespace dm
