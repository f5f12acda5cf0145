// The "unscripted" group: what a user and the system do that no ordinary
// session does. Real keys after the tray menu has closed, the shell
// restarting, a second start of the program, and stored values the program
// never writes.
#include "cases.h"

#include <resource.h>

namespace e2e {

namespace {

using testing_support::kNoPreset;
using testing_support::PanelSnapshot;

// The line the SDK log gets when nothing is stored. The numbers are port, on or off, frequency and
// duty: port 14, on, 200 Hz, 50%.
const std::string kDefaults = "ZETPWM 14 1 200 50";

// The keys a user types, believing the panel or another window has them.
const std::vector<UINT> kStrayKeys = {VK_RIGHT, VK_UP, VK_TAB, '7', VK_SPACE, VK_ESCAPE, VK_RETURN};

// Several of the stray keys would do something on a shown panel: Right moves the duty choice, and
// Escape ends the program, as the last steps show. On the hidden panel the same keys must leave
// the duty at 50%, the log empty and the program running. The tray menu has to go on working by
// keys all the same: Down, Down, Enter sets 25%, with one line in the log and one save.
Case KeysAfterTheTrayMenu() {
  // Typed keys go to whatever window is in front. PanelInFront is therefore checked before and
  // after the stray keys; without it the case could pass just because another window took them.
  // The waits for the desktop to settle serve the same end, before the menu opens and before the
  // real Right key.
  return {"unscripted",
          "keys typed after the tray menu closed reach nothing while the panel is hidden",
          std::nullopt,
          {
              {"start", StartProgram(), StartCalls(3, kDefaults), {Hidden()}, StoredSettings{6, 7, 200, 50}},
              {"the desktop settles", DesktopSettles(), {}, {}},
              {"tray menu opened", TrayMenuOpen(), {}, {}},
              // The menu made the hidden panel the foreground window.
              {"tray menu closed", TrayMenuEscape(), {}, {Steady(Hidden()), PanelInFront()}},
              {"Right, Up, Tab, 7, Space, Escape, Enter",
               KeyboardKeys(kStrayKeys),
               {},
               {Steady(Hidden()), StillRunning(), Steady(PanelInFront()), Steady(Checked(IDC_DUTY_50))}},
              {"tray menu by keys: Down, Down, Enter (Duty Cycle 25%)",
               TrayMenuKeys({VK_DOWN, VK_DOWN, VK_RETURN}),
               {"ZETPWM 14 1 200 25"},
               {Steady(Hidden()), Checked(IDC_DUTY_25), SliderAt(25)},
               StoredSettings{6, 7, 200, 25}},
              {"Escape, Enter", KeyboardKeys({VK_ESCAPE, VK_RETURN}), {}, {Steady(Hidden()), StillRunning()}},
              {"tray double-click", TrayDoubleClick(), {}, {Shown()}},
              {"the desktop settles", DesktopSettles(), {}, {PanelInFront()}},
              // The focus is on "50%", where start-up put it; the stray keys
              // moved nothing.
              RightKeyToSeventyFive(),
              {"Escape", KeyboardKeys({VK_ESCAPE}), {}, {Exited()}},
          }};
}

// The icon belongs to the hidden panel: showing the panel takes it away, and the close box brings
// it back. "TaskbarCreated" is therefore sent in both states. While hidden, the icon must return;
// while shown, none may appear, or there would be an icon beside an open panel. Closing and
// double-clicking afterwards shows that the message did not upset the normal change between the
// two.
Case ShellRestarts() {
  return {"unscripted",
          "the icon comes back when the shell restarts",
          StoredSettings{6, 7, 200, 37},
          {
              {"start", StartProgram(), StartCalls(3, "ZETPWM 14 1 200 37"), {Hidden(), IconInTray(true)}},
              {"the taskbar goes, with the icon", TaskbarGone(), {}, {Steady(Hidden()), IconInTray(false)}},
              {"a new taskbar starts", TaskbarCreated(), {}, {Steady(Hidden()), IconInTray(true), StillRunning()}},
              {"tray double-click", TrayDoubleClick(), {}, {Shown(), IconInTray(false)}},
              {"a new taskbar starts while the panel is shown",
               TaskbarCreated(),
               {},
               {Steady(Shown()), Steady(IconInTray(false)), StillRunning()}},
              {"close box", SysCommand(SC_CLOSE), {}, {Hidden(), IconInTray(true)}},
              {"tray double-click", TrayDoubleClick(), {}, {Shown(), IconInTray(false)}},
              {"Escape", PanelKey(VK_ESCAPE), {}, {Exited()}},
          }};
}

// The second start is tried in two states. From the tray it must bring the panel to the front and
// take the icon away. With the About box open, the box and not the panel behind it must come to
// the front, as the panel cannot be used until the box is closed. OnePanel is held steady in both,
// so a second window that appears briefly also fails the case.
Case SecondStarts() {
  return {"unscripted",
          "a second start shows the running copy and ends",
          StoredSettings{6, 7, 200, 37},
          {
              {"start", StartProgram(), StartCalls(3, "ZETPWM 14 1 200 37"), {Hidden()}},
              {"the desktop settles", DesktopSettles(), {}, {}},
              {"second start while in the tray",
               SecondStart(),
               {},
               {Shown(), PanelInFront(), IconInTray(false), Steady(OnePanel()), StillRunning()}},
              {"close box", SysCommand(SC_CLOSE), {}, {Hidden(), IconInTray(true)}},
              {"the desktop settles", DesktopSettles(), {}, {}},
              {"tray double-click", TrayDoubleClick(), {}, {Shown()}},
              {"system menu: About", SysCommand(IDM_ABOUTBOX), {}, {AboutShown()}},
              {"second start with the About box open",
               SecondStart(),
               {},
               {Steady(AboutShown()), AboutInFront(), Steady(OnePanel()), StillRunning()}},
              {"About: OK", AboutOk(), {}, {AboutGone(), Shown()}},
              {"Escape", PanelKey(VK_ESCAPE), {}, {Exited()}},
          }};
}

// A stored value the program could not have written reads as its default.
Case StoredValueReadAsDefault(const std::string& name, const StoredSettings& stored, const StoredSettings& restored,
                              const std::string& call, const PanelSnapshot& panel) {
  // `stored` is put in place before the start. `restored` is what must be stored once the program
  // is up, so the default is also written back, not merely used in memory. `call` and `panel` say
  // the same for the board and the window. The message box is ruled out twice, at the start and
  // with the panel shown, because a bad value must be replaced without a word to the user.
  return {"unscripted",
          name,
          stored,
          {
              {"start", StartProgram(), StartCalls(3, call), {Hidden(), Steady(NoMessageBox())}, restored},
              {"tray double-click", TrayDoubleClick(), {}, {Shown(), Shows(panel), Steady(NoMessageBox())}},
              {"Escape", PanelKey(VK_ESCAPE), {}, {Exited()}},
          }};
}

// List places and port numbers differ here: place 3 is Port 3, and one Down leads to place 4,
// which is Port 5. Typing "xy" leaves the list with no selection, -1, and sends nothing to the
// board. The click on 75% then forces a save in that state, which must store place 4 and not -1.
Case TypedPortTextThenRestart() {
  // The second start is the real proof: it reads the settings saved while the list had no
  // selection, and has to come up with Port 5 and 75%.
  return {"unscripted",
          "a save after typing into the port list keeps the port in use",
          StoredSettings{3, 7, 200, 37},
          {
              {"start", StartProgram(), StartCalls(3, "ZETPWM 3 1 200 37"), {Hidden()}},
              {"tray double-click", TrayDoubleClick(), {}, {Shown()}},
              {"Down in the port list: Port 5",
               Key(IDC_PORT_LIST, VK_DOWN),
               {"ZETPWM 5 1 200 37"},
               {Selection(IDC_PORT_LIST, 4)},
               StoredSettings{4, 7, 200, 37}},
              {"two characters typed into the port list",
               TypeIntoList(IDC_PORT_LIST, "xy"),
               {},
               {Selection(IDC_PORT_LIST, -1), StillRunning()}},
              {"75%", Click(IDC_DUTY_75), {"ZETPWM 5 1 200 75"}, {Checked(IDC_DUTY_75)}, StoredSettings{4, 7, 200, 75}},
              {"Escape", PanelKey(VK_ESCAPE), {}, {Exited()}},
              {"next start", StartProgram(), StartCalls(4, "ZETPWM 5 1 200 75"), {Hidden()}},
              {"tray double-click", TrayDoubleClick(), {}, {Shown(), Selection(IDC_PORT_LIST, 4)}},
              {"Escape", PanelKey(VK_ESCAPE), {}, {Exited()}},
          }};
}

// Dropping a list down selects the first entry its text starts with, and so
// does typing into it while it is down, neither telling the program. The
// port list opens on the port in use, and the board gets each port that
// typing reaches.
Case PortListDroppedAfterTyping() {
  // "Port 1" is also how Port 14 begins, at place 6, before Port 15 at place 7. Going by the text
  // alone, the list would therefore not open on 7, the port in use. "port 3" is then typed with
  // the list down: the first letter already matches Port 0, the letters up to the space keep it,
  // and the 3 moves on to Port 3. The log has two lines for six characters, as a match that stays
  // the same is not sent again.
  return {"unscripted",
          "a port list dropped down after typing opens on the port in use",
          StoredSettings{7, 7, 200, 37},
          {
              {"start", StartProgram(), StartCalls(3, "ZETPWM 15 1 200 37"), {Hidden()}},
              {"tray double-click", TrayDoubleClick(), {}, {Shown()}},
              {"the port list's text selected", SelectAll(IDC_PORT_LIST), {}, {}},
              {"\"Port 1\" typed over it",
               TypeIntoList(IDC_PORT_LIST, "Port 1"),
               {},
               {Selection(IDC_PORT_LIST, -1), Text(IDC_PORT_LIST, "Port 1")}},
              {"F4: the list drops down", Key(IDC_PORT_LIST, VK_F4), {}, {Selection(IDC_PORT_LIST, 7)}},
              {"the port list's text selected", SelectAll(IDC_PORT_LIST), {}, {}},
              {"\"port 3\" typed over it",
               TypeIntoList(IDC_PORT_LIST, "port 3"),
               {"ZETPWM 0 1 200 37", "ZETPWM 3 1 200 37"},
               {Selection(IDC_PORT_LIST, 3)},
               StoredSettings{3, 7, 200, 37}},
              {"F4: the list closes", Key(IDC_PORT_LIST, VK_F4), {}, {Steady(Selection(IDC_PORT_LIST, 3))}},
              {"75%", Click(IDC_DUTY_75), {"ZETPWM 3 1 200 75"}, {Checked(IDC_DUTY_75)}, StoredSettings{3, 7, 200, 75}},
              {"Escape", PanelKey(VK_ESCAPE), {}, {Exited()}},
          }};
}

// A save after typing into the frequency list stores it without a selection;
// the list still drops down on the entry in use, here "Customize", although
// its frequency is also a preset's.
Case FrequencyListDroppedAfterASave() {
  // The stored pair is chosen to be ambiguous: entry 0 with 200 Hz, although 200 Hz also has entry
  // 7. Typing "2" clears the selection, and the click on 75% saves it as -1. Dropping the list
  // must then give entry 0, so neither the typed "2" nor the frequency may decide. Reopening sends
  // nothing to the board, and the next click stores 0 again.
  return {
      "unscripted",
      "a frequency list dropped down after a save opens on the entry in use",
      StoredSettings{6, 0, 200, 37},
      {
          {"start", StartProgram(), StartCalls(3, "ZETPWM 14 1 200 37"), {Hidden()}},
          {"tray double-click", TrayDoubleClick(), {}, {Shown()}},
          {"the frequency list's text selected", SelectAll(IDC_FREQ_LIST), {}, {}},
          {"\"2\" typed over it", TypeIntoList(IDC_FREQ_LIST, "2"), {}, {Selection(IDC_FREQ_LIST, -1)}},
          {"75%", Click(IDC_DUTY_75), {"ZETPWM 14 1 200 75"}, {Checked(IDC_DUTY_75)}, StoredSettings{6, -1, 200, 75}},
          {"F4: the list drops down",
           Key(IDC_FREQ_LIST, VK_F4),
           {},
           {Selection(IDC_FREQ_LIST, 0), Text(IDC_FREQ_LIST, "Customize")}},
          {"F4: the list closes", Key(IDC_FREQ_LIST, VK_F4), {}, {Steady(Selection(IDC_FREQ_LIST, 0))}},
          {"25%", Click(IDC_DUTY_25), {"ZETPWM 14 1 200 25"}, {Checked(IDC_DUTY_25)}, StoredSettings{6, 0, 200, 25}},
          {"Escape", PanelKey(VK_ESCAPE), {}, {Exited()}},
      }};
}

}  // namespace

// The four stored-value cases change one field each, and the others must survive: the duty stays
// 37 throughout. A frequency of -5 becomes 200 but keeps entry 0, so the panel shows 200 in an
// enabled box; with 123456 the entry is 7 and the box stays disabled. Ports are stored as list
// places, so 9 and -1 are places outside the list, and both become place 6, Port 14.
std::vector<Case> UnscriptedCases() {
  return {
      KeysAfterTheTrayMenu(),
      ShellRestarts(),
      SecondStarts(),
      StoredValueReadAsDefault("stored Freq 123456 reads as 200", {6, 7, 123456, 37}, {6, 7, 200, 37},
                               "ZETPWM 14 1 200 37", {6, 7, "200", false, 37, "37%", kNoPreset, true, 9}),
      StoredValueReadAsDefault("stored Freq -5 reads as 200", {6, 0, -5, 37}, {6, 0, 200, 37}, "ZETPWM 14 1 200 37",
                               {6, 0, "200", true, 37, "37%", kNoPreset, true, 9}),
      StoredValueReadAsDefault("stored Port 9 reads as Port 14", {9, 7, 200, 37}, {6, 7, 200, 37}, "ZETPWM 14 1 200 37",
                               {6, 7, "200", false, 37, "37%", kNoPreset, true, 9}),
      StoredValueReadAsDefault("stored Port -1 reads as Port 14", {-1, 7, 200, 37}, {6, 7, 200, 37},
                               "ZETPWM 14 1 200 37", {6, 7, "200", false, 37, "37%", kNoPreset, true, 9}),
      TypedPortTextThenRestart(),
      PortListDroppedAfterTyping(),
      FrequencyListDroppedAfterASave(),
  };
}

}  // namespace e2e
