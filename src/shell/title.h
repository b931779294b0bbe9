// The program's title and credit line, as the batch banner and the menu show
// them.
#pragma once

namespace dm {

inline constexpr const char* kTitle = "DIALMAP v3.1";
// At most 27 characters: the menu box holds it beside the title.
inline constexpr const char* kCreditLine = "Prefix directory for L.A.";

}  // namespace dm
