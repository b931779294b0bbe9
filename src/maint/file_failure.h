// What the maintenance screens say when a data file cannot be read or saved:
// one error line of the common form with the file's name as its subject.
#pragma once

#include <cstdint>
#include <string>

namespace dm {

// "Can't save: the file is in use" and the like, for an error code of the file routines.
std::string SaveFailureText(int16_t errorCode);
// "Can't read: the file is missing" and the like.
std::string ReadFailureText(int16_t errorCode);

}  // namespace dm
