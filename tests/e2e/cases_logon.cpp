// The "logon" group: what makes the program one to leave running. "Exit"
// in the tray menu, a taskbar made anew while the icon is there, a second
// start while Explorer has taken the icon, and a start before the taskbar
// takes icons. "Start with Windows" has a group of its own ("autostart").
#include "cases.h"

#include <resource.h>

namespace e2e {

namespace {

const std::string kDefaults = "ZETPWM 14 1 200 50";
const StoredSettings kDefaultSettings{6, 7, 200, 50};

Step ExitFromTheTray() { return {"tray menu: Exit", TrayMenuChooseItem(ID_TRAY_EXIT), {}, {Exited(), ExitCode(0)}}; }

Case ExitFromTheTrayMenu() {
  return {"logon",
          "Exit in the tray menu ends the hidden program",
          std::nullopt,
          {
              {"start", StartProgram(), StartCalls(3, kDefaults), {Hidden(), IconInTray(true)}, kDefaultSettings},
              {"tray menu: Exit", TrayMenuChooseItem(ID_TRAY_EXIT), {}, {Exited(), ExitCode(0), IconInTray(false)}},
          }};
}

// A taskbar made for a new display scale keeps its icons; the program keeps
// its one icon and stays hidden. A single removal then takes the icon: there
// was one.
Case NewTaskbarWithTheIconThere() {
  return {
      "logon",
      "a new taskbar while the icon is there leaves the program hidden with its one icon",
      std::nullopt,
      {
          {"start", StartProgram(), StartCalls(3, kDefaults), {Hidden(), IconInTray(true)}, kDefaultSettings},
          {"\"TaskbarCreated\", the icon still there",
           TaskbarCreated(),
           {},
           {Steady(Hidden()), Steady(IconInTray(true)), StillRunning()}},
          {"the icon removed once", TaskbarGone(), {}, {IconInTray(false), Steady(Hidden())}},
          {"\"TaskbarCreated\" again: the icon comes back", TaskbarCreated(), {}, {IconInTray(true), Steady(Hidden())}},
          ExitFromTheTray(),
      }};
}

Case SecondStartWithTheIconGone() {
  return {"logon",
          "a second start shows the panel while Explorer has taken the icon",
          std::nullopt,
          {
              {"start", StartProgram(), StartCalls(3, kDefaults), {Hidden()}, kDefaultSettings},
              {"the taskbar goes, with the icon", TaskbarGone(), {}, {IconInTray(false), Steady(Hidden())}},
              {"second start", SecondStart(), {}, {Shown(), Steady(IconInTray(false)), OnePanel()}},
              {"Escape", PanelKey(VK_ESCAPE), {}, {Exited(), ExitCode(0)}},
          }};
}

Case StartBeforeTheTaskbar() {
  return {"logon",
          "a start before the taskbar takes icons stays shown, and goes into the tray once it does",
          std::nullopt,
          {
              {"no taskbar yet", ShellNotReady(), {}, {}},
              {"start",
               StartProgram(),
               StartCalls(3, kDefaults),
               {Shown(), Steady(IconInTray(false)), StillRunning()},
               kDefaultSettings},
              // No "TaskbarCreated": the program's own retry finds the taskbar.
              {"the taskbar takes icons", ShellReady(false), {}, {Hidden(), IconInTray(true)}},
              ExitFromTheTray(),
          }};
}

Case PanelUsedBeforeTheTaskbar() {
  return {"logon",
          "a panel the user took to before the taskbar came stays shown",
          std::nullopt,
          {
              {"no taskbar yet", ShellNotReady(), {}, {}},
              {"start", StartProgram(), StartCalls(3, kDefaults), {Shown()}, kDefaultSettings},
              {"the desktop settles", DesktopSettles(), {}, {PanelInFront()}},
              RightKeyToSeventyFive(),
              {"the taskbar starts and says so",
               ShellReady(true),
               {},
               {Steady(Shown()), Steady(IconInTray(false)), StillRunning()}},
              {"close box", SysCommand(SC_CLOSE), {}, {Hidden(), IconInTray(true)}},
              ExitFromTheTray(),
          }};
}

}  // namespace

std::vector<Case> LogonCases() {
  return {ExitFromTheTrayMenu(), NewTaskbarWithTheIconThere(), SecondStartWithTheIconGone(), StartBeforeTheTaskbar(),
          PanelUsedBeforeTheTaskbar()};
}

}  // namespace e2e
