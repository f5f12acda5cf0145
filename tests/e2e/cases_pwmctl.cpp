// The "pwmctl" group: the real pwmctl.exe of the build against the real
// program. Every set is one line in the SDK log and one save; the panel shows
// the values afterwards; what pwmctl prints and its exit code are checked
// with each run.
#include "cases.h"

#include <resource.h>

namespace e2e {

namespace {

using testing_support::kNoPreset;

// Compared with pwmctl's error output in full, together with exit code 1, so a change to the
// program's wording has to be made here too.
const char kNotRunning[] =
    "pwmctl: R412 PWM Control is not running. Start R412_PWM_Utility.exe (it asks for administrator rights), then "
    "try again.\n";
// One text for three kinds of box, expected with exit code 4. It tells the user to close the box,
// since the same command works once that is done.
const char kBusy[] =
    "pwmctl: R412 PWM Control refused: a message box, the About box or the profile dialog of the program is open. "
    "Close it, then try again.\n";

// The steps build on each other: a set that names one option must keep what the steps before it
// left in the others, which is why port 3 stays through the frequency and duty steps. Each
// successful set is checked in four places: pwmctl's answer, the line in the SDK log, the panel,
// and in most steps the stored settings. Status, the refused duty of 101 and show expect an empty
// log. Exit codes here are 0 for success, 1 with no program running and 2 for a value out of
// range.
Case EachCommand() {
  // Log lines carry real values, stored settings carry list places: port 14 is place 6, port 3 is
  // place 3, port 15 is place 7. A frequency that has an entry selects it and greys the box, as
  // 1000 Hz does with entry 5; 1234 Hz has none, so entry 0 is selected and the box is enabled.
  // Switching off and on leaves the stored settings as they were, because they have no field for
  // it.
  return {"pwmctl",
          "status, set of each option and of all at once, show, exit, and no program",
          StoredSettings{6, 7, 200, 37},
          {
              {"pwmctl status, no program", Pwmctl({"status"}, 1, "", kNotRunning), {}, {}},
              {"start", StartProgram(), StartCalls(3, "ZETPWM 14 1 200 37"), {Hidden()}},
              {"pwmctl", Pwmctl({}, 0, "Port 14, 200 Hz, 37%, on\n"), {}, {Steady(Hidden())}},
              {"pwmctl status --json",
               Pwmctl({"status", "--json"}, 0, "{\"port\":14,\"frequency\":200,\"duty\":37,\"enabled\":true}\n"),
               {},
               {}},
              {"pwmctl set --port 3",
               Pwmctl({"set", "--port", "3"}, 0, "Port 3, 200 Hz, 37%, on\n"),
               {"ZETPWM 3 1 200 37"},
               {Selection(IDC_PORT_LIST, 3), Steady(Hidden())},
               StoredSettings{3, 7, 200, 37}},
              {"pwmctl set --freq 1000",
               Pwmctl({"set", "--freq", "1000"}, 0, "Port 3, 1000 Hz, 37%, on\n"),
               {"ZETPWM 3 1 1000 37"},
               {Selection(IDC_FREQ_LIST, 5), Text(IDC_CUSTOM_FREQ, "1000"), Disabled(IDC_CUSTOM_FREQ)},
               StoredSettings{3, 5, 1000, 37}},
              {"pwmctl set --freq=1234",
               Pwmctl({"set", "--freq=1234"}, 0, "Port 3, 1234 Hz, 37%, on\n"),
               {"ZETPWM 3 1 1234 37"},
               {Selection(IDC_FREQ_LIST, 0), Text(IDC_CUSTOM_FREQ, "1234"), Enabled(IDC_CUSTOM_FREQ)},
               StoredSettings{3, 0, 1234, 37}},
              {"pwmctl set --duty 75",
               Pwmctl({"set", "--duty", "75"}, 0, "Port 3, 1234 Hz, 75%, on\n"),
               {"ZETPWM 3 1 1234 75"},
               {SliderAt(75), Text(IDC_DUTY_LABEL, "75%"), Checked(IDC_DUTY_75)},
               StoredSettings{3, 0, 1234, 75}},
              {"pwmctl set --off",
               Pwmctl({"set", "--off"}, 0, "Port 3, 1234 Hz, 75%, off\n"),
               {"ZETPWM 3 0 1234 75"},
               {Unchecked(IDC_PWM_ENABLE), FollowersEnabled(false)},
               StoredSettings{3, 0, 1234, 75}},
              {"pwmctl set --on --json",
               Pwmctl({"set", "--on", "--json"}, 0, "{\"port\":3,\"frequency\":1234,\"duty\":75,\"enabled\":true}\n"),
               {"ZETPWM 3 1 1234 75"},
               {Checked(IDC_PWM_ENABLE), FollowersEnabled(true)}},
              // One call: a new port must not first get the old duty.
              {"pwmctl set all at once",
               Pwmctl({"set", "--port", "15", "--freq", "5000", "--duty", "42", "--off"}, 0,
                      "Port 15, 5000 Hz, 42%, off\n"),
               {"ZETPWM 15 0 5000 42"},
               {Shows({7, 3, "5000", false, 42, "42%", 3, false, 0}), Steady(Hidden())},
               StoredSettings{7, 3, 5000, 42}},
              {"pwmctl set --duty 101: refused before anything is sent",
               Pwmctl({"set", "--duty", "101"}, 2, "", "pwmctl: --duty 101: the duty is 0 to 100 %\n"),
               {},
               {Steady(SliderAt(42))}},
              {"the desktop settles", DesktopSettles(), {}, {}},
              {"pwmctl show",
               Pwmctl({"show"}, 0, ""),
               {},
               {Shown(), IconInTray(false), PanelInFront(), Steady(OnePanel())}},
              {"pwmctl set --duty 100 --on, shown",
               Pwmctl({"set", "--duty", "100", "--on"}, 0, "Port 15, 5000 Hz, 100%, on\n"),
               {"ZETPWM 15 1 5000 100"},
               {Shows({7, 3, "5000", false, 100, "100%", 4, true, 9}), Steady(Shown())},
               StoredSettings{7, 3, 5000, 100}},
              {"pwmctl exit", Pwmctl({"exit"}, 0, ""), {}, {Exited()}},
              {"pwmctl status, ended", Pwmctl({"status"}, 1, "", kNotRunning), {}, {}},
          }};
}

// Set and exit are refused while a box is open, but status still answers, since it changes
// nothing. The refused commands expect no line in the log, and the slider has to stay at 37.
// Closing the box must be enough to make pwmctl work again, which the last set shows.
Case RefusedWhileABoxIsOpen() {
  // 1234 Hz has no list entry, so the case starts on entry 0, where the frequency box is in use.
  // The order in the log matters: 123456 comes with the message box's OK, not with the text put
  // in, and the refused 500 must not appear before it. Sent again afterwards, 500 selects entry 6.
  return {"pwmctl",
          "refused while the About box or the length message is open",
          StoredSettings{6, 0, 1234, 37},
          {
              {"start", StartProgram(), StartCalls(3, "ZETPWM 14 1 1234 37"), {Hidden()}},
              {"tray double-click", TrayDoubleClick(), {}, {Shown()}},
              {"system menu: About", SysCommand(IDM_ABOUTBOX), {}, {AboutShown(), PanelEnabled(false)}},
              {"pwmctl set --duty 80", Pwmctl({"set", "--duty", "80"}, 4, "", kBusy), {}, {Steady(SliderAt(37))}},
              {"pwmctl exit", Pwmctl({"exit"}, 4, "", kBusy), {}, {StillRunning(), Steady(AboutShown())}},
              {"pwmctl status", Pwmctl({"status"}, 0, "Port 14, 1234 Hz, 37%, on\n"), {}, {}},
              {"About: OK", AboutOk(), {}, {AboutGone(), PanelEnabled(true)}},
              // Only another program can put six digits into the box: the
              // program shows its length message from inside the box's
              // handler, which sends the number once the message is closed.
              {"six digits put into the box",
               SetTextFromOutside(IDC_CUSTOM_FREQ, "123456"),
               {},
               {MessageBoxUp("R412_PWM_Utility"), PanelEnabled(false)}},
              {"pwmctl set --freq 500", Pwmctl({"set", "--freq", "500"}, 4, "", kBusy), {}, {}},
              {"message box: OK",
               MessageBoxOk(),
               {"ZETPWM 14 1 123456 37"},
               {NoMessageBox(), PanelEnabled(true)},
               StoredSettings{6, 0, 123456, 37}},
              {"pwmctl set --freq 500, afterwards",
               Pwmctl({"set", "--freq", "500"}, 0, "Port 14, 500 Hz, 37%, on\n"),
               {"ZETPWM 14 1 500 37"},
               {Selection(IDC_FREQ_LIST, 6), Text(IDC_CUSTOM_FREQ, "500")},
               StoredSettings{6, 6, 500, 37}},
              {"Escape", PanelKey(VK_ESCAPE), {}, {Exited()}},
          }};
}

// An open tray menu is not treated like an open box: exit gets code 0 here, where the About box
// gives 4. Nothing is stored beforehand, so the start uses port 14, 200 Hz and 50% and is expected
// to save them as {6, 7, 200, 50}. The menu is left open on purpose; no step closes it before
// pwmctl runs.
Case ExitWithTheTrayMenuOpen() {
  return {"pwmctl",
          "exit while the tray menu is open closes the menu and ends the program",
          std::nullopt,
          {
              {"start", StartProgram(), StartCalls(3, "ZETPWM 14 1 200 50"), {Hidden()}, StoredSettings{6, 7, 200, 50}},
              {"tray menu opened", TrayMenuOpen(), {}, {}},
              {"pwmctl exit", Pwmctl({"exit"}, 0, ""), {}, {Exited()}},
          }};
}

// There is no start step, because the real program would answer. The action does the whole check
// itself, so the step lists neither log lines nor expectations.
Case ProgramThatNeverAnswers() {
  return {"pwmctl",
          "a program that never answers: pwmctl gives up after 5 s",
          std::nullopt,
          {
              {"pwmctl set --duty 80", PwmctlMeetsAProgramThatNeverAnswers(), {}, {}},
          }};
}

// The window message that earlier versions took requests by is closed: a
// well-formed set sent that way changes nothing, and pwmctl still works.
Case OldKindRequestChangesNothing() {
  // The duty asked for, 80, differs from the stored 37, so any effect would show. It is looked for
  // in four places: the log stays empty, the slider stays at 37, the stored settings are unchanged
  // and pwmctl still reports 37%.
  return {"pwmctl",
          "a request of the old kind, as WM_COPYDATA, changes nothing",
          StoredSettings{6, 7, 200, 37},
          {
              {"start", StartProgram(), StartCalls(3, "ZETPWM 14 1 200 37"), {Hidden()}},
              {"WM_COPYDATA: set the duty to 80",
               SendOldKindRequest(80),
               {},
               {Steady(SliderAt(37))},
               StoredSettings{6, 7, 200, 37}},
              {"pwmctl status", Pwmctl({"status"}, 0, "Port 14, 200 Hz, 37%, on\n"), {}, {}},
              {"pwmctl exit", Pwmctl({"exit"}, 0, ""), {}, {Exited()}},
          }};
}

}  // namespace

std::vector<Case> PwmctlCases() {
  return {EachCommand(), RefusedWhileABoxIsOpen(), ExitWithTheTrayMenuOpen(), ProgramThatNeverAnswers(),
          OldKindRequestChangesNothing()};
}

}  // namespace e2e
