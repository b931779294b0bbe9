// A row costs one scan by the CSV reader, one read of the dialed number and
// one look-up of its area code and prefix: the answer of each is asked once
// and kept as the text its fields take in the output format, so that most
// rows are written as the row's own bytes and a kept suffix.
#include "shell/column_run.h"

#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdio>
#include <memory>

#include "lookup/dialed_number.h"
#include "shell/call_summary.h"
#include "shell/records.h"
#include "terminal/plain_console.h"
#include "text/line_reader.h"

namespace dm {
namespace {

constexpr size_t kFlushSize = 1 << 16;
constexpr int64_t kProgressRows = 4096;

// Output to fd that remembers its first failure; a closed pipe is quiet.
class Output {
 public:
  explicit Output(int fd) : fd_(fd) {
    // A closed pipe must show up as EPIPE from write, not kill the run.
    std::signal(SIGPIPE, SIG_IGN);
    buffer_.reserve(2 * kFlushSize);
  }
  std::string& buffer() { return buffer_; }
  void MaybeFlush() {
    if (buffer_.size() >= kFlushSize) Flush();
  }
  void Flush() {
    if (!failed() && !buffer_.empty()) {
      const WriteOutcome outcome = WriteFully(fd_, buffer_);
      closed_ = outcome == WriteOutcome::kClosed;
      broken_ = outcome == WriteOutcome::kFailed;
    }
    buffer_.clear();
  }
  bool failed() const { return closed_ || broken_; }
  bool broken() const { return broken_; }

 private:
  int fd_;
  std::string buffer_;
  bool closed_ = false;
  bool broken_ = false;
};

// The answer of a row as the records and the summary take it.
struct RowAnswer {
  Answer answer;
  std::string suffix;  // the answer's fields in the output format, without cost
  std::string city;    // CP437, "" when none
  CallClass callClass = CallClass::kNone;
  bool assigned = false;
  bool error = false;
  bool trouble = false;  // a data file could not be read
};

// A record's answer fields, in the order the records give them.
Record AnswerFields(const Answer& a, const std::string& error) {
  return {{"city", a.city},
          {"class", CallClassName(a.callClass)},
          {"assigned", a.assigned ? "true" : "false", true},
          {"area_code", a.areaCode},
          {"prefix", a.prefix == 0 ? "" : std::to_string(a.prefix)},
          {"error", error}};
}

// The fields of RecordLine's line as they follow the input's: past a
// separator, without the line end (and JSON's braces).
std::string Suffix(OutputFormat format, const Record& record) {
  std::string line = RecordLine(format, record);
  switch (format) {
    case OutputFormat::kJson:
      return "," + line.substr(1, line.size() - 3);
    case OutputFormat::kTsv:
      return "\t" + line.substr(0, line.size() - 1);
    default:
      return "," + line.substr(0, line.size() - 2);
  }
}

RowAnswer Rendered(OutputFormat format, const Answer& a) {
  const size_t start = a.error.find_first_not_of(' ');
  const std::string error = start == std::string::npos ? "" : a.error.substr(start);
  RowAnswer r;
  r.answer = a;
  r.suffix = Suffix(format, AnswerFields(a, error));
  r.city = a.city;
  r.callClass = a.assigned ? a.callClass : CallClass::kNone;
  r.assigned = a.assigned;
  r.error = a.kind == AnswerKind::kError;
  r.trouble = a.dataFailure;
  return r;
}

RowAnswer ErrorOnly(OutputFormat format, const std::string& error) {
  Answer a;
  a.error = error;
  return Rendered(format, a);
}

void AppendJsonString(std::string& out, std::string_view utf8) {
  out += '"';
  size_t done = 0;
  for (size_t i = 0; i < utf8.size(); i++) {
    const char c = utf8[i];
    if (c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20) continue;
    out.append(utf8.substr(done, i - done));  // the run that needs no escape, at once
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
      out += escaped;
    }
    done = i + 1;
  }
  out.append(utf8.substr(done));
  out += '"';
}

// A TSV value holds no tab and no line break: each becomes a space.
void AppendTsvValue(std::string& out, std::string_view value) {
  for (char c : value) out += (c == '\t' || c == '\n' || c == '\r') ? ' ' : c;
}

// What a row needs of a kept answer, small so that the entries of every
// prefix stay in the nearest caches: its suffix's place in one pool of text,
// its flags, and where the whole answer is.
struct Kept {
  uint32_t at = 0;  // of the suffix in the pool
  uint16_t size = 0;
  int16_t whole = -1;  // in the answers; -1: not asked yet
  bool assigned = false, error = false, trouble = false;
};

// The answers asked so far, by area code and prefix.
class AnswerCache {
 public:
  AnswerCache(OutputFormat format, const NumberAnswer& answer) : format_(format), answer_(answer) {
    slot_.fill(-1);
  }
  // word is "AAA-PPP-LLLL".
  const Kept& Of(const std::string& word) {
    const int area = (word[0] - '0') * 100 + (word[1] - '0') * 10 + (word[2] - '0');
    const int prefix = (word[4] - '0') * 100 + (word[5] - '0') * 10 + (word[6] - '0');
    if (slot_[area] < 0) {
      slot_[area] = static_cast<int16_t>(index_.size());
      index_.emplace_back();
    }
    Kept& kept = index_[static_cast<size_t>(slot_[area])][prefix];
    if (kept.whole < 0) {
      answers_.push_back(std::make_unique<RowAnswer>(Rendered(format_, answer_(word))));
      const RowAnswer& a = *answers_.back();
      kept.whole = static_cast<int16_t>(answers_.size() - 1);
      kept.at = static_cast<uint32_t>(pool_.size());
      kept.size = static_cast<uint16_t>(a.suffix.size());
      kept.assigned = a.assigned;
      kept.error = a.error;
      kept.trouble = a.trouble;
      pool_ += a.suffix;
    }
    return kept;
  }
  // The kept answer of a number of ten digits, when its area code and
  // prefix have been asked before (else the number goes the whole way).
  const Kept* Find(std::string_view tenDigits) const {
    const int area = (tenDigits[0] - '0') * 100 + (tenDigits[1] - '0') * 10 + (tenDigits[2] - '0');
    if (slot_[area] < 0) return nullptr;
    const int prefix =
        (tenDigits[3] - '0') * 100 + (tenDigits[4] - '0') * 10 + (tenDigits[5] - '0');
    const Kept& kept = index_[static_cast<size_t>(slot_[area])][prefix];
    return kept.whole < 0 ? nullptr : &kept;
  }
  std::string_view Suffix(const Kept& kept) const {
    return std::string_view(pool_).substr(kept.at, kept.size);
  }
  const RowAnswer& Whole(const Kept& kept) const {
    return *answers_[static_cast<size_t>(kept.whole)];
  }

