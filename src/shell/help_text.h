// The text of `dialmap --help`.
#pragma once

namespace dm {

// Query forms, options, environment, the data search order, exit statuses
// and examples, as --help prints them on stdout.
const char* HelpText();

}  // namespace dm
