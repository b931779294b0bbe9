/*
 * Runs RunColumns over CSV texts held in memory and checks the bytes it writes, its status, its
 * usage messages and its notes. RunOn is the path the tests share: it feeds each text through a
 * chunked source, answers numbers from the small directory in FakeAnswer, catches the output in a
 * temporary file and returns it all as a ColumnOutput. LogSetup gives the setup a test then
 * adjusts, and CsvRows reads the output back where fields matter more than exact bytes. The last
 * test needs no figures worked out by hand: it sums the records of one run and compares them with
 * the summary of a second run over the same input.
 */
#include "shell/column_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>

#include "shell/call_summary.h"

namespace dm {
namespace {

// The answers of a small made-up directory: 555 is BURBANK (local), 556
// PASADENA (long distance), 557 a CP437 name with a comma and quotes (toll),
// 558 SANTA MONICA (zone 2); every other prefix is not assigned.
Answer FakeAnswer(const std::string& word) {
  Answer a;
  a.query = word;
  a.kind = AnswerKind::kNumber;
  // The slices rely on the fixed shape AAA-PPP-LLLL: "818-555-1234" gives "818", 555 and "1234". A
  // word of another shape would be cut wrongly, or make stoi throw.
  a.areaCode = word.substr(0, 3);
  a.prefix = static_cast<int16_t>(std::stoi(word.substr(4, 3)));
  a.line = word.substr(8);
  const std::map<int, std::pair<std::string, CallClass>> cities = {
      {555, {"BURBANK", CallClass::kLocal}},
      {556, {"PASADENA", CallClass::kLongDistance}},
      {557, {"CAF\x90, \"OLD\"", CallClass::kToll}},
      {558, {"SANTA MONICA", CallClass::kZone2}}};
  // A prefix outside the map keeps its area code and prefix but gets no city or class, which is
  // how the tests make a number that is not assigned, such as 818-999-0000.
  const auto found = cities.find(a.prefix);
  if (found != cities.end()) {
    a.city = found->second.first;
    a.callClass = found->second.second;
    a.assigned = true;
  }
  return a;
}

// What one run left behind. The status has no initial value and is set only when RunColumns
// returns; usage and notes keep their messages in the order told, so a test can check both the
// text and how often it came.
struct ColumnOutput {
  std::string out;
  ExitStatus status;
  std::vector<std::string> usage, notes;
  int asked = 0;  // answers asked of the directory
};

// Runs the texts as inputs named calls1.csv, calls2.csv and so on, the names the expected messages
// carry. The sources hold references to data and offsets, which therefore must outlive the run,
// and i by value, since the loop variable is gone by the time a source is called. A chunk of 1
// makes rows, quotes and multi-byte characters fall across reads.
ColumnOutput RunOn(const std::vector<std::string>& texts, ColumnSetup setup,
                   size_t chunk = 1 << 20) {
  ColumnOutput run;
  std::vector<std::string> data = texts;
  std::vector<size_t> offsets(texts.size(), 0);
  std::vector<CsvInput> inputs;
  for (size_t i = 0; i < data.size(); i++) {
    inputs.push_back(
        {"calls" + std::to_string(i + 1) + ".csv", [&, i](char* into, size_t room) -> long {
           // The least of the room offered, the chunk and what is left; once the text is used up
           // this is 0, which tells the reader the input has ended.
           const size_t n = std::min({room, chunk, data[i].size() - offsets[i]});
           std::memcpy(into, data[i].data() + offsets[i], n);
           offsets[i] += n;
           return static_cast<long>(n);
         }});
  }
  // With this area code a seven-digit number can be rated: 5571111 is looked up as 818-557-1111.
  if (setup.homeAreaCode.empty()) setup.homeAreaCode = "818";
  FILE* file = std::tmpfile();
  const NumberAnswer answer = [&](const std::string& word) {
    // Counts calls that reach the directory, not rows, so a test can see that answers are kept
    // between rows.
    run.asked++;
    return FakeAnswer(word);
  };
  run.status = RunColumns(
      inputs, setup, answer, fileno(file), [&](const std::string& m) { run.usage.push_back(m); },
      [&](const std::string& m) { run.notes.push_back(m); });
  // RunColumns wrote through the descriptor, leaving the file position at the end, so the file is
  // rewound before it is read back.
  std::rewind(file);
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) run.out.append(buffer, n);
  std::fclose(file);
  return run;
}

ColumnSetup LogSetup(const std::string& column, OutputFormat format = OutputFormat::kCsv) {
  ColumnSetup s;
  s.column = column;
  s.format = format;
  return s;
}

// The output read back by the CSV reader: fields of each row.
std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
  // The one CsvRow is filled again by each Next, so its fields are copied into strings of their
  // own before the next row is read. The header line, if there is one, comes back as row 0.
  size_t offset = 0;
  CsvReader reader([&](char* into, size_t room) -> long {
    const size_t n = std::min(room, text.size() - offset);
    std::memcpy(into, text.data() + offset, n);
    offset += n;
    return static_cast<long>(n);
  });
  std::vector<std::vector<std::string>> rows;
  CsvRow row;
  while (reader.Next(row)) rows.emplace_back(row.fields.begin(), row.fields.end());
  return rows;
}

