// Shown and In tray: the minimise command, the left double-click on the icon,
// the shell restarting or not ready yet, the retried move into the tray, the
// popup menu on a right click, and the window's destruction in each state.
#include <algorithm>

#include "resource.h"
#include "tray_fixture.h"

namespace {

using winsim::Entry;

// What a table row can do, one value for each step. FailShell and TimeOut only arm the next
// Shell_NotifyIconA, so they stand before the act whose call they are to hit; the call after that
// one gets the shell's ordinary answer.
enum class Act {
  Minimise,       // the minimise command, posted
  DoubleClick,    // the shell's left double-click callback for icon 1
  FailShell,      // the next Shell_NotifyIconA fails
  KeepOutOfTray,  // m_bMinimizeToTray cleared
  ShellRestarts,  // a new taskbar: the icons gone, "TaskbarCreated" to every top-level window
  ScaleChanges,   // a taskbar re-created for a new display scale: the icons kept, "TaskbarCreated"
  TimeOut,        // the next Shell_NotifyIconA makes its change but reports a time-out
  ShellNotReady,  // no taskbar yet: every Shell_NotifyIconA fails
  ShellReady,     // the taskbar is up, and says nothing
  ShellStops,     // Explorer ends: its icons gone, no taskbar until it starts
  ShellStarts,    // the taskbar comes up and broadcasts "TaskbarCreated"
  Retry,          // 3 s pass: the retry's period
  MinutePasses,   // 60 s pass: the retry's whole minute
  UserKey,        // the user presses a key in the shown window
  ShowFromTray,   // the window is asked to show itself, not from the icon
};

// Turns the acts into steps for Run. The steps hold a reference to the dialog, which must
// therefore outlive them. Each act is a step of its own, so whatever one act posts has been
// handled before the next begins: two Minimise acts are two separate commands, the second arriving
// when the first has already hidden the window.
std::vector<Step> Steps(TrayTestDialog& dialog, const std::vector<Act>& acts) {
  std::vector<Step> steps;
  for (Act act : acts) {
    // The act is captured by value, since the loop variable is gone by the time the step runs.
    steps.push_back([&dialog, act] {
      switch (act) {
        case Act::Minimise: Minimise(dialog); break;
        case Act::DoubleClick: Notify(dialog, 1, WM_LBUTTONDBLCLK); break;
        case Act::FailShell: winsim::FailNextShellNotifyIcon(); break;
        case Act::KeepOutOfTray: dialog.m_bMinimizeToTray = FALSE; break;
        case Act::ShellRestarts: winsim::user::ShellRestarts(); break;
        case Act::ScaleChanges: winsim::user::DisplayScaleChanges(); break;
        case Act::TimeOut: winsim::TimeOutNextShellNotifyIcon(); break;
        case Act::ShellNotReady: winsim::SetShellReady(false); break;
        case Act::ShellReady: winsim::SetShellReady(true); break;
        case Act::ShellStops: winsim::user::ShellStops(); break;
        case Act::ShellStarts: winsim::user::ShellStarts(); break;
        case Act::Retry: winsim::PassTime(3000); break;
        case Act::MinutePasses: winsim::PassTime(60000); break;
        case Act::UserKey: winsim::user::PressKey(dialog.m_hWnd, VK_SHIFT); break;
        case Act::ShowFromTray: dialog.ShowFromTray(); break;
      }
    });
  }
  return steps;
}

// Writes the count as the journal does, with the singular for one: "1 icon gone", "0 icons gone".
winsim::Entry ShellEvent(const char* what, int icons, const char* fate) {
  return {winsim::Kind::Shell, what, {std::to_string(icons) + (icons == 1 ? " icon " : " icons ") + fate}, {}};
}
winsim::Entry Restarted(int iconsGone) { return ShellEvent("restarted", iconsGone, "gone"); }
winsim::Entry Stopped(int iconsGone) { return ShellEvent("stopped", iconsGone, "gone"); }
winsim::Entry Recreated(int iconsKept) { return ShellEvent("taskbar re-created", iconsKept, "kept"); }
// This entry and kNoIcon must stay above the tables that copy them: objects in one file are
// initialised from top to bottom, and a table placed earlier would copy an entry not yet
// constructed.
const winsim::Entry kStarted{winsim::Kind::Shell, "started", {}, {}};
// An add the shell refuses, and the modify that finds no icon either.
const std::vector<Entry> kNoIcon = {Shell("NIM_ADD", false), Shell("NIM_MODIFY", false)};

// Lets a row mix the named kNoIcon with entries written out. Join({kNoIcon, {kStarted}}) gives
// three entries: the refused add, the failed modify and the start.
std::vector<Entry> Join(std::initializer_list<std::vector<Entry>> parts) {
  std::vector<Entry> joined;
  for (const std::vector<Entry>& part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

// The expected entries cover everything from the first act to the last. The three flags are the
// state after the last act; a window minimized to the taskbar counts as visible and iconic at
// once.
struct Transition {
  const char* name;
  std::vector<Act> acts;
  std::vector<Entry> expected;
  bool visible;
  bool inTray;
  bool iconic;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the row type's
// namespace. Without it a failure would print the row's bytes instead of its name.
void PrintTo(const Transition& row, std::ostream* out) { *out << row.name; }

// A failed NIM_ADD is followed by a NIM_MODIFY that asks whether the icon is there after all:
// success means it is and the window may stay hidden, failure means the window must be shown. With
// FailShell before ShellRestarts, the restart takes the one icon, the armed failure hits the new
// add, the modify finds nothing and the window comes back. ShowFromTray puts the same question
// after a failed NIM_DELETE; the double-click does not and simply leaves the window in the tray.
const Transition kTransitions[] = {
    {"minimise while shown", {Act::Minimise}, {Shell("NIM_ADD", true), Window("hidden")}, false, true, false},
    {"second minimise in the tray",
     {Act::Minimise, Act::Minimise},
     {Shell("NIM_ADD", true), Window("hidden")},
     false,
     true,
     false},
    {"NIM_ADD fails", {Act::FailShell, Act::Minimise}, kNoIcon, true, false, false},
    {"the minimise after a failed NIM_ADD tries again",
     {Act::FailShell, Act::Minimise, Act::Minimise},
     Join({kNoIcon, {Shell("NIM_ADD", true), Window("hidden")}}),
     false,
     true,
     false},
    {"an add that timed out but was made: the modify finds the icon",
     {Act::TimeOut, Act::Minimise},
     {Shell("NIM_ADD", false), Shell("NIM_MODIFY", true), Window("hidden")},
     false,
     true,
     false},
    {"double-click in the tray",
     {Act::Minimise, Act::DoubleClick},
     {Shell("NIM_ADD", true), Window("hidden"), Shell("NIM_DELETE", true), Window("shown")},
     true,
     false,
     false},
    {"NIM_DELETE fails",
     {Act::Minimise, Act::FailShell, Act::DoubleClick},
     {Shell("NIM_ADD", true), Window("hidden"), Shell("NIM_DELETE", false)},
     false,
     true,
     false},
    {"the double-click after a failed NIM_DELETE tries again",
     {Act::Minimise, Act::FailShell, Act::DoubleClick, Act::DoubleClick},
     {Shell("NIM_ADD", true), Window("hidden"), Shell("NIM_DELETE", false), Shell("NIM_DELETE", true), Window("shown")},
     true,
     false,
     false},
    {"double-click while shown", {Act::DoubleClick}, {}, true, false, false},
    {"minimise without minimise-to-tray",
     {Act::KeepOutOfTray, Act::Minimise},
     {Window("minimized")},
     true,
     false,
     true},
    {"shell restarts in the tray: the icon is added again",
     {Act::Minimise, Act::ShellRestarts},
     {Shell("NIM_ADD", true), Window("hidden"), Restarted(1), Shell("NIM_ADD", true)},
     false,
     true,
     false},
    {"shell restarts in the tray, the add refused: the window comes back",
     {Act::Minimise, Act::FailShell, Act::ShellRestarts},
     Join({{Shell("NIM_ADD", true), Window("hidden"), Restarted(1)}, kNoIcon, {Window("shown")}}),
     true,
     false,
     false},
    {"the minimise after a refused add tries again",
     {Act::Minimise, Act::FailShell, Act::ShellRestarts, Act::Minimise},
     Join({{Shell("NIM_ADD", true), Window("hidden"), Restarted(1)},
           kNoIcon,
           {Window("shown"), Shell("NIM_ADD", true), Window("hidden")}}),
     false,
     true,
     false},
    {"the retry after a refused add puts the window back into the tray",
     {Act::Minimise, Act::FailShell, Act::ShellRestarts, Act::Retry},
     Join({{Shell("NIM_ADD", true), Window("hidden"), Restarted(1)},
           kNoIcon,
           {Window("shown"), Shell("NIM_ADD", true), Window("hidden")}}),
     false,
     true,
     false},
    {"a taskbar re-created with the icon still there keeps it, and the window hidden",
     {Act::Minimise, Act::ScaleChanges},
     {Shell("NIM_ADD", true), Window("hidden"), Recreated(1), Shell("NIM_ADD", false), Shell("NIM_MODIFY", true)},
     false,
     true,
     false},
    {"a taskbar re-created twice with the icon there",
     {Act::Minimise, Act::ScaleChanges, Act::ScaleChanges},
     {Shell("NIM_ADD", true), Window("hidden"), Recreated(1), Shell("NIM_ADD", false), Shell("NIM_MODIFY", true),
      Recreated(1), Shell("NIM_ADD", false), Shell("NIM_MODIFY", true)},
     false,
     true,
     false},
    {"shell not ready: the window stays shown while the retries find no taskbar",
     {Act::ShellNotReady, Act::Minimise, Act::Retry, Act::Retry},
     Join({kNoIcon, kNoIcon, kNoIcon}),
     true,
     false,
     false},
    {"shell not ready: a retry finds the taskbar up and goes into the tray",
     {Act::ShellNotReady, Act::Minimise, Act::Retry, Act::ShellReady, Act::Retry},
     Join({kNoIcon, kNoIcon, {Shell("NIM_ADD", true), Window("hidden")}}),
     false,
     true,
     false},
    {"shell not ready: the new taskbar's \"TaskbarCreated\" moves the window into the tray",
     {Act::ShellNotReady, Act::Minimise, Act::ShellStarts},
     Join({kNoIcon, {kStarted, Shell("NIM_ADD", true), Window("hidden")}}),
     false,
     true,
     false},
    {"shell not ready: a user who takes to the window keeps it shown",
     {Act::ShellNotReady, Act::Minimise, Act::UserKey, Act::ShellStarts, Act::Retry},
     Join({kNoIcon, {kStarted}}),
     true,
     false,
     false},
    {"shell not ready: after the minute only \"TaskbarCreated\" tries again",
     {Act::ShellNotReady, Act::Minimise, Act::MinutePasses, Act::ShellReady, Act::Retry, Act::ShellStarts},
     Join({kNoIcon, kNoIcon, {kStarted, Shell("NIM_ADD", true), Window("hidden")}}),
     false,
     true,
     false},
    {"shell not ready: the close box after the minute starts a new one",
     {Act::ShellNotReady, Act::Minimise, Act::MinutePasses, Act::Minimise, Act::ShellReady, Act::Retry},
     Join({kNoIcon, kNoIcon, kNoIcon, {Shell("NIM_ADD", true), Window("hidden")}}),
     false,
     true,
     false},
    {"asked to show from the tray: the icon goes, the window shows",
     {Act::Minimise, Act::ShowFromTray},
     {Shell("NIM_ADD", true), Window("hidden"), Shell("NIM_DELETE", true), Window("shown")},
     true,
     false,
     false},
    {"asked to show while Explorer is down: the window shows without its icon",
     {Act::Minimise, Act::ShellStops, Act::ShowFromTray},
     {Shell("NIM_ADD", true), Window("hidden"), Stopped(1), Shell("NIM_DELETE", false), Shell("NIM_MODIFY", false),
      Window("shown")},
     true,
     false,
     false},
    {"asked to show, the shell refusing to remove the icon: both stay",
     {Act::Minimise, Act::FailShell, Act::ShowFromTray},
     {Shell("NIM_ADD", true), Window("hidden"), Shell("NIM_DELETE", false), Shell("NIM_MODIFY", true)},
     false,
     true,
     false},
    {"asked to show while the move into the tray is retried: it stays shown",
     {Act::ShellNotReady, Act::Minimise, Act::ShowFromTray, Act::ShellStarts},
     Join({kNoIcon, {kStarted}}),
     true,
     false,
     false},
    {"shell restarts twice in the tray",
     {Act::Minimise, Act::ShellRestarts, Act::ShellRestarts},
     {Shell("NIM_ADD", true), Window("hidden"), Restarted(1), Shell("NIM_ADD", true), Restarted(1),
      Shell("NIM_ADD", true)},
     false,
     true,
     false},
    {"shell restarts while shown: nothing", {Act::ShellRestarts}, {Restarted(0)}, true, false, false},
    {"double-click after the icon came back",
     {Act::Minimise, Act::ShellRestarts, Act::DoubleClick},
     {Shell("NIM_ADD", true), Window("hidden"), Restarted(1), Shell("NIM_ADD", true), Shell("NIM_DELETE", true),
      Window("shown")},
     true,
     false,
     false},
    {"double-click in the tray without minimise-to-tray",
     {Act::Minimise, Act::KeepOutOfTray, Act::DoubleClick},
     {Shell("NIM_ADD", true), Window("hidden")},
     false,
     true,
     false},
};

using TransitionTest = TrayTableTest<Transition>;

// Plays one row and compares both the journal and the final state, so a row fails when the right
// calls leave the wrong state as well as when the right state is reached by other calls.
TEST_P(TransitionTest, MinimiseAndDoubleClickMoveBetweenShownAndTray) {
  const Transition& row = GetParam();
  TrayTestDialog dialog;
  std::vector<Entry> seen;
  bool visible = false, inTray = false, iconic = false;
  size_t icons = 0;
  std::vector<Step> steps = Steps(dialog, row.acts);
  // The state is read in an extra last step, while the window still exists. After Run it is
  // destroyed, and that destruction would add its own NIM_DELETE to the journal and take away the
  // icon counted here.
  steps.push_back([&] {
    seen = Seen();
    visible = dialog.IsWindowVisible();
    iconic = dialog.IsIconic();
    inTray = dialog.m_bInTray;
    icons = winsim::TrayIcons().size();
  });

  Run(dialog, steps);

  EXPECT_SEQUENCE(row.expected, seen);
  EXPECT_EQ(row.visible, visible);
  EXPECT_EQ(row.inTray, inTray);
  EXPECT_EQ(row.iconic, iconic);
  // Checks the flag against the shell's own list: exactly one icon in the tray and none while
  // shown, so an icon added twice or left behind fails the row.
  EXPECT_EQ(row.inTray ? 1u : 0u, icons);
}

INSTANTIATE_TEST_SUITE_P(Transitions, TransitionTest, ::testing::ValuesIn(kTransitions), RowName<Transition>);

// The name is a std::string, unlike in the other tables, because SystemCommands puts some names
// together at run time.
struct SystemCommand {
  std::string name;
  UINT command;
  bool toTray;
  // The close command's default processing ends the dialog (IDCANCEL).
  testing_support::Ending ending = testing_support::Ending::StillWaiting;
};
void PrintTo(const SystemCommand& row, std::ostream* out) { *out << row.name; }

// Three commands that must reach the default processing, then sixteen forms of the minimise
// command that must not. SC_CLOSE needs its own ending because the loop stops by itself, and with
// the default StillWaiting the run would be reported as a failure.
std::vector<SystemCommand> SystemCommands() {
  std::vector<SystemCommand> rows = {{"SC_MAXIMIZE", SC_MAXIMIZE, false},
                                     {"SC_CLOSE", SC_CLOSE, false, testing_support::Ending::ByItself},
                                     {"SC_RESTORE", SC_RESTORE, false}};
  // The system uses the low four bits of a WM_SYSCOMMAND parameter itself, so a handler has to
  // mask them off before comparing. SC_MINIMIZE is 0xF020, and these rows run from 0xF020 to
  // 0xF02F; a plain comparison would pass the first and fail the other fifteen.
  for (UINT low = 0; low < 16; ++low)
    rows.push_back({"SC_MINIMIZE plus " + std::to_string(low), SC_MINIMIZE + low, true});
  return rows;
}

using SystemCommandTest = TrayTableTest<SystemCommand>;

// Only the minimise command, with any of the low four bits, goes to the tray;
// every other system command gets the default processing.
TEST_P(SystemCommandTest, OnlyTheMinimiseCommandGoesToTheTray) {
  const SystemCommand& row = GetParam();
  TrayTestDialog dialog;
  std::vector<std::string> log;
  std::vector<Entry> shell;
  Run(dialog, {[&] {
        ::SendMessageA(dialog.m_hWnd, WM_SYSCOMMAND, row.command, 0);
        // The command was sent, so its handling is complete here. Both copies are taken before the
        // window is destroyed, as its NIM_DELETE would otherwise join the single NIM_ADD expected
        // of the minimise rows.
        log = dialog.m_log;
        shell = winsim::GetJournal().Only({winsim::Kind::Shell});
      }},
      row.ending);

  // Exactly one: a command that must get the default processing fails its row when it gets it
  // twice, just as when it never does.
  bool reachedDefault = std::count(log.begin(), log.end(), DefaultSysCommand(row.command)) == 1;
  EXPECT_EQ(!row.toTray, reachedDefault);
  // Shell entries alone are compared, so what a command does to the window itself has no part in
  // the result.
  EXPECT_SEQUENCE(row.toTray ? std::vector<Entry>{Shell("NIM_ADD", true)} : std::vector<Entry>{}, shell);
}

// ValuesIn copies the rows, so the temporary vector need not outlive this statement.
INSTANTIATE_TEST_SUITE_P(Commands, SystemCommandTest, ::testing::ValuesIn(SystemCommands()), RowName<SystemCommand>);

// Unrelated to testing_support::Ending, which is therefore written with its namespace in this
// file. A row here says what state the window is in when it is destroyed.
struct Ending {
  const char* name;
  std::vector<Act> acts;
  std::vector<Entry> shell;  // from the first act to the destroyed window
};
void PrintTo(const Ending& row, std::ostream* out) { *out << row.name; }

// The last entries of a row come from the destruction, not from an act. Where the first removal is
// refused, NIM_MODIFY tells what to do next: if it succeeds the icon is still there and NIM_DELETE
// is tried a second time; if it fails, as with Explorer down, there is no icon left and the calls
// end. A window that is shown makes no call at all, so the first row expects an empty list.
const Ending kEndings[] = {
    {"shown", {}, {}},
    {"in the tray", {Act::Minimise}, {Shell("NIM_ADD", true), Shell("NIM_DELETE", true)}},
    {"shown again by a double-click",
     {Act::Minimise, Act::DoubleClick},
     {Shell("NIM_ADD", true), Shell("NIM_DELETE", true)}},
    {"in the tray after a failed NIM_DELETE",
     {Act::Minimise, Act::FailShell, Act::DoubleClick},
     {Shell("NIM_ADD", true), Shell("NIM_DELETE", false), Shell("NIM_DELETE", true)}},
    {"shown after a failed NIM_ADD", {Act::FailShell, Act::Minimise}, kNoIcon},
    {"in the tray, the shell refusing the first removal",
     {Act::Minimise, Act::FailShell},
     {Shell("NIM_ADD", true), Shell("NIM_DELETE", false), Shell("NIM_MODIFY", true), Shell("NIM_DELETE", true)}},
    {"in the tray while Explorer is down: no icon to remove",
     {Act::Minimise, Act::ShellStops},
     {Shell("NIM_ADD", true), Stopped(1), Shell("NIM_DELETE", false), Shell("NIM_MODIFY", false)}},
};

using DestructionTest = TrayTableTest<Ending>;

// Destroying the window removes the icon exactly when it is in the tray.
TEST_P(DestructionTest, DestructionRemovesTheIconOnlyFromTheTray) {
  const Ending& row = GetParam();
  TrayTestDialog dialog;

  // No step is added to read the state, unlike in TransitionTest: the destruction is what this
  // test is about, and Run returns after it. For the row without acts, the clearing step that Run
  // puts in front is the only one.
  Run(dialog, Steps(dialog, row.acts));

  // Shows that the window really was destroyed; otherwise a missing NIM_DELETE below could just
  // mean that nothing had happened yet.
  EXPECT_EQ(nullptr, dialog.m_hWnd);
  // The journal was cleared at the first step and not since, so it holds the acts and the
  // destruction together.
  EXPECT_SEQUENCE(row.shell, winsim::GetJournal().Only({winsim::Kind::Shell}));
  EXPECT_TRUE(winsim::TrayIcons().empty());
}

INSTANTIATE_TEST_SUITE_P(States, DestructionTest, ::testing::ValuesIn(kEndings), RowName<Ending>);

// The choice serves twice: as the menu item the user picks and as the result expected in the
// journal when the menu closes, where 0 stands for a dismissed menu.
struct Popup {
  const char* name;
  bool inTray;
  LPARAM message;
  UINT choice;  // 0: closed without a choice
};
void PrintTo(const Popup& row, std::ostream* out) { *out << row.name; }

// Four of the eight combinations, picked so that each message meets both window states and both
// outcomes, and each state meets both outcomes.
const Popup kPopups[] = {
    {"right button in the tray, an item chosen", true, WM_RBUTTONDOWN, ID_TRAY_DUTYCYCLE75},
    {"context menu in the tray, dismissed", true, WM_CONTEXTMENU, 0},
    {"right button while shown, dismissed", false, WM_RBUTTONDOWN, 0},
    {"context menu while shown, an item chosen", false, WM_CONTEXTMENU, ID_TRAY_DUTYCYCLE0},
};

// The dialog comes to the foreground and the first popup of the tray menu
// opens at the cursor; the choice arrives as WM_COMMAND, and WM_NULL is posted
// after the menu closes. Neither the window nor the tray state changes.
using PopupTest = TrayTableTest<Popup>;

// Compares two snapshots of the log, one taken as soon as the callback returns and one a step
// later, to tell what happens inside the callback from what is posted for afterwards.
TEST_P(PopupTest, RightClickOpensTheTrayMenuAtTheCursor) {
  const Popup& row = GetParam();
  TrayTestDialog dialog;
  // An assertion that stops the test, because without a menu no popup would open and every later
  // check would fail for that reason.
  ASSERT_TRUE(dialog.SetTrayMenu(IDR_TRAY_MENU));
  std::vector<std::string> logWhileSent, log;
  std::vector<Entry> seen;
  bool visible = false, inTray = false;
  std::vector<Step> steps;
  // A step of its own, since the command is posted: the window is in the tray only once the loop
  // has handled it, before the next step begins.
  if (row.inTray) steps.push_back([&] { Minimise(dialog); });
  steps.push_back([&] {
    // Run clears both records at its first step only, and in the tray rows the minimise has since
    // added its NIM_ADD and "hidden".
    winsim::GetJournal().Clear();
    dialog.m_log.clear();
    winsim::user::MoveCursor(640, 470);
    // The user's answer is set up before the callback is sent, because Notify returns only when
    // the callback has been handled.
    if (row.choice) {
      winsim::user::ChooseMenuItem(row.choice);
    } else {
      winsim::user::DismissMenu();
    }
    Notify(dialog, 1, row.message);
    // Taken before the loop can dispatch anything posted, so it must hold just the data exchange
    // and the operation. A WM_COMMAND found here would have been sent instead of posted.
    logWhileSent = dialog.m_log;
  });
  // By this step the loop has emptied its queue, so the messages posted by the callback are in the
  // log.
  steps.push_back([&] {
    log = dialog.m_log;
    seen = Seen();
    visible = dialog.IsWindowVisible();
    inTray = dialog.m_bInTray;
  });

  Run(dialog, steps);

  EXPECT_SEQUENCE(
      (std::vector<Entry>{Window("brought to the foreground"), PopupOpened(640, 470), PopupClosed(row.choice)}), seen);
  // The list grows with the order of events: these two lines are compared first, then the later
  // messages are appended and the whole is compared again. A dismissed menu ends with three lines,
  // a chosen item with four, the command standing before WM_NULL.
  std::vector<std::string> expected = {kExchange, Operation("OnTrayRButtonDown", 640, 470)};
  EXPECT_SEQUENCE(expected, logWhileSent);
  if (row.choice) expected.push_back(Command(row.choice));
  expected.push_back(kNull);
  EXPECT_SEQUENCE(expected, log);
  // The popup leaves the window as it was: hidden in the tray rows, visible in the others.
  EXPECT_EQ(!row.inTray, visible);
  EXPECT_EQ(row.inTray, inTray);
}

INSTANTIATE_TEST_SUITE_P(Popups, PopupTest, ::testing::ValuesIn(kPopups), RowName<Popup>);

// Our choice: without a tray menu there is nothing to show, and nothing happens.
TEST_F(TrayTest, RightClickWithoutATrayMenuDoesNothing) {
  // SetTrayMenu is not called here, which is the condition under test.
  TrayTestDialog dialog;
  std::vector<Entry> seen;
  std::vector<std::string> log;
  Run(dialog, {[&] { Minimise(dialog); },
               [&] {
                 winsim::GetJournal().Clear();
                 dialog.m_log.clear();
                 winsim::user::MoveCursor(10, 20);
                 Notify(dialog, 1, WM_RBUTTONDOWN);
                 Notify(dialog, 1, WM_CONTEXTMENU);
               },
               [&] {
                 // Read one step after the callbacks, so that a command or WM_NULL posted by them
                 // would have reached the log and failed the comparison.
                 seen = Seen();
                 log = dialog.m_log;
               }});

  EXPECT_SEQUENCE(std::vector<Entry>{}, seen);
  // Both messages lead to the same operation, each after its own data exchange, so two callbacks
  // make four lines. The operation is still called without a menu; what is missing is any effect
  // of it.
  EXPECT_EQ((std::vector<std::string>{kExchange, Operation("OnTrayRButtonDown", 10, 20), kExchange,
                                      Operation("OnTrayRButtonDown", 10, 20)}),
            log);
}

}  // namespace
