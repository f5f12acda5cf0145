// The end-to-end cases, grouped as "startup", "duty", "controls", "window",
// "binary", "tray" and "unscripted", and the walk that stops for screenshots.
#pragma once

#include <vector>

#include "scenario.h"

namespace e2e {

std::vector<Case> AllCases();
std::vector<Case> UnscriptedCases();
Case ScreenshotWalk();

}  // namespace e2e