TEST(ColumnRun, EachRowComesOutUnchangedFollowedByItsAnswer) {
  // Mixes what a log may hold: a byte order mark, CRLF and LF line ends, a quoted comma, doubled
  // quotes and a line break inside a field. In the output the mark is gone and each record ends in
  // CRLF, while the line break inside the quotes stays a bare LF. The city's CP437 byte 0x90 comes
  // out as the UTF-8 bytes C3 89.
  const std::string input =
      "\xEF\xBB\xBF"
      "ext,\"dialed, as logged\",note\r\n"
      "101,(818) 555-1234,plain\r\n"
      "102,\"+1 818.556.0000\",\"says \"\"hi\"\", then\nleaves\"\r\n"
      "103,5571111,\"a,b\"\n"
      "104,818-999-0000,\n";
  const ColumnOutput run = RunOn({input}, LogSetup("dialed, as logged"));
  EXPECT_EQ(run.status, ExitStatus::kNotFound);  // 999 is not assigned
  EXPECT_EQ(
      run.out,
      "ext,\"dialed, as logged\",note,city,class,assigned,area_code,prefix,error\r\n"
      "101,(818) 555-1234,plain,BURBANK,LOCAL,true,818,555,\r\n"
      "102,\"+1 818.556.0000\",\"says \"\"hi\"\", then\nleaves\",PASADENA,LD,true,818,556,\r\n"
      "103,5571111,\"a,b\",\"CAF\xC3\x89, \"\"OLD\"\"\",TOLL,true,818,557,\r\n"
      "104,818-999-0000,,,,false,818,999,\r\n");
  const auto rows = CsvRows(run.out);
  // The header and four records: the line break inside the quoted note must not count as the end
  // of a row.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[2][2], "says \"hi\", then\nleaves");
  EXPECT_EQ(rows[3][3], "CAF\xC3\x89, \"OLD\"");
  // Read a byte at a time, the output is the same.
  EXPECT_EQ(RunOn({input}, LogSetup("dialed, as logged"), 1).out, run.out);
}

TEST(ColumnRun, TheColumnByNameByAnyCaseOrByNumber) {
  const std::string input = "Ext,Number\n1,8185551234\n";
  for (const char* column : {"Number", "NUMBER", "2"}) {
    const ColumnOutput run = RunOn({input}, LogSetup(column));
    EXPECT_EQ(run.status, ExitStatus::kOk) << column;
    EXPECT_EQ(CsvRows(run.out)[1][2], "BURBANK") << column;
  }
}

TEST(ColumnRun, AnUnknownColumnIsAUsageErrorNamingTheColumnsThereAre) {
  // With two columns, "0" and "3" lie just outside the numbers 1 to 2, and "dialled" is no name in
  // the header.
  for (const char* column : {"dialled", "0", "3"}) {
    const ColumnOutput run = RunOn({"ext,number\n1,8185551234\n"}, LogSetup(column));
    EXPECT_EQ(run.status, ExitStatus::kTrouble);
    // Not even the output's header may be written before the columns have been found.
    EXPECT_EQ(run.out, "");
    ASSERT_EQ(run.usage.size(), 1u);
    EXPECT_EQ(run.usage[0],
              std::string("no column '") + column + "' in calls1.csv (its columns: ext, number)");
  }
  // In a later input, after the records of the first, which are all written.
  const ColumnOutput later =
      RunOn({"number\n8185551234\n", "ext,dialed\n1,8185551234\n"}, LogSetup("number"));
  EXPECT_EQ(later.status, ExitStatus::kTrouble);
  EXPECT_EQ(later.out,
            "number,city,class,assigned,area_code,prefix,error\r\n8185551234,BURBANK,LOCAL,true,"
            "818,555,\r\n");
  EXPECT_EQ(later.usage.at(0), "no column 'number' in calls2.csv (its columns: ext, dialed)");
  // The duration's column is checked as soon as the header is read: here there are no rows and no
  // rates, and the message still comes.
  ColumnSetup setup = LogSetup("number");
  setup.duration = "secs";
  EXPECT_EQ(RunOn({"ext,number\n"}, setup).usage.at(0),
            "no column 'secs' in calls1.csv (its columns: ext, number)");
}

