// The run modes without a screen: the answers of the command words as
// records of a machine format, and the city search of --find and --cities.
// Nothing waits and nothing is drawn; the data files are opened and closed
// per answer as the screens do.
#pragma once

#include <string>

#include "lookup/answers.h"
#include "screen/exit_status.h"
#include "shell/options.h"
#include "shell/records.h"

namespace dm {

// True when options ask for a run without a screen: a machine format,
// --find or --cities.
bool IsMachineRun(const Options& options);
// That run, in the data directory already entered: a usage error for a
// mixture it cannot answer, the start-up check of the data files, then
// RunCitySearch or RunRecords on standard output. Returns the exit status.
int MachineRun(const Options& options, const std::string& commandTail);

class RecordOutput;

// The record of one answer: query, kind, area_code, prefix, line, city,
// class, assigned, error.
Record AnswerRecord(const Answer& a);
// The header line of the answers' records ("" for JSON Lines).
std::string AnswerHeader(OutputFormat format);
// Answers one query word (CP437, upper-cased) as records on out; the status
// of that query.
ExitStatus WriteAnswerRecords(const std::string& word, OutputFormat format, RecordOutput& out);
// Answers every word of commandTail (CP437, upper-cased) as records in a
// machine format on fd: a header for TSV and CSV (unless header is false),
// then one record per answer. A closed pipe ends the run quietly with the
// status so far.
ExitStatus RunRecords(const std::string& commandTail, OutputFormat format, int fd,
                      bool header = true);
// The cities whose name holds text (CP437; "" for every city) on fd: one
// aligned line each in text format, else one record each after the header
// (unless header is false). No city found is
// kNotFound.
ExitStatus RunCitySearch(const std::string& text, OutputFormat format, int fd, bool header = true);

}  // namespace dm