 private:
  OutputFormat format_;
  const NumberAnswer& answer_;
  std::array<int16_t, 1000> slot_;             // by area code: its row of index_
  std::vector<std::array<Kept, 1000>> index_;  // by prefix
  std::vector<std::unique_ptr<RowAnswer>> answers_;
  std::string pool_;
};

bool TenDigits(std::string_view text) {
  if (text.size() != 10) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The names the JSON records give the input's columns: the header's, or
// column_N for an empty one, one already taken, one of the answer's or one
// that is not UTF-8 (which JSON text cannot hold).
std::vector<std::string> JsonKeys(const std::vector<std::string>& header) {
  std::vector<std::string> keys;
  const auto taken = [&](const std::string& name) {
    for (const char* answer :
         {"city", "class", "assigned", "area_code", "prefix", "error", "cost"}) {
      if (name == answer) return true;
    }
    for (const std::string& k : keys) {
      if (k == name) return true;
    }
    return false;
  };
  for (size_t i = 0; i < header.size(); i++) {
    const std::string& name = header[i];
    keys.push_back(name.empty() || !IsUtf8(name) || taken(name) ? "column_" + std::to_string(i + 1)
                                                                : name);
  }
  return keys;
}

// The header's names for a message; a control character is written as '?',
// so that a log's bytes cannot drive the terminal the message goes to.
std::string JoinedNames(const std::vector<std::string>& header) {
  std::string names;
  for (const std::string& h : header) names += (names.empty() ? "" : ", ") + h;
  for (char& c : names) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return names;
}

}  // namespace

Answer AnswerOfNumber(const std::string& word) {
  Answer found;
  AnswerSink sink;
  sink.answer = [&](const Answer& a) { found = a; };
  AnswerQuery(word, sink);
  return found;
}

int FindColumn(const std::vector<std::string>& header, const std::string& column) {
  for (size_t i = 0; i < header.size(); i++) {
    if (header[i] == column) return static_cast<int>(i);
  }
  const auto lower = [](std::string text) {
    for (char& c : text) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return text;
  };
  for (size_t i = 0; i < header.size(); i++) {
    if (lower(header[i]) == lower(column)) return static_cast<int>(i);
  }
  if (!column.empty() && column.size() <= 6 &&
      column.find_first_not_of("0123456789") == column.npos) {
    const int n = std::stoi(column);
    if (n >= 1 && static_cast<size_t>(n) <= header.size()) return n - 1;
  }
  return -1;
}

ExitStatus RunColumns(std::vector<CsvInput>& inputs, const ColumnSetup& setup,
                      const NumberAnswer& answer, int fd,
                      const std::function<void(const std::string&)>& usage,
                      const std::function<void(const std::string&)>& note,
                      const ColumnProgress& progress) {
  const OutputFormat format =
      setup.format == OutputFormat::kText ? OutputFormat::kCsv : setup.format;
  Output out(fd);
  AnswerCache cache(format, answer);
  CallSummary summary;
  ExitStatus status = ExitStatus::kOk;
  const auto worse = [&](ExitStatus s) { status = s > status ? s : status; };
  std::array<bool, 5> toldMissing{};
  bool headerWritten = false;
  int64_t rows = 0;
  const int decimals = setup.rates ? setup.rates->decimals : 0;

  for (size_t n = 0; n < inputs.size() && !out.failed(); n++) {
    CsvInput& input = inputs[n];
    // Whatever is written goes out before a read that may wait.
    CsvReader reader([&](char* into, size_t room) -> long {
      if (!setup.summary) out.Flush();
      return input.source(into, room);
    });
    CsvRow row;
    if (!reader.Next(row)) continue;  // an empty input: no header, no rows
    // A header cut at the row limit, or one whose quote runs to the end of
    // the input, has no names to look the column up in: its fault is told.
    if (row.fault == CsvFault::kTooLong || row.fault == CsvFault::kUnterminated) {
      usage(input.name + ": line " + std::to_string(row.line) +
            " (the header): " + CsvFaultText(row.fault));
      out.Flush();
      return ExitStatus::kTrouble;
    }
    std::vector<std::string> header(row.fields.begin(), row.fields.end());
    const int numberColumn = FindColumn(header, setup.column);
    if (numberColumn < 0) {
      usage("no column '" + setup.column + "' in " + input.name +
            " (its columns: " + JoinedNames(header) + ")");
      return ExitStatus::kTrouble;
    }
    int durationColumn = -1;
    if (setup.duration) {
      durationColumn = FindColumn(header, *setup.duration);
      if (durationColumn < 0) {
        usage("no column '" + *setup.duration + "' in " + input.name +
              " (its columns: " + JoinedNames(header) + ")");
        return ExitStatus::kTrouble;
      }
    }
    const size_t width = header.size();
    // Each column's key as JSON writes it, with its colon.
    std::vector<std::string> keyTexts;
    for (const std::string& key : JsonKeys(header)) {
      keyTexts.emplace_back();
      AppendJsonString(keyTexts.back(), key);
      keyTexts.back() += ':';
    }
    if (!headerWritten && !setup.summary && setup.header && format != OutputFormat::kJson) {
      std::string& b = out.buffer();
      if (format == OutputFormat::kCsv) {
        b.append(row.text);
      } else {
        for (size_t i = 0; i < width; i++) {
          if (i > 0) b += '\t';
          AppendTsvValue(b, header[i]);
        }
      }
      const char* separator = format == OutputFormat::kCsv ? "," : "\t";
      for (const char* name : {"city", "class", "assigned", "area_code", "prefix", "error"}) {
        b += separator;
        b += name;
      }
      if (setup.rates) b += std::string(separator) + "cost";
      b += format == OutputFormat::kCsv ? "\r\n" : "\n";
    }
    headerWritten = true;

    RowAnswer own;  // the answer of a row that has no kept one
    while (!out.failed() && reader.Next(row)) {
      // The answer of the row: kept (most rows) or its own. A row with a
      // fault keeps none of its fields: they may hold bytes no output can
      // carry.
      const Kept* kept = nullptr;
      if (row.fault != CsvFault::kNone) row.fields.clear();
      const bool whole = row.fault == CsvFault::kNone && row.fields.size() == width;
      if (row.fault != CsvFault::kNone) {
        own =
            ErrorOnly(format, "line " + std::to_string(row.line) + ": " + CsvFaultText(row.fault));
      } else if (!whole) {
        own = ErrorOnly(format, "line " + std::to_string(row.line) + ": " +
                                    std::to_string(row.fields.size()) +
                                    (row.fields.size() == 1 ? " field" : " fields") +
                                    ", the header has " + std::to_string(width));
      } else {
        // Ten digits of an area code and prefix seen before are the same
        // number again, as the dialed-number reader read it the first time.
        const std::string_view number = row.fields[static_cast<size_t>(numberColumn)];
        if (TenDigits(number)) kept = cache.Find(number);
        if (kept == nullptr) {
          const DialedNumber dialed = ReadDialedNumber(number, setup.homeAreaCode);
          if (dialed.read()) {
            kept = &cache.Of(dialed.word);
          } else {
            own = ErrorOnly(format, dialed.error);
          }
        }
      }
      // Its duration: one that cannot be read is the record's error, its
      // answer kept.
      int64_t seconds = 0;
      bool timed = false;
      if (durationColumn >= 0 && whole) {
        timed = ParseDuration(row.fields[static_cast<size_t>(durationColumn)], seconds);
        if (!timed) {
          seconds = 0;
          if (kept != nullptr && !kept->error) {
            Answer answered = cache.Whole(*kept).answer;
            answered.error = "duration is not seconds or H:MM:SS";
            own = Rendered(format, answered);
            own.error = true;
            kept = nullptr;
          }
        }
      }
      const bool assigned = kept ? kept->assigned : own.assigned;
      const bool error = kept ? kept->error : own.error;
      const bool trouble = kept ? kept->trouble : own.trouble;
      const auto wholeAnswer = [&]() -> const RowAnswer& {
        return kept ? cache.Whole(*kept) : own;
      };
      std::string costText;
      int64_t cost = 0;
      if (setup.rates && timed && assigned && !error) {
        const CallClass callClass = wholeAnswer().callClass;
        const ClassRate& rate = setup.rates->of(callClass);
        if (!rate.present && !toldMissing[static_cast<size_t>(callClass)]) {
          toldMissing[static_cast<size_t>(callClass)] = true;
          note(setup.ratesName + " has no rate for class " + CallClassName(callClass) +
               ": its calls cost nothing");
        }
        cost = CostUnits(rate, seconds);
        costText = MoneyText(cost, decimals);
      }
      rows++;
      worse(trouble ? ExitStatus::kTrouble
                    : (assigned && !error ? ExitStatus::kOk : ExitStatus::kNotFound));
      if (progress && rows % kProgressRows == 0) progress(n, reader.bytesRead(), rows);

      if (setup.summary) {
        const RowAnswer& a = wholeAnswer();
        summary.Add(error ? CallClass::kNone : a.callClass, error, a.city, seconds, cost);
        continue;
      }
      // The record: the input's fields, then the answer's.
      std::string& b = out.buffer();
      switch (format) {
        case OutputFormat::kJson:
          b += '{';
          for (size_t i = 0; i < std::max(width, row.fields.size()); i++) {
            if (i > 0) b += ',';
            if (i < keyTexts.size()) {
              b += keyTexts[i];
            } else {
              AppendJsonString(b, "column_" + std::to_string(i + 1));
              b += ':';
            }
            AppendJsonString(b, i < row.fields.size() ? row.fields[i] : std::string_view());
          }
          break;
        case OutputFormat::kTsv:
          for (size_t i = 0; i < std::max(width, row.fields.size()); i++) {
            if (i > 0) b += '\t';
            if (i >= row.fields.size()) continue;
            // A plain row holds no control character: its fields go as they are.
            if (row.plain) {
              b.append(row.fields[i]);
            } else {
              AppendTsvValue(b, row.fields[i]);
            }
          }
          break;
        default:
          if (row.fault == CsvFault::kNone) b.append(row.text);
          // A short row (or one with a fault, which keeps nothing) is
          // filled up to the header's width, so that the answer's fields
          // stand under their names.
          for (size_t i = std::max<size_t>(row.fields.size(), 1); i < width; i++) b += ',';
          break;
      }
      if (kept) {
        b += cache.Suffix(*kept);
      } else {
        b += own.suffix;
      }
      if (setup.rates) {
        if (format == OutputFormat::kJson) {
          b += ",\"cost\":";
          b += costText.empty() ? "null" : costText;
        } else {
          b += format == OutputFormat::kCsv ? ',' : '\t';
          b += costText;
        }
      }
      b += format == OutputFormat::kJson ? "}\n" : (format == OutputFormat::kCsv ? "\r\n" : "\n");
      out.MaybeFlush();
    }
    if (progress) progress(n, reader.bytesRead(), rows);
  }
  if (setup.summary && !out.failed()) {
    SummaryLayout layout;
    layout.minutes = setup.duration.has_value();
    layout.cost = setup.rates.has_value();
    layout.decimals = decimals;
    layout.colour = setup.colour;
    const OutputFormat shown = setup.format == OutputFormat::kText ? OutputFormat::kText : format;
    std::string text = SummaryText(summary, layout, shown);
    // --no-header leaves out the records' header line, as for the records.
    if (!setup.header && (shown == OutputFormat::kCsv || shown == OutputFormat::kTsv)) {
      text.erase(0, text.find('\n') + 1);
    }
    out.buffer() += text;
  }
  out.Flush();
  return out.broken() ? ExitStatus::kTrouble : status;
}

}  // namespace dm
