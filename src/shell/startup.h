// The entry's start-up, the batch run and the one orderly exit.
#pragma once

#include <string>

namespace dm {

// True when the tail selects the menu: empty or spaces only.
bool IsMenuTail(const std::string& commandTail);
// Runs the program on a command tail with the console already set up.
// Returns the exit status.
int RunProgram(const std::string& commandTail);
// Answers every word of the tail, then the final prompt.
void BatchRun(const std::string& commandTail);
// 80 x 25, the saved cells and cursor back, the console shut down. The
// caller then ends the program with status 0.
void ExitProgram();

}  // namespace dm