TEST(ColumnRun, RowsOfTheWrongWidthOrWithAFaultAreKeptWithTheirError) {
  // An array rather than a plain literal, because the text holds a NUL: building a string from a
  // pointer would stop there, so the size is passed, less the closing NUL. The literal is split
  // after \xFF because the hex escape would otherwise take in the digits 1234.
  static const char kInput[] =
      "ext,number,note\n"
      "1,8185551234\n"          // short: filled up
      "2,8185551234,x,extra\n"  // long: kept whole
      "3,818555\xFF"
      "1234,x\n"             // not UTF-8: nothing of it kept
      "4,8185551234,a\0b\n"  // a NUL
      "5,12345,x\n"          // no telephone number
      "6,01144207946,x\n"
      "7,8005551234,x\n"  // not one of the seven area codes
      "8\n";
  const ColumnOutput run = RunOn({std::string(kInput, sizeof kInput - 1)}, LogSetup("number"));
  EXPECT_EQ(run.status, ExitStatus::kNotFound);
  const auto rows = CsvRows(run.out);
  ASSERT_EQ(rows.size(), 9u);
  // Three input fields and six answer fields make nine; the row that is too long keeps its four
  // and has ten. A row of the wrong width gets no city even where its number is good, and the last
  // row reports its width, not its empty number.
  const std::vector<std::vector<std::string>> expected = {
      {"1", "8185551234", "", "", "", "false", "", "", "line 2: 2 fields, the header has 3"},
      {"2", "8185551234", "x", "extra", "", "", "false", "", "",
       "line 3: 4 fields, the header has 3"},
      {"", "", "", "", "", "false", "", "", "line 4: not valid UTF-8"},
      {"", "", "", "", "", "false", "", "", "line 5: holds a NUL byte"},
      {"5", "12345", "x", "", "", "false", "", "", "not a telephone number"},
      {"6", "01144207946", "x", "", "", "false", "", "", "not a telephone number"},
      {"7", "8005551234", "x", "", "", "false", "", "", "not a number of the seven area codes"},
      {"8", "", "", "", "", "false", "", "", "line 9: 1 field, the header has 3"},
  };
  for (size_t i = 0; i < expected.size(); i++) EXPECT_EQ(rows[i + 1], expected[i]) << i;
}

TEST(ColumnRun, AHeaderWithoutItsNamesIsToldByItsFaultAndNamesGoOutWithoutControls) {
  const struct {
    std::string header;
    std::string usage;
  } kCases[] = {
      // The column is there, and the open quote would take every row into the header.
      {"number,\"note\n8185551234,x\n", "calls1.csv: line 1 (the header): quoted field not closed"},
      {"\n\nnumber" + std::string(kCsvMaxRow, 'x') + "\n8185551234\n",
       "calls1.csv: line 3 (the header): row longer than 65536 bytes"},
      {"ext,\x1b[2Jnum\x7f\n1,8185551234\n",
       "no column 'number' in calls1.csv (its columns: ext, ?[2Jnum?)"},
  };
  for (const auto& c : kCases) {
    const ColumnOutput run = RunOn({c.header}, LogSetup("number"));
    EXPECT_EQ(run.status, ExitStatus::kTrouble);
    EXPECT_EQ(run.out, "");
    ASSERT_EQ(run.usage.size(), 1u);
    EXPECT_EQ(run.usage[0], c.usage);
  }
}

TEST(ColumnRun, AJsonKeyIsUtf8AHeaderNameThatIsNotIsCalledByItsNumber) {
  // The lone byte E9 is not valid UTF-8, so the first key becomes column_1; the number's column is
  // still found by its name.
  const ColumnOutput json =
      RunOn({"n\xe9me,number\n1,8185551234\n"}, LogSetup("number", OutputFormat::kJson));
  EXPECT_EQ(json.out.substr(0, json.out.find(",\"city\"")),
            R"({"column_1":"1","number":"8185551234")");
}

