// The soak: the real program driven for a long time with random actions, and
// started many times in a row, watching for what only shows over time (a
// leak, a rare crash, a stall) besides every promise a single action keeps.
#pragma once

#include <string>

#include "scenario.h"

namespace e2e {

struct SoakOptions {
  Options run;
  long actions = 10000;  // random actions in one session
  int starts = 200;      // starts in a row
  unsigned seed = 0;     // of the random actions
};

// One session of random actions, checked after each, then the program's
// kernel handles and commit charge over the session, the settings key, and
// what a restart sends. Prints progress; false with a report.
bool SoakSession(const SoakOptions& options, std::string& report);

// Start, in the tray, double-click, Escape: so many times in a row, each
// ending by itself with exit code 0 within the deadline.
bool SoakStarts(const SoakOptions& options, std::string& report);

// Ends the program as its user does: the panel shown (out of the tray, the
// About box closed), then Escape. False when it does not end with exit code
// 0 in time.
bool EndByEscape(Run& run, std::string& error);

}  // namespace e2e
