// The end-to-end cases, grouped as "startup", "duty", "controls", "window",
// "binary", "tray", "unscripted", "logon", "autostart", "pwmctl", "library"
// and "profiles", and the walk that stops for screenshots.
#pragma once

#include <vector>

#include "scenario.h"

namespace e2e {

std::vector<Case> AllCases(const Options& options);
std::vector<Case> UnscriptedCases();
std::vector<Case> LogonCases();
std::vector<Case> AutostartCases();
std::vector<Case> PwmctlCases();
std::vector<Case> ProfileCases();
std::vector<Case> LibraryCases(const Options& options);
Case ScreenshotWalk();

// The walk's steps of the profiles: three profiles made with the registry
// editor, the tray menu opened on "Profiles" and closed again, the profile
// dialog opened and closed with Escape.
Action MakeProfiles();
Action ProfilesMenuOpen();
Action ProfilesMenuClosed();
Action ProfileDialogOpened();
Action ProfileDialogEscape();

}  // namespace e2e