TEST(ColumnRun, EachAreaCodeAndPrefixIsAskedOnce) {
  std::string input = "number\n";
  // Odd rows are 818555 and a changing line number, even rows the seven-digit 5569999, so 1000
  // rows hold just two pairs of area code and prefix.
  for (int i = 0; i < 1000; i++)
    input += i % 2 ? "818555" + std::to_string(1000 + i) + "\n" : "5569999\n";
  const ColumnOutput run = RunOn({input}, LogSetup("number"));
  EXPECT_EQ(run.asked, 2);
  EXPECT_EQ(CsvRows(run.out).size(), 1001u);
}

TEST(ColumnRun, JsonAndTsvRecordsCarryTheInputsFields) {
  const std::string input = "ext,number,city,\n1,8185551234,\"x\ty\",\"q\"\"\"\n";
  const ColumnOutput json = RunOn({input}, LogSetup("number", OutputFormat::kJson));
  // An input column named as an answer field, or not named, is called by its number.
  EXPECT_EQ(
      json.out,
      R"({"ext":"1","number":"8185551234","column_3":"x\u0009y","column_4":"q\"",)"
      R"("city":"BURBANK","class":"LOCAL","assigned":true,"area_code":"818","prefix":"555","error":""})"
      "\n");
  // TSV has no quoting here: a tab inside a field becomes a space and a backslash passes as it is.
  // Its header repeats the input's own names, so "city" stands twice where JSON needs distinct
  // keys.
  const ColumnOutput tsv =
      RunOn({input + "2,8185561234,z\\w,\n"}, LogSetup("number", OutputFormat::kTsv));
  EXPECT_EQ(tsv.out,
            "ext\tnumber\tcity\t\tcity\tclass\tassigned\tarea_code\tprefix\terror\n"
            "1\t8185551234\tx y\tq\"\tBURBANK\tLOCAL\ttrue\t818\t555\t\n"
            "2\t8185561234\tz\\w\t\tPASADENA\tLD\ttrue\t818\t556\t\n");
  ColumnSetup noHeader = LogSetup("number");
  // Only the output loses its header line; the input's first line is still read as the header that
  // names the columns.
  noHeader.header = false;
  EXPECT_EQ(RunOn({input}, noHeader).out.substr(0, 2), "1,");
}

TEST(ColumnRun, EveryInputHasItsHeaderAndTheOutputOne) {
  // The inputs order their columns differently, so the number's column must be found anew in each.
  // The second input's rows keep their own field order under the first one's header.
  const ColumnOutput run =
      RunOn({"number,ext\n8185551234,1\n", "ext,number\n2,8185561234\n"}, LogSetup("number"));
  EXPECT_EQ(run.out,
            "number,ext,city,class,assigned,area_code,prefix,error\r\n"
            "8185551234,1,BURBANK,LOCAL,true,818,555,\r\n"
            "2,8185561234,PASADENA,LD,true,818,556,\r\n");
}

RateTable Rates(const std::string& rows) {
  RateTable table;
  std::string error;
  // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
  // used in a function that returns one.
  EXPECT_TRUE(ParseRates("class,per_minute,increment_s,minimum_s,connect\n" + rows, table, error))
      << error;
  return table;
}

TEST(ColumnRun, CostsOfEachRowAndAClassTheRatesLackToldOnce) {
  ColumnSetup setup = LogSetup("number");
  setup.duration = "secs";
  setup.rates = Rates("LOCAL,0.10,60,0,0.05\nLD,0.25,6,30,0\n");
  setup.ratesName = "rates.csv";
  const std::string input =
      "number,secs\n"
      "8185551234,61\n"       // LOCAL: two minutes
      "8185561234,0:00:00\n"  // LD: 30 s minimum
      "8185571234,600\n"      // TOLL: no rate
      "8185571234,1\n"
      "8189991234,60\n"     // not assigned: no cost
      "8185551234,soon\n";  // no duration
  const ColumnOutput run = RunOn({input}, setup);
  const auto rows = CsvRows(run.out);
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0].back(), "cost");
  // LOCAL: 61 s rounds up to 120 s, 0.20 plus 0.05 to connect is 0.25. LD: 0 s is raised to the 30
  // s minimum, half of 0.25 is 0.125, written as 0.13. A class without a rate costs 0.00, while a
  // number not assigned or a duration that cannot be read leaves the cost empty.
  const std::vector<std::string> costs = {"0.25", "0.13", "0.00", "0.00", "", ""};
  for (size_t i = 0; i < costs.size(); i++) EXPECT_EQ(rows[i + 1].back(), costs[i]) << i;
  EXPECT_EQ(rows[6][7], "duration is not seconds or H:MM:SS");
  EXPECT_EQ(rows[6][2], "BURBANK");  // the answer is kept
  EXPECT_EQ(
      run.notes,
      (std::vector<std::string>{"rates.csv has no rate for class TOLL: its calls cost nothing"}));
  setup.format = OutputFormat::kJson;
  const std::string json = RunOn({input}, setup).out;
  EXPECT_EQ(
      json.substr(0, json.find('\n')),
      R"({"number":"8185551234","secs":"61","city":"BURBANK","class":"LOCAL","assigned":true,)"
      R"("area_code":"818","prefix":"555","error":"","cost":0.25})");
  EXPECT_NE(json.find(R"("error":"duration is not seconds or H:MM:SS","cost":null})"),
            std::string::npos);
}

