/*
 * Runs command lines through ParseOptions and compares the options or the error message with what
 * is expected, then searches the help text for fixed strings. Parse does the work for the parser
 * tests: it turns a list of words into an argv and returns the result, the options and the message
 * together, so that a case fits in one expression. Each call starts from its own empty Parsed, so
 * no case depends on the one before it. The accepted and the refused command lines stand in
 * tables, and a new rule of the parser is tested by a new row. The help tests use HelpText alone
 * and do not parse anything.
 */
#include "shell/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/help_text.h"

namespace dm {
namespace {

// What one call of ParseOptions gives back. When ok is false, error holds the reason and options
// may be filled in part.
struct Parsed {
  bool ok = false;
  Options options;
  std::string error;
};

// Takes the words by value because it puts the program name in front of them: ParseOptions reads
// from argv[1] on, so without it the first word would be skipped.
Parsed Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "dialmap");
  std::vector<const char*> argv;
  // The pointers lead into the strings of args, so args must not change after this loop; that is
  // why the program name is inserted first. Unlike the argv of main, this one has no null pointer
  // at its end, so the parser has to go by argc.
  for (const std::string& a : args) argv.push_back(a.c_str());
  Parsed p;
  p.ok = ParseOptions(static_cast<int>(argv.size()), argv.data(), p.options, p.error);
  return p;
}

using Words = std::vector<std::string>;

// Each row holds the words after the program name and the query words expected from them, in
// order.
TEST(OptionsTest, QueriesAndOptionsApart) {
  const struct {
    Words args;
    Words queries;
  } kCases[] = {
      {{}, {}},
      {{"818", "burbank"}, {"818", "burbank"}},
      {{"555", "--help"}, {"555"}},       // an option after a query
      {{"--data", "d", "818"}, {"818"}},  // the value is not a query
      {{"--data=d", "818"}, {"818"}},
      {{"--", "--help", "--foo"}, {"--help", "--foo"}},  // after -- only queries
      {{"818", "--", "--"}, {"818", "--"}},
      {{"-"}, {"-"}},  // the classifier answers these
      {{"-555"}, {"-555"}},
      {{"-5h"}, {"-5h"}},      // - and a digit: never an option
      {{"-_818"}, {"-_818"}},  // nor - and any other sign
      {{"--", "-h"}, {"-h"}},
      {{""}, {""}},
      {{"--data", "--help"}, {}},  // a value may look like an option
  };
  for (const auto& c : kCases) {
    const Parsed p = Parse(c.args);
    // Stops the test at a refused command line, since its query words would say nothing; a wrong
    // list of queries below lets the other rows still run.
    ASSERT_TRUE(p.ok) << ::testing::PrintToString(c.args) << ": " << p.error;
    EXPECT_EQ(p.options.queries, c.queries) << ::testing::PrintToString(c.args);
  }
}

