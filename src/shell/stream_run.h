// Queries from streams: the lines of --input files and of standard input,
// each answered as the words of a command line are (or, with --dialed, as one
// dialed number), against a snapshot of the data files taken at the start.
// Every answer is written before the run waits for more input.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/machine_run.h"
#include "shell/options.h"
#include "text/line_reader.h"

namespace dm {

class RecordOutput;

// True when options and the facts of the run ask for a stream run: --input;
// query words with --dialed (each word one number); or no query word, no
// --map, --find, --cities or --dialplan, and standard input not a terminal.
bool IsStreamRun(const Options& options, bool stdinIsTerminal);

// The inputs of a stream run, opened before anything is answered and read
// one after another, line by line.
class StreamInputs {
 public:
  StreamInputs() = default;
  ~StreamInputs();
  StreamInputs(const StreamInputs&) = delete;
  StreamInputs& operator=(const StreamInputs&) = delete;

  // Opens each of names ("-" is standard input; none at all is standard
  // input). false after telling on standard error the first that cannot be
  // opened.
  bool Open(const std::vector<std::string>& names);
  // Takes each of words (UTF-8) as one line of its own, from the input
  // named kCommandLine, in place of files.
  void OpenWords(const std::vector<std::string>& words);
  // Hands each line of every input in order to line, with the input's name
  // for messages ("standard input" for "-"), until line returns false;
  // beforeWait is called before each read that may wait for more input, and
  // ends the reading when it returns false. false when an input could not be
  // read (told on standard error); the inputs after it are not read.
  bool ForEachLine(
      const std::function<bool()>& beforeWait,
      const std::function<bool(const std::string& inputName, const StreamLine& line)>& line);

 private:
  struct Input {
    std::string name;
    int fd = -1;
    bool owned = false;
  };
  std::vector<Input> inputs_;
  std::vector<std::string> words_;
  bool fromWords_ = false;
};

// The input name of the command line's words: their faults are told by word.
inline constexpr const char* kCommandLine = "the command line";

// The error text of a line that is not handed on: "line 12 of calls.txt: not
// valid UTF-8" ("word 2 of the command line: ..." for a word).
std::string LineFaultMessage(const std::string& inputName, const StreamLine& line);

// What a stream run does with one line, a faulty one included (see
// WriteLineFault): writes its records to out and returns the line's status.
using StreamLineHandler = std::function<ExitStatus(const std::string& inputName,
                                                   const StreamLine& line, RecordOutput& out)>;

// The error record of a faulty line in the answers' fields (query empty,
// kind error) and its status, kNotFound.
ExitStatus WriteLineFault(const std::string& inputName, const StreamLine& line, OutputFormat format,
                          RecordOutput& out);

// The frame of a stream run in a machine format on fd: the inputs opened (the
// query words when there are any, else --input or standard input), the
// snapshot taken and in force, the start-up check of the data files, header
// (unless empty), then each line to handler, the output flushed before each
// wait. Returns the run's status: the worst of the lines', trouble when an
// input or the output failed.
ExitStatus RunStreamRecords(const Options& options, const std::string& header,
                            const StreamLineHandler& handler, int fd);

// The stream run options ask for, on standard output; the exit status.
int StreamRun(const Options& options);

}  // namespace dm
