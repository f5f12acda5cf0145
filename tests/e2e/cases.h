// The end-to-end cases, grouped as "startup", "duty", "controls", "window",
// "binary", "tray", "unscripted", "logon", "autostart", "pwmctl" and
// "library", and the walk that stops for screenshots.
#pragma once

#include <vector>

#include "scenario.h"

namespace e2e {

std::vector<Case> AllCases(const Options& options);
std::vector<Case> UnscriptedCases();
std::vector<Case> LogonCases();
std::vector<Case> AutostartCases();
std::vector<Case> PwmctlCases();
std::vector<Case> LibraryCases(const Options& options);
Case ScreenshotWalk();

}  // namespace e2e
