// The real program's command line: options anywhere, usage errors, help and
// version, output that cannot be written, and query words that hold what
// the code page lacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/harness.h"

namespace dm::e2e {
namespace {

// Runs dialmap with one argument in dir, stdout to /dev/full: what stderr
// says and the exit status.
RunResult RunIntoFullDisk(const std::string& arg, const std::string& dir) {
  return RunPlain({"-c", "exec \"$0\" \"$1\" >/dev/full", DialmapPath(), arg}, dir, std::nullopt,
                  "/bin/sh");
}

TEST(CommandLineTest, UsageErrorsSayWhatAndWhereToLookAndEndWithTwo) {
  DataDir data;
  const struct {
    std::vector<std::string> args;
    std::string err;
  } kCases[] = {
      {{"--foo"}, "dialmap: unknown option '--foo'\nTry 'dialmap --help'.\n"},
      {{"818", "--foo"}, "dialmap: unknown option '--foo'\nTry 'dialmap --help'.\n"},
      {{"818", "--data"}, "dialmap: option '--data' needs a value\nTry 'dialmap --help'.\n"},
      {{"-x", "818"}, "dialmap: unknown option '-x'\nTry 'dialmap --help'.\n"},
      // Records of nothing: a blank word is no query (as without --format it opens the menu).
      {{"--format=tsv", ""},
       "dialmap: --format needs a query (or --find, --cities)\nTry 'dialmap --help'.\n"},
      {{"--format=json", " ", ""},
       "dialmap: --format needs a query (or --find, --cities)\nTry 'dialmap --help'.\n"},
      {{"--find", "A", "--cities"},
       "dialmap: --find and --cities take no query and go alone\nTry 'dialmap --help'.\n"},
      {{"--format=xml", "818"},
       "dialmap: invalid format 'xml' (text, tsv, csv or json)\nTry 'dialmap --help'.\n"},
  };
  for (const auto& c : kCases) {
    const RunResult r = RunPlain(c.args, data.path());
    EXPECT_EQ(r.status, 2) << c.args[0];
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
  }
}

TEST(CommandLineTest, HelpAndVersionAnywhereBeforeTheEndOfOptions) {
  DataDir data;
  const RunResult help = RunPlain({"555", "--help"}, data.path());
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(help.out.rfind("Usage: dialmap [OPTION...] [QUERY...]\n", 0), 0u) << help.out;
  EXPECT_NE(help.out.find("See dialmap(1).\n"), std::string::npos);
  EXPECT_EQ(RunPlain({"818", "-h"}, data.path()).out, help.out);
  // The GNU form: name and version, the copyright, the licence.
  for (const char* arg : {"--version", "-V"}) {
    const RunResult version = RunPlain({arg}, data.path());
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out,
              "dialmap 3.1\nCopyright (C) 2026 the dialmap developers\n"
              "License: MIT <https://opensource.org/licenses/MIT>\n")
        << arg;
  }
  // After --, --help is a word like any other: a city the directory lacks.
  const RunResult query = RunPlain({"--", "--help", "-555", "-"}, data.path());
  EXPECT_EQ(query.status, 1);
  EXPECT_NE(query.out.find("--HELP - ERROR: City not supported by DIALMAP\n"), std::string::npos)
      << query.out;
  EXPECT_NE(query.out.find("-555 - ERROR: Unrecognized format\n"), std::string::npos);
  EXPECT_NE(query.out.find("\n- - ERROR: Unrecognized format\n"), std::string::npos);
}

TEST(CommandLineTest, OutputThatCannotBeWrittenIsTrouble) {
  DataDir data;
  for (const char* args : {"--help", "--version", "818"}) {
    const RunResult r = RunIntoFullDisk(args, data.path());
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_EQ(r.err, "dialmap: cannot write the output: No space left on device\n") << args;
  }
}

TEST(CommandLineTest, WhatTheCodePageLacksIsAnsweredAsTheTextItWas) {
  DataDir data;
  // Octal escapes end after three digits: "\377818" is FFh, then 818.
  const RunResult r = RunPlain({"BUR€BANK", "\377818", "€"}, data.path());
  EXPECT_EQ(r.status, 1) << r.err;  // a batch run of error lines, not the menu refused
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("BUR?BANK - ERROR: City not supported by DIALMAP\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("?818 - ERROR: Unrecognized format\n"), std::string::npos);
  EXPECT_NE(r.out.find("\n? - ERROR: Unrecognized format\n"), std::string::npos);
  EXPECT_EQ(r.out.find("AREA CODE 818"), std::string::npos);
  EXPECT_EQ(r.out.find("BURBANK"), std::string::npos);

  const RunResult alone = RunPlain({"€"}, data.path());
  EXPECT_EQ(alone.status, 1);
  EXPECT_EQ(alone.err, "");
}

TEST(CommandLineTest, AWordOfOnlyWhatTheCodePageLacksIsABatchRunOnATerminal) {
  DataDir data;
  Terminal t;
  std::string error;
  ASSERT_TRUE(t.Start({"€"}, data.path(), {}, DialmapPath(), &error)) << error;
  ASSERT_TRUE(t.WaitForText("Press any key to continue")) << t.Screen();
  EXPECT_EQ(t.Row(3).rfind("? - ERROR: Unrecognized format", 0), 0u) << t.Screen();
  t.Send("x");
  EXPECT_EQ(t.WaitExit(), 1);
}

}  // namespace
}  // namespace dm::e2e
