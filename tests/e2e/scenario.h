// The case runner: one runner plays every table of steps (case_steps.h) against
// the real program. A case file includes this header and has every word of
// its tables: the user's and the shell's actions (user_actions.h), those of
// other programs, pwmctl and the Task Scheduler (other_programs.h), and
// what a step expects (expectations.h).
#pragma once

#include <string>

#include "expectations.h"
#include "other_programs.h"
#include "case_steps.h"
#include "user_actions.h"

namespace e2e {

// Plays one case from a fresh key and an empty log; false with a report.
bool RunCase(const Options& options, const Case& c, int index, std::string& report);

}  // namespace e2e
