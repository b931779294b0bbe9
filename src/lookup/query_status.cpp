// A query's status from its answers.
#include "lookup/query_status.h"

namespace dm {

void QueryStatus::Note(const Answer& a) {
  trouble_ = trouble_ || a.dataFailure;
  error_ = error_ || a.kind == AnswerKind::kError;
  found_ = found_ || a.assigned;
}

ExitStatus QueryStatus::Status() const {
  if (trouble_) return ExitStatus::kTrouble;
  return error_ || !found_ ? ExitStatus::kNotFound : ExitStatus::kOk;
}

}  // namespace dm
