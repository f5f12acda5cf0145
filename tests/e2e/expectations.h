// What a step expects: the lines it adds to the SDK log, and what the
// program's windows, controls and process, the tray icon, the foreground,
// message boxes, the whole panel and the Task Scheduler's tasks show.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "panel_snapshot.h"
#include "case_steps.h"

namespace e2e {

// The lines a step adds to the SDK log: `line` `count` times, after the
// library's ZETPWMInit for a start.
std::vector<std::string> Calls(int count, const std::string& line);
std::vector<std::string> StartCalls(int count, const std::string& line);

// What the windows show.
Expect Shown();
Expect Hidden();
Expect Exited();
Expect ExitCode(DWORD code);
// The program still runs and answers on its panel: a steady claim.
Expect StillRunning();
// The same expectation as a steady claim.
Expect Steady(Expect expect);
Expect Checked(int control);
Expect Unchecked(int control);
Expect Enabled(int control);
Expect Disabled(int control);
Expect FollowersEnabled(bool enabled);  // the nine controls that "PWM Enable" governs
Expect Text(int control, const std::string& text);
Expect Selection(int control, int index);
Expect SliderAt(int position);
Expect AboutShown();
Expect AboutGone();
Expect PanelEnabled(bool enabled);
Expect IconInTray(bool shown);  // the program's icon (the panel's, id 1)
Expect PanelInFront();          // the foreground window
Expect AboutInFront();
Expect OnePanel();                                // one control panel in the session, of whatever process
Expect NoMessageBox();                            // no window of the program beside the panel and the About box
Expect MessageBoxUp(const std::string& caption);  // that window, with this caption
// That window, with this text; each value of `stand` read in its text is
// compared as its placeholder ("<program>" for the program's path).
Expect MessageBoxSays(const std::string& text, const std::vector<std::pair<std::string, std::string>>& stand);

// The whole control panel.
Expect Shows(const testing_support::PanelSnapshot& snapshot);

// The Task Scheduler's file of the task `path` ("name" in the root folder,
// "folder\\name" in another) is there, or not.
Expect TaskFile(const std::string& path, bool there);
// The scheduler's folder `folder` holds no task (or is not there).
Expect NoTaskIn(const std::string& folder);

}  // namespace e2e
