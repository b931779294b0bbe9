// Amounts are read as integers of their own decimals and scaled to the
// file's precision once every row is read. The bounds on amounts (below
// 10^6 with 6 decimals: under 10^12 units) and durations (under 3.7 x 10^6 s
// billed) keep per_minute x seconds under 2^63.
#include "lookup/call_rates.h"

#include <vector>

#include "text/csv_reader.h"

namespace dm {
namespace {

// Limits the digits before the point as well as those after it, so the largest amount is
// 999999.999999.
constexpr int kMaxDecimals = 6;
// One day, the upper limit for both the increment and the minimum.
constexpr int64_t kMaxSeconds = 86400;

// Returns a view into the caller's text, which must outlive it.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits only, at most maxDigits of them.
bool ParseWhole(std::string_view text, size_t maxDigits, int64_t& value) {
  // The digit limit also rules out overflow. Leading zeros count towards it, and a sign or an
  // inner space is refused.
  if (text.empty() || text.size() > maxDigits) return false;
  value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

// An amount as digits and decimals: "0.25" -> 25, 2.
struct Amount {
  int64_t digits = 0;
  int decimals = 0;
};

// "12.5" gives w = 12, f = 5 and scale 10, so digits is 125 with one decimal. ".5" and "5." are
// accepted, while an empty text and "." alone are not.
bool ParseAmount(std::string_view text, Amount& amount) {
  const size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == text.npos ? std::string_view() : text.substr(point + 1);
  if (whole.empty() && fraction.empty()) return false;
  int64_t w = 0, f = 0;
  if (!whole.empty() && !ParseWhole(whole, kMaxDecimals, w)) return false;
  if (point != text.npos && !fraction.empty() && !ParseWhole(fraction, kMaxDecimals, f))
    return false;
  if (point != text.npos && fraction.empty() && whole.empty()) return false;
  // Trailing zeros count: "0.250" has three decimals and can raise the precision of the whole
  // table.
  amount.decimals = static_cast<int>(fraction.size());
  int64_t scale = 1;
  for (int i = 0; i < amount.decimals; i++) scale *= 10;
  amount.digits = w * scale + f;
  return true;
}

// Only scales up, so decimals must be at least the amount's own; ParseRates passes the table's
// maximum. 25 with 2 decimals becomes 2500 at 4.
int64_t Scaled(const Amount& amount, int decimals) {
  int64_t value = amount.digits;
  for (int i = amount.decimals; i < decimals; i++) value *= 10;
  return value;
}

bool ClassOfName(std::string_view name, CallClass& callClass) {
  // kNone is not among the candidates, so an unassigned class cannot be given a rate.
  for (CallClass c :
       {CallClass::kLocal, CallClass::kZone2, CallClass::kToll, CallClass::kLongDistance}) {
    const std::string known = CallClassName(c);
    if (name.size() != known.size()) continue;
    bool same = true;
    for (size_t i = 0; i < name.size(); i++) {
      const char upper =
          name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 32) : name[i];
      same = same && upper == known[i];
    }
    if (same) {
      callClass = c;
      return true;
    }
  }
  return false;
}

// The order matters: field(k) in ParseRates uses these positions, 0 for the class up to 4 for
// connect.
constexpr const char* kColumns[] = {"class", "per_minute", "increment_s", "minimum_s", "connect"};

}  // namespace

bool ParseRates(std::string_view text, RateTable& table, std::string& error) {
  // Starts from an empty table. After a failure it may hold classes marked present without their
  // amounts, so it is usable only when true is returned.
  table = RateTable{};
  size_t offset = 0;
  CsvReader reader([&](char* into, size_t room) -> long {
    const size_t n = std::min(room, text.size() - offset);
    text.copy(into, n, offset);
    offset += n;
    return static_cast<long>(n);
  });
  CsvRow row;
  // Refers to row itself, so the message names the line read most recently.
  const auto fail = [&](const std::string& reason) {
    error = "line " + std::to_string(row.line) + ": " + reason;
    return false;
  };
  if (!reader.Next(row)) {
    error = "no header row (" + std::string("class,per_minute,increment_s,minimum_s,connect") + ")";
    return false;
  }
  int column[5];  // where each of kColumns stands
  for (int k = 0; k < 5; k++) {
    column[k] = -1;
    // Columns are found by name, so they may stand in any order among others; of two with the same
    // name the later one is used.
    for (size_t i = 0; i < row.fields.size(); i++) {
      if (Trimmed(row.fields[i]) == kColumns[k]) column[k] = static_cast<int>(i);
    }
    if (column[k] < 0) return fail(std::string("no column '") + kColumns[k] + "'");
  }
  struct Read {
    CallClass callClass;
    Amount perMinute, connect;
    int64_t increment, minimum;
  };
  // Rows wait here because a later one may still raise the number of decimals.
  std::vector<Read> rows;
  while (reader.Next(row)) {
    if (row.fault != CsvFault::kNone) return fail(CsvFaultText(row.fault));
    const auto field = [&](int k) {
      const size_t i = static_cast<size_t>(column[k]);
      // A row that is too short gives an empty field, which the checks below refuse with that
      // column's message.
      return i < row.fields.size() ? Trimmed(row.fields[i]) : std::string_view();
    };
    Read r{};
    if (!ClassOfName(field(0), r.callClass)) {
      // A control character written as '?': the message goes to a terminal.
      std::string name(field(0));
      for (char& c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
      }
      return fail("unknown class '" + name + "' (LOCAL, ZONE2, TOLL or LD)");
    }
    if (table.of(r.callClass).present)
      return fail("class " + CallClassName(r.callClass) + " given twice");
    // Marked at once, so that a second row for the class is caught by the check above.
    table.classes[static_cast<size_t>(r.callClass)].present = true;
    if (!ParseAmount(field(1), r.perMinute)) return fail("per_minute is not an amount");
    if (!ParseAmount(field(4), r.connect)) return fail("connect is not an amount");
    // An increment of 0 is refused because billing divides by it; a minimum of 0 is allowed.
    if (!ParseWhole(field(2), 5, r.increment) || r.increment < 1 || r.increment > kMaxSeconds) {
      return fail("increment_s is not a whole number of seconds from 1 to 86400");
    }
    if (!ParseWhole(field(3), 5, r.minimum) || r.minimum > kMaxSeconds) {
      return fail("minimum_s is not a whole number of seconds up to 86400");
    }
    // With 0.25 per minute and 0.1 to connect the table gets 2 decimals, and the amounts become 25
    // and 10 units.
    table.decimals = std::max({table.decimals, r.perMinute.decimals, r.connect.decimals});
    rows.push_back(r);
  }
  for (const Read& r : rows) {
    ClassRate& rate = table.classes[static_cast<size_t>(r.callClass)];
    rate.perMinute = Scaled(r.perMinute, table.decimals);
    rate.connect = Scaled(r.connect, table.decimals);
    rate.incrementS = r.increment;
    rate.minimumS = r.minimum;
  }
  return true;
}

bool ParseDuration(std::string_view text, int64_t& seconds) {
  text = Trimmed(text);
  const size_t colon = text.find(':');
  if (colon == text.npos) {
    return ParseWhole(text, 7, seconds) && seconds <= kMaxDurationS;
  }
  // H:MM:SS, the minutes and seconds two digits each.
  int64_t h = 0, m = 0, s = 0;
  // The length is tested first, so that the second colon is looked up inside the text.
  if (text.size() < colon + 6 || text[colon + 3] != ':' || text.size() != colon + 6) return false;
  if (!ParseWhole(text.substr(0, colon), 3, h) || !ParseWhole(text.substr(colon + 1, 2), 2, m) ||
      !ParseWhole(text.substr(colon + 4, 2), 2, s) || m > 59 || s > 59) {
    return false;
  }
  // "1:02:03" gives 3600 + 120 + 3 = 3723. Three digits of hours allow at most 999:59:59, which is
  // 3599999 seconds.
  seconds = h * 3600 + m * 60 + s;
  return true;
}

// Raises the call to the minimum, then rounds up to whole increments: 61 seconds with a minimum of
// 30 and steps of 6 are billed as 11 steps, 66 seconds.
int64_t BilledSeconds(const ClassRate& rate, int64_t seconds) {
  const int64_t atLeast = std::max(seconds, rate.minimumS);
  // Keeps the division valid for a rate whose increment was not set.
  const int64_t step = std::max<int64_t>(rate.incrementS, 1);
  return (atLeast + step - 1) / step * step;
}

int64_t CostUnits(const ClassRate& rate, int64_t seconds) {
  // Multiplied before dividing, so the cost is rounded once. 66 billed seconds at 25 units are
  // 1650, and (1650 + 30) / 60 rounds 27.5 up to 28; the connect charge is added unrounded.
  const int64_t talk = rate.perMinute * BilledSeconds(rate, seconds);
  return rate.connect + (talk + 30) / 60;
}

std::string MoneyText(int64_t units, int decimals) {
  std::string digits = std::to_string(units < 0 ? -units : units);
  if (decimals > 0) {
    if (digits.size() <= static_cast<size_t>(decimals)) {
      // Pads to one digit before the point: 5 units with 2 decimals become "005" and then "0.05".
      digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), '0');
    }
    digits.insert(digits.size() - static_cast<size_t>(decimals), ".");
  }
  return units < 0 ? "-" + digits : digits;
}

std::string CallClassName(CallClass callClass) {
  const std::string suffix = CallClassText(callClass);
  // Cuts the leading space and the brackets off " (LOCAL)": 8 characters, 5 of them kept from
  // offset 2. A class with no text gives an empty name.
  return suffix.size() > 3 ? suffix.substr(2, suffix.size() - 3) : "";
}

}  // namespace dm