TEST(OptionsTest, EveryOptionAndItsValue) {
  EXPECT_TRUE(Parse({"818", "--help"}).options.help);
  EXPECT_TRUE(Parse({"--version"}).options.version);
  EXPECT_TRUE(Parse({"818", "-h"}).options.help);
  EXPECT_TRUE(Parse({"-V"}).options.version);
  // Guards against a table entry that points at the wrong member, which the check for version
  // alone would not show.
  EXPECT_FALSE(Parse({"-V"}).options.help);
  const Parsed both = Parse({"-hV"});  // short flags together
  EXPECT_TRUE(both.options.help && both.options.version);
  // An optional without a value is unequal to any string, so this also checks that the option was
  // noted.
  EXPECT_EQ(Parse({"--data", "/x y"}).options.dataDir, "/x y");
  // The word is split at its first equals sign; a later one belongs to the value.
  EXPECT_EQ(Parse({"--data=a=b"}).options.dataDir, "a=b");
  EXPECT_EQ(Parse({"--data", "a", "--data=b"}).options.dataDir, "b");  // the last one counts
  EXPECT_EQ(Parse({"--data", "--help"}).options.dataDir, "--help");
  // The word after --data was taken as its value and must not count as an option as well.
  EXPECT_FALSE(Parse({"--data", "--help"}).options.help);
  // Not given means no value at all, which differs from an empty string.
  EXPECT_FALSE(Parse({}).options.dataDir.has_value());
  EXPECT_TRUE(Parse({"--plain"}).options.plain);
  EXPECT_TRUE(Parse({"--no-mouse"}).options.noMouse);
  EXPECT_TRUE(Parse({"--cities"}).options.cities);
  // The underscore is still there: the parser hands on the text as typed.
  EXPECT_EQ(Parse({"--find", "los_angeles"}).options.find, "los_angeles");
  EXPECT_EQ(Parse({}).options.format, OutputFormat::kText);
  EXPECT_EQ(Parse({"--format=tsv"}).options.format, OutputFormat::kTsv);
  EXPECT_EQ(Parse({"--format", "csv"}).options.format, OutputFormat::kCsv);
  EXPECT_EQ(Parse({"--format=json"}).options.format, OutputFormat::kJson);
  EXPECT_EQ(Parse({"--format=text"}).options.format, OutputFormat::kText);
  // The bare "x" between the two maps goes to the queries and not to maps. ParseOptions does not
  // refuse query words beside --map.
  EXPECT_EQ(Parse({"--map", "818", "x", "--map=burbank"}).options.maps, (Words{"818", "burbank"}));
  EXPECT_TRUE(Parse({"--map", "818", "--format=text"}).ok);
  EXPECT_FALSE(Parse({}).options.dialPlan.has_value());
  EXPECT_EQ(Parse({"--dialplan", "list"}).options.dialPlan, DialPlanFormat::kList);
  EXPECT_EQ(Parse({"--dialplan=regex", "818"}).options.dialPlan, DialPlanFormat::kRegex);
  EXPECT_EQ(Parse({"--dialplan", "asterisk", "818"}).options.queries, Words{"818"});
  EXPECT_EQ(Parse({"--dialplan", "asterisk"}).options.dialPlan, DialPlanFormat::kAsterisk);
  // The repeated "a" shows that the files are neither merged nor sorted.
  EXPECT_EQ(Parse({"--input", "a", "--input=-", "--input", "a"}).options.inputs,
            (Words{"a", "-", "a"}));
  EXPECT_TRUE(Parse({"--dialed"}).options.dialed);
  EXPECT_TRUE(Parse({"--no-header"}).options.noHeader);
  // --column has to be there, or --duration, --rates and --summary would be refused. Its value
  // "dialed" is a column's name here and has nothing to do with the option --dialed.
  const Parsed log =
      Parse({"--column=dialed", "--duration", "2", "--rates", "r.csv", "--summary", "--quiet"});
  ASSERT_TRUE(log.ok) << log.error;
  EXPECT_EQ(log.options.column, "dialed");
  // The number stays text, as a column may also be given by its name.
  EXPECT_EQ(log.options.duration, "2");
  EXPECT_EQ(log.options.rates, "r.csv");
  EXPECT_TRUE(log.options.summary);
  EXPECT_TRUE(log.options.quiet);
  EXPECT_FALSE(Parse({}).options.column.has_value());
}

// The whole message is compared, so a change of wording in ParseOptions or in the table parser has
// to be made here too. The messages that several rows share are named first.
TEST(OptionsTest, UsageErrors) {
  const std::string kInputAlone =
      "--input reads queries and cannot be used with --map, --find, --cities or --dialplan";
  const std::string kCallLogOnly =
      "--duration, --rates and --summary rate a call log: they need --column";
  // Adjacent string literals are joined, so where this text is broken into pieces does not matter;
  // only the joined message has to match.
  const std::string kColumnAlone =
      "--column reads a call log from --input or standard input: give no query words, --map, "
      "--find, "
      "--cities or --dialplan with it";
  const std::string kMapAlone =
      "--map draws a picture and cannot be used with --format, --find or --cities";
  const std::string kDialPlanAlone =
      "--dialplan is its own format and cannot be used with --format, --find, --cities or --map";
  // The rows with joined short flags show that they are read one by one: in "-help" the h is taken
  // and the e is the first unknown one. Several conflicts appear with the options in either order,
  // because they are checked after all words are read. Where two modes clash, the message is that
  // of the first check to fail: --dialplan with --map passes the --map check, which does not ask
  // about --dialplan, and fails in the next one.
  const struct {
    Words args;
    std::string error;
  } kCases[] = {
      {{"--foo"}, "unknown option '--foo'"},
      {{"818", "--foo=1"}, "unknown option '--foo'"},
      {{"--help", "--Help"}, "unknown option '--Help'"},
      {{"--he"}, "unknown option '--he'"},
      {{"---"}, "unknown option '---'"},
      {{"-x"}, "unknown option '-x'"},
      {{"-H"}, "unknown option '-H'"},
      {{"-hx"}, "unknown option '-x'"},
      {{"-help"}, "unknown option '-e'"},
      {{"--data"}, "option '--data' needs a value"},
      {{"--data="}, "option '--data' needs a value"},
      {{"818", "--format"}, "option '--format' needs a value"},
      {{"--find"}, "option '--find' needs a value"},
      {{"--map"}, "option '--map' needs a value"},
      {{"--help=yes"}, "option '--help' takes no value"},
      {{"--plain="}, "option '--plain' takes no value"},
      {{"--format=xml"}, "invalid format 'xml' (text, tsv, csv or json)"},
      {{"--format", "TSV"}, "invalid format 'TSV' (text, tsv, csv or json)"},
      {{"--map", "818", "--format=json"}, kMapAlone},
      {{"--format=csv", "--map=818"}, kMapAlone},
      {{"--map", "818", "--find", "A"}, kMapAlone},
      {{"--cities", "--map=BURBANK"}, kMapAlone},
      {{"--dialplan"}, "option '--dialplan' needs a value"},
      {{"--dialplan=pbx"}, "invalid dial plan format 'pbx' (list, regex or asterisk)"},
      {{"--dialplan", "REGEX"}, "invalid dial plan format 'REGEX' (list, regex or asterisk)"},
      {{"--dialplan=list", "--format=tsv"}, kDialPlanAlone},
      {{"--find", "A", "--dialplan=regex"}, kDialPlanAlone},
      {{"--dialplan=regex", "--cities"}, kDialPlanAlone},
      {{"--input"}, "option '--input' needs a value"},
      {{"--dialed=yes"}, "option '--dialed' takes no value"},
      {{"--input", "a", "818"},
       "--input reads the queries from its files: give no query words with it"},
      {{"--input=-", "--find", "A"}, kInputAlone},
      {{"--cities", "--input=-"}, kInputAlone},
      {{"--input=-", "--dialplan=list"}, kInputAlone},
      {{"--dialed", "--map", "818"},
       "--dialed reads numbers and cannot be used with --map, --find, --cities or --dialplan"},
      {{"--dialplan=asterisk", "--map", "818"}, kDialPlanAlone},
      {{"--column"}, "option '--column' needs a value"},
      {{"--summary"}, kCallLogOnly},
      {{"--input=-", "--duration=secs"}, kCallLogOnly},
      {{"--rates", "r.csv"}, kCallLogOnly},
      {{"--column=2", "818"}, kColumnAlone},
      {{"--column=2", "--cities"}, kColumnAlone},
      {{"--map=818", "--column=2"}, kColumnAlone},
  };
  for (const auto& c : kCases) {
    const Parsed p = Parse(c.args);
    EXPECT_FALSE(p.ok) << ::testing::PrintToString(c.args);
    // The message comes without "dialmap: ", which UsageError puts in front when it prints it.
    EXPECT_EQ(p.error, c.error) << ::testing::PrintToString(c.args);
  }
}

