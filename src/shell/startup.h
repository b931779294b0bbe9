// The entry's start-up, the batch run and the one orderly exit.
#pragma once

#include <string>

#include "screen/exit_status.h"

namespace dm {

// The start-up check of both data files (the load of the stored settings)
// for a run that draws no screen and keeps no settings; false after its
// message on standard error.
bool DataFilesPassStartUpCheck();
// True when the tail selects the menu: empty or spaces only.
bool IsMenuTail(const std::string& commandTail);
// Runs the program on a command tail with the console already set up.
// Returns the exit status.
int RunProgram(const std::string& commandTail);
// The screen's report of one command word (CP437, upper-cased), as the
// batch run prints it; the word's status.
ExitStatus AnswerWordOnScreen(const std::string& word);
// Answers every word of the tail, then the final prompt. Returns the worst
// status of the words, kept meanwhile in program().statusSoFar.
ExitStatus BatchRun(const std::string& commandTail);
// 80 x 25, the saved cells and cursor back, the console shut down. The
// caller then ends the program with its status.
void ExitProgram();

}  // namespace dm
