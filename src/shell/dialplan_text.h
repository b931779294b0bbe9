// The three text forms of a dial plan below its header: the runs as
// tab-separated lines, one POSIX extended regular expression per class, and
// an extensions.conf fragment of one context per class. Pure: the plan in,
// the text out.
#pragma once

#include <string>
#include <vector>

#include "lookup/dial_plan.h"
#include "shell/options.h"

namespace dm {

// The expression of a class that has no number: the anchor after a digit
// can match in no line, in every engine.
inline constexpr const char* kMatchesNothing = "^[0-9]^";

// "LOCAL", "ZONE2", "TOLL" or "LD".
std::string PlanClassName(CallClass callClass);
// A digit set in a bracket expression: "5", "[0-9]", "[2-57]".
std::string RegexDigits(DigitSet digits);
// A digit set in a PBX pattern: "5", "X" (0-9), "Z" (1-9), "N" (2-9), "[2-57]".
std::string AsteriskDigits(DigitSet digits);
// The expression that matches exactly the ten-digit numbers of the class,
// with or without a leading 1: "^1?(818(...)|(213|310)(...))[0-9]{4}$";
// kMatchesNothing when the class has no number.
std::string ClassRegex(const ClassPlan& plan);
// The plan as `format` writes it: one line per run ("LOCAL\t818\t201\t206"),
// per class ("LOCAL\t" and its expression), or per pattern and form (the
// ten-digit and the 1 + ten-digit numbers, and the seven-digit ones of the
// area code of index homeArea; 0 for none), each exten line followed by its
// "same => n,Return()".
std::string DialPlanBody(DialPlanFormat format, const std::vector<ClassPlan>& plan, int homeArea);

}  // namespace dm
