// The one way the maintenance screens change the prefix file: single bytes
// written in place, opened read/write in compatibility sharing and closed again.
#pragma once

#include <cstdint>
#include <string>

namespace dm {

// Writes bytes[0] at 1-based position, bytes[1] at position + 1, ... all or
// nothing: a range that passes the end of the file is refused before its first
// byte (kShortTransfer). Returns 0 when every byte was written, else the error
// code of the open or of the write.
int16_t WritePrefixBytes(int32_t position, const std::string& bytes);

}  // namespace dm
