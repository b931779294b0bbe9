// The exit status of one query, from the answers its report gave: the one
// rule that the screens, the machine formats and the pictures all follow.
#pragma once

#include "lookup/answers.h"
#include "screen/exit_status.h"

namespace dm {

// Fed every answer of one query. A query is found when at least one of its
// answers is assigned: a bare prefix need not be assigned in all seven area
// codes, nor an area code in all its prefixes.
class QueryStatus {
 public:
  void Note(const Answer& a);
  // kTrouble when a data file could not be read, kNotFound for an error
  // answer or when none was assigned (no answer at all too), else kOk.
  ExitStatus Status() const;

 private:
  bool trouble_ = false;
  bool error_ = false;
  bool found_ = false;
};

}  // namespace dm
