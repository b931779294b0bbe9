// Fuzz target for the call-log readers: the CSV row reader over arbitrary
// bytes given in chunks of any size, against a plain model of RFC 4180 rows
// (fields, line numbers, faults), and the rates file and duration readers
// over the same bytes, with the cost of every duration at every rate read
// (the sanitizers catch an overflow). The first byte picks the chunk size;
// the rest is the input, shorter than the longest row the reader keeps.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "lookup/call_rates.h"
#include "text/csv_reader.h"
#include "text/line_reader.h"

namespace {

using dm::fuzz::Check;

struct ModelRow {
  std::vector<std::string> fields;
  std::string text;
  int64_t line;
  dm::CsvFault fault;
};

// The rows as the reader's rules have them, read in one go.
std::vector<ModelRow> Model(std::string_view in) {
  std::vector<ModelRow> rows;
  size_t pos = 0;
  const size_t n = in.size();
  if (in.substr(0, 3) == "\xEF\xBB\xBF") pos = 3;
  int64_t line = 1;
  while (pos < n) {
    if (in[pos] == '\n') {
      pos++;
      line++;
      continue;
    }
    if (in[pos] == '\r' && pos + 1 < n && in[pos + 1] == '\n') {
      pos += 2;
      line++;
      continue;
    }
    if (in[pos] == '\r' && pos + 1 == n) break;
    ModelRow row{{}, "", line, dm::CsvFault::kNone};
    const size_t start = pos;
    bool open = false;
    for (;;) {
      std::string value;
      if (pos < n && in[pos] == '"') {
        pos++;
        for (;;) {
          const size_t quote = in.find('"', pos);
          if (quote == std::string_view::npos) {
            value += in.substr(pos);
            pos = n;
            open = true;
            break;
          }
          value += in.substr(pos, quote - pos);
          if (quote + 1 < n && in[quote + 1] == '"') {
            value += '"';
            pos = quote + 2;
            continue;
          }
          pos = quote + 1;
          break;
        }
        while (pos < n && in[pos] != ',' && in[pos] != '\n') {
          if (!(in[pos] == '\r' && (pos + 1 == n || in[pos + 1] == '\n'))) value += in[pos];
          pos++;
        }
      } else {
        const size_t from = pos;
        while (pos < n && in[pos] != ',' && in[pos] != '\n') pos++;
        size_t stop = pos;
        if ((pos == n || in[pos] == '\n') && stop > from && in[stop - 1] == '\r') stop--;
        value = std::string(in.substr(from, stop - from));
      }
      row.fields.push_back(value);
      if (pos < n && in[pos] == ',') {
        pos++;
        continue;
      }
      break;
    }
    size_t textEnd = pos;
    if (textEnd > start && in[textEnd - 1] == '\r') textEnd--;
    row.text = std::string(in.substr(start, textEnd - start));
    for (size_t i = start; i < pos; i++) line += in[i] == '\n';
    if (pos < n) pos++;  // the LF
    line++;
    if (open) {
      row.fault = dm::CsvFault::kUnterminated;
    } else if (row.text.find('\0') != std::string::npos) {
      row.fault = dm::CsvFault::kNul;
    } else if (!dm::IsUtf8(row.text)) {
      row.fault = dm::CsvFault::kNotUtf8;
    }
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > dm::kCsvMaxRow - 2) return 0;
  const size_t chunk = data[0] == 0 ? size : data[0] % 64 + 1;
  const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);

  size_t offset = 0;
  dm::CsvReader reader([&](char* into, size_t room) -> long {
    const size_t k = std::min({room, chunk, input.size() - offset});
    std::memcpy(into, input.data() + offset, k);
    offset += k;
    return static_cast<long>(k);
  });
  const std::vector<ModelRow> model = Model(input);
  size_t r = 0;
  dm::CsvRow row;
  while (reader.Next(row)) {
    Check(r < model.size());
    const ModelRow& m = model[r++];
    Check(row.fault == m.fault);
    Check(row.line == m.line);
    Check(std::string(row.text) == m.text);
    Check(row.fields.size() == m.fields.size());
    for (size_t i = 0; i < row.fields.size(); i++) Check(std::string(row.fields[i]) == m.fields[i]);
    if (row.plain) {
      std::string joined;
      for (size_t i = 0; i < row.fields.size(); i++) {
        joined += (i ? "," : "") + std::string(row.fields[i]);
      }
      Check(joined == row.text);
    }
  }
  Check(r == model.size());
  Check(reader.bytesRead() == input.size());

  // The rates file and the durations: any bytes, no overflow.
  dm::RateTable table;
  std::string error;
  const bool rated = dm::ParseRates(input, table, error);
  Check(rated || !error.empty());
  for (const ModelRow& m : model) {
    for (const std::string& field : m.fields) {
      int64_t seconds = 0;
      if (!dm::ParseDuration(field, seconds)) continue;
      Check(seconds >= 0 && seconds <= dm::kMaxDurationS);
      if (!rated) continue;
      for (const dm::ClassRate& rate : table.classes) {
        const int64_t cost = dm::CostUnits(rate, seconds);
        Check(cost >= 0);
        Check(!dm::MoneyText(cost, table.decimals).empty());
      }
    }
  }
  return 0;
}
