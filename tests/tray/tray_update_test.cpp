// How a change of the icon or the tip reaches the shell while the icon is in
// the tray: once the program is about to wait for input, in one NIM_MODIFY
// for any number of changes before that, and not at all when the shell shows
// them already; also when the program waits inside a popup menu or a message
// box, and when the change comes while it waits.
#include <cstring>
#include <string>

#include "resource.h"
#include "tray_fixture.h"

namespace {

using winsim::Entry;

HICON OnIcon() { return ::LoadIconW(GetModuleHandleA(nullptr), MAKEINTRESOURCEW(IDR_MAINFRAME)); }
HICON OffIcon() { return ::LoadIconW(GetModuleHandleA(nullptr), MAKEINTRESOURCEW(IDI_PWM_OFF)); }

// The dialog in the tray with the on icon and the tip "start".
void InTray(TrayTestDialog& dialog) {
  dialog.m_onInit = [](TrayTestDialog& d) {
    d.SetTrayIcon(OnIcon());
    d.SetTrayTip("start");
    d.SetTrayMenu(IDR_TRAY_MENU);
    Minimise(d);
  };
}

// What the shell shows: the icon's resource and the tip.
std::string ShellShows() {
  std::vector<winsim::TrayIcon> icons = winsim::TrayIcons();
  if (icons.size() != 1) return std::to_string(icons.size()) + " icons";
  return std::to_string(winsim::IconResourceId(icons[0].icon)) + " \"" + icons[0].tip + "\"";
}

std::string Shows(int icon, const char* tip) { return std::to_string(icon) + " \"" + tip + "\""; }

struct UpdateRow {
  const char* name;
  void (*act)(TrayTestDialog& dialog);  // in one step, with the icon in the tray
  std::vector<Entry> expected;          // shell calls until the loop next waits
  int icon;                             // what the shell shows then
  const char* tip;
};
void PrintTo(const UpdateRow& row, std::ostream* out) { *out << row.name; }

// Commands 11, 12 and 13 each change the tray (1 and 2 would be IDOK and
// IDCANCEL).
void ChangeByCommand(TrayTestDialog& dialog, UINT id) {
  dialog.ModifyTrayIcon(id % 2 ? OffIcon() : OnIcon(), ("command " + std::to_string(id)).c_str());
}

const UpdateRow kUpdates[] = {
    {"OneChange",
     [](TrayTestDialog& d) { d.ModifyTrayIcon(OffIcon(), "off"); },
     {Shell("NIM_MODIFY", true)},
     IDI_PWM_OFF,
     "off"},
    {"ThreeChangesInOneHandler",
     [](TrayTestDialog& d) {
       d.ModifyTrayIcon(OffIcon(), "a");
       d.ModifyTrayIcon(OnIcon(), "b");
       d.ModifyTrayIcon(OffIcon(), "c");
     },
     {Shell("NIM_MODIFY", true)},
     IDI_PWM_OFF,
     "c"},
    {"ChangesOfMessagesHandledInOneGo",
     [](TrayTestDialog& d) {
       d.m_onCommand = ChangeByCommand;
       for (WPARAM id : {11, 12, 13}) d.PostMessage(WM_COMMAND, id, 0);
     },
     {Shell("NIM_MODIFY", true)},
     IDI_PWM_OFF,
     "command 13"},
    // Sent from another thread or process while the loop waits inside
    // GetMessage: the change wakes the loop.
    {"ChangeWhileTheLoopWaits",
     [](TrayTestDialog& d) {
       d.m_onCommand = ChangeByCommand;
       d.SendMessage(WM_COMMAND, 12, 0);
     },
     {Shell("NIM_MODIFY", true)},
     IDR_MAINFRAME,
     "command 12"},
    {"ChangeAndBack",
     [](TrayTestDialog& d) {
       d.ModifyTrayIcon(OffIcon(), "off");
       d.ModifyTrayIcon(OnIcon(), "start");
     },
     {},
     IDR_MAINFRAME,
     "start"},
    {"SameIconAndTip", [](TrayTestDialog& d) { d.ModifyTrayIcon(OnIcon(), "start"); }, {}, IDR_MAINFRAME, "start"},
    {"NullParts", [](TrayTestDialog& d) { d.ModifyTrayIcon(nullptr, nullptr); }, {}, IDR_MAINFRAME, "start"},
    {"TipOnly",
     [](TrayTestDialog& d) { d.ModifyTrayIcon(nullptr, "tip"); },
     {Shell("NIM_MODIFY", true)},
     IDR_MAINFRAME,
     "tip"},
    // Out of the tray and back: the add carries the last change, and nothing
    // is left to tell the shell. (The test's dialog stays visible throughout.)
    {"ChangeThenBackIntoTheTray",
     [](TrayTestDialog& d) {
       d.ModifyTrayIcon(OffIcon(), "off");
       d.ShowFromTray();
       d.ModifyTrayIcon(OnIcon(), "again");
       Minimise(d);
     },
     {Shell("NIM_DELETE", true), Shell("NIM_ADD", true), Window("hidden")},
     IDR_MAINFRAME,
     "again"},
};

using UpdateTest = TrayTableTest<UpdateRow>;

TEST_P(UpdateTest, ShellHearsOnceWhenTheProgramWaits) {
  const UpdateRow& row = GetParam();
  TrayTestDialog dialog;
  InTray(dialog);
  std::string after;
  std::vector<Entry> during, seen;
  Run(dialog, {[&] {
                 row.act(dialog);
                 during = Seen();
               },
               [&] {
                 seen = Seen();
                 after = ShellShows();
               }});
  EXPECT_EQ(Shows(row.icon, row.tip), after);
  EXPECT_SEQUENCE(row.expected, seen);
  for (const Entry& entry : during) {
    EXPECT_NE("NIM_MODIFY", entry.arguments.at(0)) << "the shell heard of a change before the loop waited";
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, UpdateTest, ::testing::ValuesIn(kUpdates), RowName<UpdateRow>);

// A change the shell refuses is not tried again whenever the loop waits (a
// shell that is gone would get a call at every idle), but with the next
// change, also one to the same icon and tip.
TEST_F(TrayTest, RefusedChangeIsTriedAgainWithTheNextChange) {
  TrayTestDialog dialog;
  InTray(dialog);
  std::vector<Entry> refused, idle, again;
  std::string shown;
  Run(dialog, {[&] {
                 winsim::FailNextShellNotifyIcon();
                 dialog.ModifyTrayIcon(OffIcon(), "off");
               },
               [&] {
                 refused = Seen();
                 winsim::GetJournal().Clear();
                 dialog.PostMessage(WM_COMMAND, 7, 0);
               },
               [&] {
                 idle = Seen();
                 dialog.ModifyTrayIcon(OffIcon(), "off");
               },
               [&] {
                 again = Seen();
                 shown = ShellShows();
               }});
  EXPECT_SEQUENCE((std::vector<Entry>{Shell("NIM_MODIFY", false)}), refused);
  EXPECT_SEQUENCE(std::vector<Entry>{}, idle);
  EXPECT_SEQUENCE((std::vector<Entry>{Shell("NIM_MODIFY", true)}), again);
  EXPECT_EQ(Shows(IDI_PWM_OFF, "off"), shown);
}

// The retry's add and a new taskbar's add carry the latest change, made while
// the shell took no icon.
TEST_F(TrayTest, AddAfterARestartCarriesTheLatestChange) {
  TrayTestDialog dialog;
  InTray(dialog);
  std::vector<Entry> seen;
  std::string shown;
  Run(dialog, {[&] {
                 winsim::user::ShellStops();
                 dialog.ModifyTrayIcon(OffIcon(), "while the shell was down");
               },
               [&] {
                 winsim::user::ShellStarts();
                 winsim::GetJournal().Clear();
               },
               [&] {
                 seen = Seen();
                 shown = ShellShows();
               }});
  EXPECT_SEQUENCE((std::vector<Entry>{Shell("NIM_ADD", true)}), seen);
  EXPECT_EQ(Shows(IDI_PWM_OFF, "while the shell was down"), shown);
}

// A popup menu's loop tells its owner when it waits for the user: a change
// made before it opened reaches the shell before the user picks an item.
TEST_F(TrayTest, ChangeReachesTheShellBeforeThePopupMenuWaits) {
  TrayTestDialog dialog;
  InTray(dialog);
  std::string whileOpen;
  std::vector<Entry> seen;
  Run(dialog, {[&] {
        winsim::GetJournal().Clear();
        dialog.ModifyTrayIcon(OffIcon(), "off");
        winsim::user::LookAtNextPopupMenu([&](HMENU) {
          whileOpen = ShellShows();
          winsim::user::DismissMenu();
        });
        Notify(dialog, 1, WM_RBUTTONDOWN);
        seen = Seen();
      }});
  EXPECT_EQ(Shows(IDI_PWM_OFF, "off"), whileOpen);
  EXPECT_SEQUENCE((std::vector<Entry>{Window("brought to the foreground"), PopupOpened(400, 300),
                                      Shell("NIM_MODIFY", true), PopupClosed(0)}),
                  seen);
}

// A message box disables its owner before its loop waits, and does not say
// when it waits: the change made before it opened reaches the shell then,
// and a change while it is open reaches the shell at once.
TEST_F(TrayTest, ChangeReachesTheShellWhileAMessageBoxWaits) {
  TrayTestDialog dialog;
  InTray(dialog);
  std::string opened, changed;
  Run(dialog, {[&] {
        dialog.ModifyTrayIcon(OffIcon(), "before the box");
        winsim::user::LookAtNextMessageBox([&] {
          opened = ShellShows();
          dialog.ModifyTrayIcon(OnIcon(), "while the box is open");
          changed = ShellShows();
        });
        MessageBoxA(dialog.m_hWnd, "text", "caption", MB_OK);
      }});
  EXPECT_EQ(Shows(IDI_PWM_OFF, "before the box"), opened);
  EXPECT_EQ(Shows(IDR_MAINFRAME, "while the box is open"), changed);
}

}  // namespace
