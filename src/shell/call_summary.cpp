// The figures are summed as integers (seconds, money units) and only turned
// into text at the end, so that every row is the exact sum of its records.
#include "shell/call_summary.h"

#include <algorithm>
#include <vector>

#include "lookup/call_rates.h"
#include "lookup/map_picture.h"
#include "shell/records.h"
#include "terminal/colour_lines.h"
#include "text/cp437.h"

namespace dm {
namespace {

// Limits the city table alone: calls to cities beyond it still count in the class rows and the
// total.
constexpr size_t kTopCities = 10;

// An error record goes to the error row whatever its class. kNone, like any class without a case
// here, counts as not assigned.
SummaryRow RowOf(CallClass callClass, bool error) {
  if (error) return SummaryRow::kError;
  switch (callClass) {
    case CallClass::kLocal:
      return SummaryRow::kLocal;
    case CallClass::kZone2:
      return SummaryRow::kZone2;
    case CallClass::kToll:
      return SummaryRow::kToll;
    case CallClass::kLongDistance:
      return SummaryRow::kLd;
    default:
      return SummaryRow::kNotAssigned;
  }
}

// Indexed by the enum's value, so the names must stand in the order of SummaryRow; the same holds
// for the inks in InkOf.
const char* RowName(SummaryRow row) {
  constexpr const char* kNames[] = {"LOCAL",        "ZONE2", "TOLL", "LD",
                                    "NOT ASSIGNED", "ERROR", "TOTAL"};
  return kNames[static_cast<size_t>(row)];
}

// The error and total rows have the default ink, which TextTable takes as a sign to write no
// colour codes.
MapInk InkOf(SummaryRow row) {
  constexpr MapInk kInks[] = {MapInk::kLocal, MapInk::kZone2,   MapInk::kToll,   MapInk::kLd,
                              MapInk::kDim,   MapInk::kDefault, MapInk::kDefault};
  return kInks[static_cast<size_t>(row)];
}

// One line of a table before layout: a name, its ink, the figures as text.
struct Line {
  // Used by the record formats; TextTable does not print it.
  std::string group;
  std::string name;  // CP437
  MapInk ink;
  std::vector<std::string> figures;
};

// The cost of figures as MoneyText writes it, the carried part before the rest.
std::string CostText(const CallFigures& f, int decimals) {
  if (f.costHigh == 0) return MoneyText(f.cost, decimals);
  std::string low = std::to_string(f.cost);
  // The low part must fill 18 digits, or zeros between the two parts would be lost. With costHigh
  // 12 and cost 96199999987903807, which has 17 digits, one zero is put in front and the joined
  // digits are 12096199999987903807; six decimals make that 12096199999987.903807.
  low.insert(0, std::to_string(CallFigures::kCarry).size() - 1 - low.size(), '0');
  std::string digits = std::to_string(f.costHigh) + low;
  if (decimals > 0) digits.insert(digits.size() - static_cast<size_t>(decimals), ".");
  return digits;
}

// Pushes the figures in the same order and under the same conditions as FigureNames; TextTable and
// the records match the two by index.
std::vector<std::string> Figures(const CallFigures& f, const SummaryLayout& layout) {
  std::vector<std::string> figures{std::to_string(f.calls)};
  if (layout.minutes) figures.push_back(MinutesText(f.seconds));
  if (layout.cost) figures.push_back(CostText(f, layout.decimals));
  return figures;
}

std::vector<std::string> FigureNames(const SummaryLayout& layout) {
  std::vector<std::string> names{"calls"};
  if (layout.minutes) names.push_back("minutes");
  if (layout.cost) names.push_back("cost");
  return names;
}

// Changes ASCII letters alone, which is enough for the names FigureNames gives.
std::string Upper(const std::string& text) {
  std::string upper = text;
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return upper;
}

// Aligned: the names left, the figures right, two spaces between columns.
std::string TextTable(const std::string& title, const std::vector<Line>& lines,
                      const SummaryLayout& layout) {
  const std::vector<std::string> heads = FigureNames(layout);
  // Widths are counted on CP437 text, where one byte is one character. After conversion to UTF-8 a
  // name may have more bytes than columns.
  size_t nameWidth = title.size();
  std::vector<size_t> widths;
  // Starting from the heads gives widths one entry per figure, which the loop below relies on, and
  // keeps a column at least as wide as its head.
  for (const std::string& h : heads) widths.push_back(h.size());
  for (const Line& line : lines) {
    nameWidth = std::max(nameWidth, line.name.size());
    for (size_t i = 0; i < line.figures.size(); i++)
      widths[i] = std::max(widths[i], line.figures[i].size());
  }
  const auto row = [&](const std::string& name, MapInk ink,
                       const std::vector<std::string>& figures) {
    std::string padded = name;
    // Padded before the conversion to UTF-8, for the same reason.
    padded.resize(nameWidth, ' ');
    std::string text;
    if (layout.colour && ink != MapInk::kDefault) {
      MapRow cells;
      for (char c : name) cells.push_back({static_cast<uint8_t>(c), ink, MapInk::kDefault});
      // Just the name is encoded in colour; the padding follows as plain spaces and is computed
      // from the CP437 length, so the escape codes do not shift the figures.
      text = EncodeColourLine(ColourCellsOf(cells, 0)) + std::string(nameWidth - name.size(), ' ');
    } else {
      text = Cp437ToUtf8(padded);
    }
    for (size_t i = 0; i < figures.size(); i++) {
      // Right-aligns the figure: "3" under "CALLS" gets 2 + 5 - 1 = 6 spaces in front.
      text += std::string(2 + widths[i] - figures[i].size(), ' ') + figures[i];
    }
    return text + "\n";
  };
  std::vector<std::string> upperHeads;
  for (const std::string& h : heads) upperHeads.push_back(Upper(h));
  std::string text = row(title, MapInk::kDefault, upperHeads);
  for (const Line& line : lines) text += row(line.name, line.ink, line.figures);
  return text;
}

// For cities, which come from records without an error, so the error argument is false.
MapInk InkOfClass(CallClass callClass) { return InkOf(RowOf(callClass, false)); }

}  // namespace

void CallSummary::Add(CallClass callClass, bool error, const std::string& city, int64_t seconds,
                      int64_t cost) {
  // A record is added twice, to its own row and to the total, so the total must not be summed
  // again from the rows.
  rows_[static_cast<size_t>(RowOf(callClass, error))].Add(seconds, cost);
  rows_[static_cast<size_t>(SummaryRow::kTotal)].Add(seconds, cost);
  // Error records and those without a city stay out of the city table, so its calls may add up to
  // less than the total.
  if (!error && !city.empty()) {
    cities_[city].Add(seconds, cost);
    // If records of one city differ in class, the last one decides its colour.
    classes_[city] = callClass;
  }
}

CallClass CallSummary::classOf(const std::string& city) const {
  const auto found = classes_.find(city);
  return found == classes_.end() ? CallClass::kNone : found->second;
}

std::vector<std::pair<std::string, CallFigures>> TopCities(const CallSummary& summary,
                                                           size_t count) {
  std::vector<std::pair<std::string, CallFigures>> top(summary.cities().begin(),
                                                       summary.cities().end());
  // The map is ordered by name, so a stable sort by calls keeps ties by name.
  std::stable_sort(top.begin(), top.end(),
                   [](const auto& a, const auto& b) { return a.second.calls > b.second.calls; });
  // Cut after the sort, so that the cities dropped are those with the fewest calls.
  if (top.size() > count) top.resize(count);
  return top;
}

std::string MinutesText(int64_t seconds) {
  // A tenth of a minute is 6 seconds, and adding 3 rounds halves up: 90 gives 93 / 6 = 15, so
  // "1.5", while 2 gives 5 / 6 = 0. Seconds must not be negative.
  const int64_t tenths = (seconds + 3) / 6;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string SummaryText(const CallSummary& summary, const SummaryLayout& layout,
                        OutputFormat format) {
  std::vector<Line> classes, cities;
  // Rows without calls are kept, so the class table has the same seven rows for any log.
  for (int r = 0; r < kSummaryRows; r++) {
    const auto row = static_cast<SummaryRow>(r);
    classes.push_back({row == SummaryRow::kTotal ? "total" : "class", RowName(row), InkOf(row),
                       Figures(summary.row(row), layout)});
  }
  for (const auto& [city, figures] : TopCities(summary, kTopCities)) {
    cities.push_back({"city", city, InkOfClass(summary.classOf(city)), Figures(figures, layout)});
  }
  if (format == OutputFormat::kText) {
    return TextTable("CLASS", classes, layout) + "\n" + TextTable("CITY", cities, layout);
  }
  const std::vector<std::string> names = FigureNames(layout);
  const auto record = [&](const Line& line) {
    // The true on a figure marks it as a value that JSON writes without quotes.
    Record fields{{"group", line.group}, {"name", line.name}};
    for (size_t i = 0; i < names.size(); i++)
      fields.push_back({names[i].c_str(), line.figures[i], true});
    return fields;
  };
  // Lends HeaderLine the field names. Its figures are empty strings, but there must be one per
  // name, as record reads line.figures[i] for each.
  Line blank{"", "", MapInk::kDefault, std::vector<std::string>(names.size())};
  std::string text = HeaderLine(format, record(blank));
  for (const Line& line : classes) text += RecordLine(format, record(line));
  for (const Line& line : cities) text += RecordLine(format, record(line));
  return text;
}

}  // namespace dm