TEST(OptionsTest, HelpNamesEveryOptionAndFitsEightyColumns) {
  const std::string help = HelpText();
  for (const char* name :
       {"--data DIR",     "--plain",       "--no-mouse",     "--format FMT",  "--find TEXT",
        "--cities",       "--map WORD",    "--dialplan FMT", "-h, --help",    "-V, --version",
        "DIALMAP_DATA",   "XDG_DATA_HOME", "XDG_DATA_DIRS",  "TERM",          "ESCDELAY",
        "LANG",           "LC_ALL",        "NO_COLOR",       "DIALMAP_MOUSE", "Exit status",
        "See dialmap(1)."}) {
    // The names are looked for anywhere in the text, with the value's name one space after the
    // option, as in "--data DIR".
    EXPECT_NE(help.find(name), std::string::npos) << name;
  }
  size_t start = 0;
  while (start < help.size()) {
    const size_t end = help.find('\n', start);
    // The line break itself is not counted, so a line of exactly 80 passes. The length is in
    // bytes, so a character of several bytes would count more than once.
    EXPECT_LE(end - start, 80u) << help.substr(start, end - start);
    start = end + 1;
  }
}

// The help's sections in their order, each with its lines: the query forms,
// the places of the data search as the search takes them, the statuses, and
// examples that run dialmap.
TEST(OptionsTest, HelpTellsQueryFormsSearchOrderStatusesAndExamples) {
  const std::string help = HelpText();
  // The spaces are part of the match: "  PPP " with its closing space is not found in the line of
  // "  PPP-NNNN ", and the line break before a status ties the digit to the start of a line.
  const char* const kInOrder[] = {"Usage: dialmap",
                                  "  PPP ",
                                  "  PPP-NNNN ",
                                  "  AAA-PPP ",
                                  "  AAA-PPP-NNNN ",
                                  "  AAA ",
                                  "  CITY ",
                                  "Data files:",
                                  "1. DIR of --data",
                                  "2. $DIALMAP_DATA",
                                  "3. the current directory",
                                  "4. $XDG_DATA_HOME/dialmap",
                                  "5. DIR/dialmap for each DIR of $XDG_DATA_DIRS",
                                  "6. share/dialmap of the installation",
                                  "Exit status, one meaning in every mode:",
                                  "\n  0 ",
                                  "\n  1 ",
                                  "\n  2 ",
                                  "Examples:\n  dialmap ",
                                  "\n  dialmap ",
                                  "\nSee dialmap(1).\n"};
  size_t at = 0;
  for (const char* text : kInOrder) {
    // Searching from the last match onwards is what checks the order: a text that stands only
    // before that match is not found.
    const size_t found = help.find(text, at);
    // Has to stop the test, because adding 1 to npos gives 0 and the next search would begin at
    // the top again.
    ASSERT_NE(found, std::string::npos) << "[" << text << "] after offset " << at;
    // Goes one past the start of the match, not past its end, so the next text may overlap this
    // one.
    at = found + 1;
  }
}

}  // namespace
}  // namespace dm
