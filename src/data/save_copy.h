// The user's own copy of a data set that the search found in a system place
// (an $XDG_DATA_DIRS directory, the installation's share/dialmap): such files
// are read where they are, but never written there. The first open for
// writing copies both files into the user's data directory and moves the
// program there, so that this save and every later one, in this run and the
// next (the search looks there first), go into the copy.
#pragma once

#include <cstdint>
#include <string>

namespace dm {

// Arms the copy for the data set of the working directory: the first
// SaveCopyBeforeWriting copies it into `userDirectory`. An empty or relative
// `userDirectory` (no HOME) is nowhere to copy to: every save is refused.
void CopyBeforeFirstSave(const std::string& userDirectory);

// What every open for writing asks first. Unarmed, or after the copy is made:
// 0 at once. Armed: when `userDirectory` holds no dialmap.dat yet, both files
// of the working directory are written there (created as needed), each under
// a temporary name renamed into place; then the working directory becomes
// `userDirectory` and the copy is disarmed. kNoSaveCopy when any step fails:
// no temporary is left behind, and the copy stays armed.
int16_t SaveCopyBeforeWriting();

}  // namespace dm
