// A case is a table of steps: what the user or the shell does, the SDK calls
// that this adds to the log, how the windows look afterwards and what the
// settings key holds. One runner plays every table against the real program.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "panel_snapshot.h"
#include "program.h"
#include "settings_key.h"

namespace e2e {

struct Options {
  std::string exe;
  std::string pwmctl;  // pwmctl.exe of the same build
  std::string workFolder;
  std::string screenshotFolder;  // empty: no screenshots
};

struct Run {
  const Options& options;
  std::string log;
  Program program;
  std::vector<std::string> expectedLog;
  std::optional<StoredSettings> expectedStored;
};

struct Action {
  using Perform = std::function<bool(Run&, std::string& error)>;
  Action(Perform perform, bool settles = true) : perform(std::move(perform)), settles(settles) {}

  Perform perform;
  // Whether the runner waits for the program to handle what was posted.
  // Not while a popup menu is open: its own loop holds the program.
  bool settles;
};

// An expectation says what it wants and observes what is there, in the same
// words, so that a failure prints both. What a step brings about is watched
// for until it shows or the deadline passes. A steady claim (something that
// already held before the step and must still hold after it) is checked once,
// after the program has handled all the step caused: watched for, it would
// pass at the first moment it holds.
struct Expect {
  std::string wanted;
  std::function<std::string(const Program&)> observe;
  bool steady = false;
};

struct Step {
  Step(std::string what, Action action, std::vector<std::string> calls, std::vector<Expect> expect,
       std::optional<StoredSettings> stored = std::nullopt)
      : what(std::move(what)),
        action(std::move(action)),
        calls(std::move(calls)),
        expect(std::move(expect)),
        stored(stored) {}

  std::string what;
  Action action;
  std::vector<std::string> calls;  // the lines this step adds to the SDK log
  std::vector<Expect> expect;
  std::optional<StoredSettings> stored;  // the key afterwards; unset: as before the step
};

struct Case {
  std::string group;
  std::string name;
  std::optional<StoredSettings> before;  // unset: no key, a first start
  std::vector<Step> steps;
};

// Plays one case from a fresh key and an empty log; false with a report.
bool RunCase(const Options& options, const Case& c, int index, std::string& report);

// SDK log lines.
std::vector<std::string> Calls(int count, const std::string& line);
std::vector<std::string> StartCalls(int count, const std::string& line);

// A real Right key with the focus on "50%", where start-up puts it: 75% is
// sent and stored over the defaults. It proves that keys reach the shown
// panel.
Step RightKeyToSeventyFive();

// The user and the shell.
Action StartProgram();
Action TrayDoubleClick();
Action TrayMenuChoose(int position);  // right-click, then Down to the item and Enter
Action TrayMenuOpen();                // right-click and leave the menu open
Action TrayMenuEscape();
Action Key(int control, UINT key);  // pressed and released
Action KeyDown(int control, UINT key);
Action KeyUp(int control, UINT key);
Action Type(int control, const std::string& characters);
Action SelectAll(int control);  // of an edit box, or of a list's edit field
Action Click(int control);
Action PanelKey(UINT key);  // Enter or Escape on the control panel
Action AboutKey(UINT key);
Action AboutOk();
Action SysCommand(WPARAM command);
Action Power(WPARAM event);
Action EditSettings(const StoredSettings& stored);  // someone edits the key while the program runs
// Real input: keys pressed on the keyboard, going wherever the system sends
// them; the step ends once the program has read them.
Action KeyboardKeys(const std::vector<UINT>& keys);
// Right-click on the tray icon, then real keys in the popup menu.
Action TrayMenuKeys(const std::vector<UINT>& keys);
// Waits until the foreground window has stopped changing.
Action DesktopSettles();
// Characters typed into the edit field of a drop-down list.
Action TypeIntoList(int control, const std::string& characters);
// The shell: the old taskbar goes, taking the program's icon with it; a new
// taskbar broadcasts "TaskbarCreated" to every top-level window.
Action TaskbarGone();
Action TaskbarCreated();
// The exe started once more beside the running program: it must end by
// itself, with exit code 0.
Action SecondStart();
// The shell before its taskbar is up (early in a logon): every icon is
// refused. Ready again, the taskbar takes icons; with `announce` it
// broadcasts "TaskbarCreated", as a new taskbar does.
Action ShellNotReady();
Action ShellReady(bool announce);

// pwmctl.exe run with `arguments` to its end: its exit code and what it
// printed on its two streams must be these.
Action Pwmctl(const std::vector<std::string>& arguments, DWORD exitCode, const std::string& out,
              const std::string& err = "");
// pwmctl's set asked of a program that holds the pipe of this user's session
// and takes the request but never answers: it waits its five seconds, and
// says that the change may still be made.
Action PwmctlMeetsAProgramThatNeverAnswers();
// A well-formed set of the duty as earlier versions took it, WM_COPYDATA to
// the panel with a reply window: the panel answers 0 and sends no reply.
Action SendOldKindRequest(int duty);
// Another program sets a control's text; the program may open a message box
// while it handles the change, so the step does not wait for its end.
Action SetTextFromOutside(int control, const std::string& text);
// The first button of the program's message box.
Action MessageBoxOk();

// Where a screenshot is cropped: around a window, or the tray with the tip
// of the program's icon.
// PopupMenu: the open popup menus together (a menu and its open submenu);
// Box: a dialog of the program other than the panel and the About box.
enum class Area { Panel, About, PopupMenu, TrayTip, Box };
Action Snap(const std::string& name, Area area);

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

}  // namespace e2e