TEST(ColumnRun, TheSummaryIsTheSumOfTheRecordsOfTheSameRun) {
  ColumnSetup setup = LogSetup("number");
  setup.duration = "secs";
  setup.rates =
      Rates("LOCAL,0.10,60,0,0.05\nZONE2,0.07,1,0,0\nTOLL,0.12,30,60,0.02\nLD,0.25,6,30,0\n");
  std::string input = "number,secs\n";
  const char* numbers[] = {"8185551234", "5556666",    "818-556-0000", "8185570001",
                           "8185580002", "8189990000", "411",          "8185551111"};
  // Each of the eight numbers comes 50 times, with durations from 0 to 899 s.
  for (int i = 0; i < 400; i++) {
    input += std::string(numbers[i % 8]) + "," + std::to_string((i * 37) % 900) + "\n";
  }
  input += "8185551234\n";  // a short row
  const ColumnOutput records = RunOn({input}, setup);
  setup.summary = true;
  const ColumnOutput summary = RunOn({input}, setup);
  EXPECT_EQ(summary.status, records.status);

  // The sums over the records, by the class column (an error its own row).
  std::map<std::string, std::array<int64_t, 3>> sums;  // calls, seconds, cost units
  std::map<std::string, int64_t> cityCalls;
  const auto rows = CsvRows(records.out);
  // Drops the decimal point and reads the rest as a whole number, "0.25" becoming 25, so the sums
  // are exact. Adding the written costs also means the summary must total costs rounded row by
  // row, not round once at the end.
  const auto units = [](const std::string& money) {
    return money.empty()
               ? 0
               : std::stoll(money.substr(0, money.find('.')) + money.substr(money.find('.') + 1));
  };
  for (size_t i = 1; i < rows.size(); i++) {
    const auto& r = rows[i];
    // The error is the field before the cost, and is looked at first, so a row with an error
    // counts as ERROR whatever its class; an empty class without an error means not assigned.
    const std::string group = !r[r.size() - 2].empty() ? "ERROR"
                              : r[3].empty()           ? "NOT ASSIGNED"
                                                       : r[3];
    int64_t seconds = 0;  // the duration read, an error's too
    if (!ParseDuration(r[1], seconds)) seconds = 0;
    for (const std::string& g : {group, std::string("TOTAL")}) {
      sums[g][0]++;
      sums[g][1] += seconds;
      sums[g][2] += units(r.back());
    }
    if (group != "ERROR" && !r[2].empty()) cityCalls[r[2]]++;
  }
  std::map<std::string, std::vector<std::string>> told;
  // Keyed by the name column, which works because no city shares its name with a class or another
  // group. The header line is stored too, under "name".
  for (const auto& r : CsvRows(summary.out)) told[r[1]] = r;
  ASSERT_EQ(told["name"], (std::vector<std::string>{"group", "name", "calls", "minutes", "cost"}));
  // Goes from the records to the summary: each group found in the records must be told with equal
  // figures, but a further line in the summary would pass unnoticed.
  for (const auto& [group, figures] : sums) {
    ASSERT_TRUE(told.count(group)) << group;
    EXPECT_EQ(told[group][2], std::to_string(figures[0])) << group;
    EXPECT_EQ(told[group][3], MinutesText(figures[1])) << group;
    EXPECT_EQ(units(told[group][4]), figures[2]) << group;
  }
  for (const auto& [city, calls] : cityCalls)
    EXPECT_EQ(told[city][2], std::to_string(calls)) << city;
  // Guards against an empty comparison, in which zero sums would match zero figures.
  EXPECT_GT(sums["LOCAL"][2], 0);
  EXPECT_GT(sums["ERROR"][0], 0);
  // --no-header leaves out the summary's header line alone.
  setup.header = false;
  const std::string bare = RunOn({input}, setup).out;
  EXPECT_EQ(bare, summary.out.substr(summary.out.find('\n') + 1));
}

}  // namespace
}  // namespace dm
