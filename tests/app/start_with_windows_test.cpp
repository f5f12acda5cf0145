// "Start with Windows" in the tray menu: the places the program may start
// from with the message for each, the tasks a start finds with what the
// start, the mark and the item then do, the account logged on to the
// session, and the Task Scheduler's refusals. The board and the settings are
// never touched.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "logon_task.h"
#include "places.h"
#include "program.h"
#include "resource.h"
#include "winsim/environment.h"
#include "winsim/tasks.h"

namespace program_test {
namespace {

using testing_support::kAlice;
using testing_support::Place;

// Runs the whole program on a simulated Windows and compares three things with what a test
// expects: the tasks in the simulated scheduler, the message boxes in the journal, and the mark in
// the tray menu. The table-driven tests set up a place or plant tasks before the program runs,
// then act through the tray menu in steps while it runs. The journal is shared by the start and
// all the steps, so it is cleared wherever earlier entries would blur a check. The task store
// outlives the program, so the tests can read it again after the run.
constexpr char kBob[] = "S-1-5-21-2177319407-3581561834-2146710553-1002";
// The SIDs here share the machine's part with Alice's and differ in the last number only: 1001 for
// alice, 1002 for bob, 500 for the administrator.
constexpr char kAdmin[] = "S-1-5-21-2177319407-3581561834-2146710553-500";

constexpr char kFolder[] = "\\R412 PWM";
constexpr char kRoot[] = "\\";
// The earlier task has a fixed name in the root folder, with no account in it. Whose it is can be
// told only by the task's user, so some rows plant it for Alice and one for Bob.
constexpr char kEarlier[] = "R412 PWM Control";
// Tasks in the folder are named after the account with its SID in brackets, so the tasks of
// several users can lie side by side.
constexpr char kAlicesTask[] = "alice (S-1-5-21-2177319407-3581561834-2146710553-1001)";
constexpr char kBobsTask[] = "bob (S-1-5-21-2177319407-3581561834-2146710553-1002)";

// Programs: this one, another copy in a safe place, and copies in places
// that others may change.
constexpr char kHere[] = "C:\\Program Files\\R412 PWM Control\\R412_PWM_Utility.exe";
// RunFrom puts this copy's folder in place, so a task that names it points at a program that
// exists.
constexpr char kSafeElsewhere[] = "C:\\Program Files\\R412 Old\\R412_PWM_Utility.exe";
constexpr char kUnsafe[] = "C:\\R412\\R412_PWM_Utility.exe";
// Nothing puts this folder in place: a task that names it starts a program that does not exist.
constexpr char kGone[] = "C:\\Program Files\\R412 Gone\\R412_PWM_Utility.exe";

// Ends both the refusal and the removal message. It brings its own blank line, so the text before
// it must end with its full stop.
constexpr char kAdvice[] =
    "\n\nRun the installer, or move the program into a folder under Program Files, and choose \"Start with Windows\" "
    "there.";

// A task as the scheduler reports it.
struct Task {
  std::string folder;
  std::string name;
  // Empty for a task that reports no program to start.
  std::string command;
  // The user's SID, not the account name.
  std::string user;
  bool enabled;
};
// EXPECT_EQ on task lists rests on this. A field added to Task has to be compared here too, or a
// difference in it would go unnoticed.
bool operator==(const Task& a, const Task& b) {
  return a.folder == b.folder && a.name == b.name && a.command == b.command && a.user == b.user &&
         a.enabled == b.enabled;
}
// GoogleTest finds this by the type's namespace and prints a differing task readably rather than
// as bytes.
void PrintTo(const Task& task, std::ostream* out) {
  *out << "{" << task.folder << " | " << task.name << " | " << task.command << " | " << task.user << " | "
       << (task.enabled ? "enabled" : "disabled") << "}";
}

// Every task of every folder, in order of folder and name.
std::vector<Task> Tasks() {
  std::vector<Task> tasks;
  // The lists are compared position by position, so expected rows must be written in this order,
  // whatever order they are planted in: the root folder comes before "\R412 PWM", and alice before
  // bob. One row plants Bob's task first and still expects Alice's first.
  for (const winsim::tasks::StoredTask& task : winsim::tasks::AllTasks()) {
    tasks.push_back({task.folder, task.name, task.command, task.user, task.enabled});
  }
  return tasks;
}

// Puts the task there, as its user registered it.
void Plant(const Task& task) {
  // The definition comes from the program's own target and XML functions, so a planted task has
  // the form the program itself would register. Only the enabled flag is set afterwards, for the
  // disabled rows.
  LogonTaskTarget target = TargetAt(task.user, task.command);
  target.enabled = task.enabled;
  // An empty command stands for a task without any action. This fixed definition always says
  // enabled, so a row without a command must expect enabled as well.
  std::string xml =
      task.command.empty() ? "<Task><Settings><Enabled>true</Enabled></Settings></Task>" : LogonTaskXml(target);
  winsim::tasks::ReplaceTask(task.folder, task.name, xml, task.user);
}

// The title and the icon are part of the entry, so a message with the right text but the wrong
// icon fails the comparison.
Entry Told(const std::string& text, const char* icon) {
  return {Kind::MessageBox, "MessageBoxA", {text, "R412_PWM_Utility", icon}, {}};
}
// No text gives an empty list, so the same comparison also proves that no message came up.
std::vector<Entry> Warned(const std::optional<std::string>& text) {
  return text ? std::vector<Entry>{Told(*text, "MB_ICONEXCLAMATION")} : std::vector<Entry>{};
}
// The start tells of a removed task with the information icon; a choice that could not be carried
// out gets the exclamation mark of Warned.
std::vector<Entry> Informed(const std::optional<std::string>& text) {
  return text ? std::vector<Entry>{Told(*text, "MB_ICONASTERISK")} : std::vector<Entry>{};
}

std::string Refusal(const std::string& reason) {
  return "\"Start with Windows\" would start R412 PWM Control at every logon with administrator rights and without "
         "asking, so it starts it only from a folder that only administrators can change. Here, " +
         reason + "." + kAdvice;
}

// Takes the program apart from the reason, since both go into the same sentence and the reason may
// name the path again, as it does for a copy that is gone.
std::string Removal(const std::string& program, const std::string& reason) {
  return "\"Start with Windows\" is off now. Its task started " + program +
         " with your administrator rights at every logon, but " + reason +
         ", so it could have started someone else's program. The task was removed." + kAdvice;
}

// Opens the tray menu; while it is open, `marked` takes the mark "Start with
// Windows" has, and the menu is closed without a choice.
void NoteTheMark(bool& marked) {
  // The look has to be arranged before the click that opens the menu. `marked` is held by
  // reference and written only when the menu opens, so it keeps its old value if no menu comes up;
  // callers therefore start it with a value that would fail their check.
  user::LookAtNextPopupMenu([&marked](HMENU menu) {
    marked = (GetMenuState(menu, ID_TRAY_STARTWITHWINDOWS, MF_BYCOMMAND) & MF_CHECKED) != 0;
    user::DismissMenu();
  });
  user::RightClickTrayIcon();
}

void ChooseStartWithWindows() {
  // As with the look at the mark, the choice is arranged first and the click then opens the menu
  // it applies to.
  user::ChooseMenuItem(ID_TRAY_STARTWITHWINDOWS);
  user::RightClickTrayIcon();
}

// The program run from `program`, with the places of the programs the rows
// name put there.
void RunFrom(const std::string& program) {
  // The program's resources are loaded under the path given, which makes that path the place this
  // program appears to run from.
  winsim::LoadModule(R412_PROGRAM_RES_PATH, program);
  // Both places are put there for every row, wherever the program runs, so that the start can
  // judge the copies a planted task may name.
  testing_support::Put(testing_support::ProgramFilesPlace("R412 Old"));
  testing_support::Put(testing_support::DriveRootFolderPlace());
}

// The places a program may be in, and what choosing the item does there.
struct PlaceRow {
  const char* name;
  Place place;
  // None where the item makes a task; otherwise the whole text of the warning.
  std::optional<std::string> refusal;
  // Also gives the mark expected afterwards: set exactly when a task was made.
  std::vector<Task> made;
};
void PrintTo(const PlaceRow& row, std::ostream* out) { *out << row.name; }

// The refused rows cover different grounds: the program file itself can be changed, a folder above
// it can be renamed, the drive keeps no permissions, or another computer decides about them. The
// renamable parent shows that a protected folder is not enough, as the whole path could be swapped
// above it.
const PlaceRow kPlaces[] = {
    {"under Program Files, made by an installer",
     testing_support::ProgramFilesPlace(),
     std::nullopt,
     {{kFolder, kAlicesTask, kHere, kAlice, true}}},
    {"C:\\R412, a folder the user made under C:\\",
     testing_support::DriveRootFolderPlace(),
     Refusal("C:\\R412\\R412_PWM_Utility.exe can be changed by NT AUTHORITY\\Authenticated Users"),
     {}},
    {"the user's Downloads",
     testing_support::DownloadsPlace(),
     Refusal("C:\\Users\\alice\\Downloads\\R412\\R412_PWM_Utility.exe can be changed by DESK\\alice"),
     {}},
    {"a protected folder in a folder the user may rename",
     testing_support::RenamableParentPlace(),
     Refusal("C:\\Tools, a folder above the program, can be deleted or renamed by NT AUTHORITY\\Authenticated "
             "Users"),
     {}},
    {"a USB stick", testing_support::FatPlace(), Refusal("the drive E:\\ keeps no permissions (FAT32)"), {}},
    {"a network drive",
     testing_support::NetworkPlace(),
     Refusal("N:\\ is on another computer, which decides who may change it"),
     {}},
};

class PlaceTest : public ProgramTest, public ::testing::WithParamInterface<PlaceRow> {};

TEST_P(PlaceTest, ItemMakesATaskOnlyWhereOnlyAdministratorsMayChangeTheProgram) {
  const PlaceRow& row = GetParam();
  winsim::LoadModule(R412_PROGRAM_RES_PATH, row.place.program);
  testing_support::Put(row.place);
  // Starts as true, so a refused place passes only if the menu was really read and the item found
  // without its mark.
  bool marked = true;
  // The start itself sends to the board and saves settings. Clearing the journal first leaves only
  // what the choice caused, so the empty device list below speaks of the choice alone.
  RunWithSteps(RunProgram, {[] { ClearJournal(); }, ChooseStartWithWindows,
                            [&] {
                              EXPECT_FALSE(IsWindowVisible(Panel()));
                              EXPECT_SEQUENCE(Warned(row.refusal), winsim::GetJournal().Only({Kind::MessageBox}));
                              EXPECT_SEQUENCE(std::vector<Entry>{}, DeviceAndSettings());
                              NoteTheMark(marked);
                            }});
  // Read after the program has ended, so a task must also survive the exit.
  EXPECT_EQ(row.made, Tasks());
  EXPECT_EQ(!row.made.empty(), marked);
}

// RowName takes the test names from the rows. GoogleTest wants them unique within a suite, so a
// new row needs a name of its own.
INSTANTIATE_TEST_SUITE_P(Places, PlaceTest, ::testing::ValuesIn(kPlaces), RowName<PlaceRow>);

// The tasks a start finds, with what the start leaves and says, the mark
// then, and what choosing the item leaves and says.
struct StartRow {
  const char* name;
  const char* here;  // where this program runs
  // Planted in this order before the program runs.
  std::vector<Task> before;
  std::vector<Task> afterStart;
  std::optional<std::string> toldAtStart;
  // Read after the start and before the choice. It is set only for an enabled task of this user
  // that starts this very program.
  bool marked;
  // The choice acts on the mark: a marked item loses its task, an unmarked one gets an enabled
  // task for this program, or a refusal that leaves the tasks as the start left them.
  std::vector<Task> afterChoice;
  std::optional<std::string> toldOnChoice;
};
void PrintTo(const StartRow& row, std::ostream* out) { *out << row.name; }

// Globals of one file are initialised from top to bottom, and the tables below copy this task and
// the reason after it, so both must stay above them.
const Task kAlicesHere{kFolder, kAlicesTask, kHere, kAlice, true};
const std::string kUnsafeReason = "C:\\R412\\R412_PWM_Utility.exe can be changed by NT AUTHORITY\\Authenticated Users";

// The start repairs only what it may. An enabled task for the copy in "R412 Old" is pointed at
// this program, while a disabled one is left as it is. The earlier root task is moved into the
// folder and pointed here even when disabled, and stays disabled. An enabled task for a changeable
// or missing copy is removed with a message. Bob's tasks stay the same in every row, even one that
// starts an unsafe copy.
const StartRow kStarts[] = {
    {"no task", kHere, {}, {}, std::nullopt, false, {kAlicesHere}, std::nullopt},
    {"this user's task starts this program", kHere, {kAlicesHere}, {kAlicesHere}, std::nullopt, true, {}, std::nullopt},
    {"this user's task is disabled",
     kHere,
     {{kFolder, kAlicesTask, kHere, kAlice, false}},
     {{kFolder, kAlicesTask, kHere, kAlice, false}},
     std::nullopt,
     false,
     {kAlicesHere},
     std::nullopt},
    {"this user's task starts a copy elsewhere (the program was moved)",
     kHere,
     {{kFolder, kAlicesTask, kSafeElsewhere, kAlice, true}},
     {kAlicesHere},
     std::nullopt,
     true,
     {},
     std::nullopt},
    {"this user's disabled task starts a copy elsewhere",
     kHere,
     {{kFolder, kAlicesTask, kSafeElsewhere, kAlice, false}},
     {{kFolder, kAlicesTask, kSafeElsewhere, kAlice, false}},
     std::nullopt,
     false,
     {kAlicesHere},
     std::nullopt},
    {"this user's task starts a copy others may change",
     kHere,
     {{kFolder, kAlicesTask, kUnsafe, kAlice, true}},
     {},
     Removal(kUnsafe, kUnsafeReason),
     false,
     {kAlicesHere},
     std::nullopt},
    {"this user's task starts a copy that is gone",
     kHere,
     {{kFolder, kAlicesTask, kGone, kAlice, true}},
     {},
     Removal(kGone, std::string(kGone) + " does not exist"),
     false,
     {kAlicesHere},
     std::nullopt},
    {"this user's task under an older name of the account",
     kHere,
     {{kFolder, "alice-old (S-1-5-21-2177319407-3581561834-2146710553-1001)", kHere, kAlice, true}},
     {{kFolder, "alice-old (S-1-5-21-2177319407-3581561834-2146710553-1001)", kHere, kAlice, true}},
     std::nullopt,
     true,
     {},
     std::nullopt},
    {"this user's task reports no program",
     kHere,
     {{kFolder, kAlicesTask, "", kAlice, true}},
     {{kFolder, kAlicesTask, "", kAlice, true}},
     std::nullopt,
     false,
     {kAlicesHere},
     std::nullopt},
    {"the earlier root task of this user starts this program",
     kHere,
     {{kRoot, kEarlier, kHere, kAlice, true}},
     {kAlicesHere},
     std::nullopt,
     true,
     {},
     std::nullopt},
    {"the earlier root task of this user, disabled, starts a copy elsewhere",
     kHere,
     {{kRoot, kEarlier, kSafeElsewhere, kAlice, false}},
     {{kFolder, kAlicesTask, kHere, kAlice, false}},
     std::nullopt,
     false,
     {kAlicesHere},
     std::nullopt},
    {"the earlier root task of this user starts a copy others may change",
     kHere,
     {{kRoot, kEarlier, kUnsafe, kAlice, true}},
     {},
     Removal(kUnsafe, kUnsafeReason),
     false,
     {kAlicesHere},
     std::nullopt},
    {"the earlier root task beside this user's task",
     kHere,
     {{kRoot, kEarlier, kHere, kAlice, true}, kAlicesHere},
     {kAlicesHere},
     std::nullopt,
     true,
     {},
     std::nullopt},
    {"the earlier root task of another user",
     kHere,
     {{kRoot, kEarlier, kUnsafe, kBob, true}},
     {{kRoot, kEarlier, kUnsafe, kBob, true}},
     std::nullopt,
     false,
     {{kRoot, kEarlier, kUnsafe, kBob, true}, kAlicesHere},
     std::nullopt},
    {"another user's task in the folder",
     kHere,
     {{kFolder, kBobsTask, kUnsafe, kBob, true}},
     {{kFolder, kBobsTask, kUnsafe, kBob, true}},
     std::nullopt,
     false,
     {kAlicesHere, {kFolder, kBobsTask, kUnsafe, kBob, true}},
     std::nullopt},
    {"another user's task that starts this program, and this user's",
     kHere,
     {{kFolder, kBobsTask, kHere, kBob, true}, kAlicesHere},
     {kAlicesHere, {kFolder, kBobsTask, kHere, kBob, true}},
     std::nullopt,
     true,
     {{kFolder, kBobsTask, kHere, kBob, true}},
     std::nullopt},
    // A copy in a place others may change removes what starts it, and
    // changes nothing else.
    {"from an unsafe place: the earlier root task of this user starts this copy",
     kUnsafe,
     {{kRoot, kEarlier, kUnsafe, kAlice, true}},
     {},
     Removal(kUnsafe, kUnsafeReason),
     false,
     {},
     Refusal(kUnsafeReason)},
    {"from an unsafe place: this user's task starts this copy",
     kUnsafe,
     {{kFolder, kAlicesTask, kUnsafe, kAlice, true}},
     {},
     Removal(kUnsafe, kUnsafeReason),
     false,
     {},
     Refusal(kUnsafeReason)},
    {"from an unsafe place: this user's task starts a copy elsewhere",
     kUnsafe,
     {{kFolder, kAlicesTask, kSafeElsewhere, kAlice, true}},
     {{kFolder, kAlicesTask, kSafeElsewhere, kAlice, true}},
     std::nullopt,
     false,
     {{kFolder, kAlicesTask, kSafeElsewhere, kAlice, true}},
     Refusal(kUnsafeReason)},
    {"from an unsafe place: the earlier root task of this user starts a copy elsewhere",
     kUnsafe,
     {{kRoot, kEarlier, kSafeElsewhere, kAlice, true}},
     {{kRoot, kEarlier, kSafeElsewhere, kAlice, true}},
     std::nullopt,
     false,
     {{kRoot, kEarlier, kSafeElsewhere, kAlice, true}},
     Refusal(kUnsafeReason)},
};

class StartTest : public ProgramTest, public ::testing::WithParamInterface<StartRow> {};

// The panel stays hidden throughout, and neither the board nor the settings
// hear of it.
TEST_P(StartTest, StartMarkAndItemFollowThisUsersTaskOnly) {
  const StartRow& row = GetParam();
  RunFrom(row.here);
  for (const Task& task : row.before) Plant(task);
  // Starts as the opposite of what is expected, so the check at the end fails if the menu was
  // never read.
  bool marked = !row.marked;
  // This step comes after the start and before any menu is opened, so the tasks and the message
  // seen here are the start's own work.
  RunWithSteps(RunProgram, {[&] {
                              EXPECT_EQ(row.afterStart, Tasks());
                              EXPECT_SEQUENCE(Informed(row.toldAtStart), winsim::GetJournal().Only({Kind::MessageBox}));
                              // Parts the start's message from the one the choice may bring, and
                              // drops the start's own device calls and saves.
                              ClearJournal();
                              NoteTheMark(marked);
                            },
                            ChooseStartWithWindows,
                            [&] {
                              EXPECT_FALSE(IsWindowVisible(Panel()));
                              EXPECT_SEQUENCE(std::vector<Entry>{}, DeviceAndSettings());
                              EXPECT_SEQUENCE(Warned(row.toldOnChoice), winsim::GetJournal().Only({Kind::MessageBox}));
                              EXPECT_EQ(row.afterChoice, Tasks());
                            }});
  EXPECT_EQ(row.marked, marked);
}

INSTANTIATE_TEST_SUITE_P(Starts, StartTest, ::testing::ValuesIn(kStarts), RowName<StartRow>);

// A standard user typed an administrator's password at the UAC prompt: the
// program runs as the administrator while the user is logged on to the
// session. A task made now would start it only at the administrator's
// logon; the administrator's own task is no mark for the user.
TEST_F(ProgramTest, AnotherAccountThanTheSessionsMakesNoTask) {
  // Gives the SID a name, which the message shows as DESK\admin.
  winsim::SetAccountName(kAdmin, "DESK", "admin");
  // The identity is read, changed and written back, so only the user differs. Alice remains the
  // one logged on to the session.
  winsim::ProcessIdentity identity = winsim::IdentityOf(GetCurrentProcessId());
  identity.user = kAdmin;
  winsim::SetIdentity(GetCurrentProcessId(), identity);
  // Enabled and pointing at this program, so it would set the mark if it were Alice's; only the
  // user tells the two cases apart.
  const Task adminsTask{kFolder, "admin (S-1-5-21-2177319407-3581561834-2146710553-500)", kHere, kAdmin, true};
  Plant(adminsTask);
  bool marked = true;
  RunWithSteps(RunProgram, {[&] {
                              ClearJournal();
                              NoteTheMark(marked);
                            },
                            ChooseStartWithWindows});
  EXPECT_FALSE(marked);
  EXPECT_SEQUENCE(
      Warned("R412 PWM Control runs as DESK\\admin, but DESK\\alice is logged on to this Windows session. A task made "
             "now would start the program only when DESK\\admin logs on, so \"Start with Windows\" stays off.\n\n"
             "To have it start when DESK\\admin logs on, choose \"Start with Windows\" while logged on as "
             "DESK\\admin."),
      winsim::GetJournal().Only({Kind::MessageBox}));
  // The administrator's task is neither removed nor joined by a new one.
  EXPECT_EQ(std::vector<Task>{adminsTask}, Tasks());
}

// Without a taskbar the program cannot tell who is logged on to the
// session: it makes no task, and says so. (The item is chosen from outside,
// as the tray menu has no icon to open from.)
TEST_F(ProgramTest, SessionsAccountUnknownMakesNoTask) {
  RunWithSteps(RunProgram, {[] {
                 ClearJournal();
                 // The taskbar goes only after the start, so the start itself runs as usual.
                 winsim::SetShellReady(false);
                 // Carries the same command as the menu item. It is posted, so the program handles
                 // it after this step has returned.
                 PostMessageA(Panel(), WM_COMMAND, ID_TRAY_STARTWITHWINDOWS, 0);
               }});
  EXPECT_SEQUENCE(
      Warned("R412 PWM Control runs as DESK\\alice, but the account logged on to this Windows session could not be "
             "told. A task made now would start the program only when DESK\\alice logs on, so \"Start with Windows\" "
             "stays off.\n\nTo have it start when DESK\\alice logs on, choose \"Start with Windows\" while logged on "
             "as DESK\\alice."),
      winsim::GetJournal().Only({Kind::MessageBox}));
  EXPECT_EQ(std::vector<Task>{}, Tasks());
}

// The Task Scheduler refuses: a message says so, and the mark afterwards
// shows what is true.
struct RefusalRow {
  const char* name;
  std::vector<Task> before;
  // This and `denied` are applied only after the start, so the start can still read the planted
  // tasks.
  bool serviceRunning;
  bool denied;
  std::string told;
  // The same as `before` in these rows, since a refused change must leave nothing half done. It
  // also gives the expected mark.
  std::vector<Task> after;
};
void PrintTo(const RefusalRow& row, std::ostream* out) { *out << row.name; }

const RefusalRow kRefusals[] = {
    {"off, the service not running",
     {},
     false,
     false,
     "Could not turn on \"Start with Windows\": the Task Scheduler service is not running (error 0x80041315).",
     {}},
    {"off, access denied",
     {},
     true,
     true,
     "Could not turn on \"Start with Windows\": access was denied (error 0x80070005).",
     {}},
    {"on, access denied",
     {kAlicesHere},
     true,
     true,
     "Could not turn off \"Start with Windows\": access was denied (error 0x80070005).",
     {kAlicesHere}},
};

class RefusalTest : public ProgramTest, public ::testing::WithParamInterface<RefusalRow> {};

TEST_P(RefusalTest, SchedulersRefusalIsToldAndTheMarkShowsWhatIsTrue) {
  const RefusalRow& row = GetParam();
  for (const Task& task : row.before) Plant(task);
  // The opposite of the expected mark, so a menu that never opened fails the check.
  bool markedAfter = row.after.empty();
  RunWithSteps(RunProgram, {[&] {
                              winsim::tasks::SetServiceRunning(row.serviceRunning);
                              winsim::tasks::DenyChanges(row.denied);
                              ClearJournal();
                              ChooseStartWithWindows();
                            },
                            [&] {
                              EXPECT_SEQUENCE(Warned(row.told), winsim::GetJournal().Only({Kind::MessageBox}));
                              // The service must run again for the mark to be read from the tasks.
                              // The denial stays in force, as it stops changes and not looking.
                              winsim::tasks::SetServiceRunning(true);
                              NoteTheMark(markedAfter);
                            }});
  // For "on, access denied" this expects Alice's task still there and the mark still set, although
  // the user chose to turn it off.
  EXPECT_EQ(row.after, Tasks());
  EXPECT_EQ(!row.after.empty(), markedAfter);
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusalTest, ::testing::ValuesIn(kRefusals), RowName<RefusalRow>);

// Once the panel is in the tray (and a second start could find it), the
// start reads this user's tasks and the earlier root task.
TEST_F(ProgramTest, StartLooksAtTheTasksOnceInTheTray) {
  // With nothing planted, the scheduler answers that the folder is missing, and for the root task
  // that there is no such task. The start goes on to the second question in spite of the first
  // answer.
  const std::string kNoFolder = winsim::Hex(HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
  const std::string kNoTask = winsim::Hex(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND));
  RunWithSteps(RunProgram, {});
  // Both kinds are taken in one list, which keeps their order relative to each other; two separate
  // lists could not show that the icon was added before the tasks were read.
  std::vector<Entry> order = winsim::GetJournal().Only({Kind::Shell, Kind::Task});
  EXPECT_SEQUENCE((std::vector<Entry>{TrayCall("NIM_ADD", true),
                                      {Kind::Task, "GetTasks", {"\\R412 PWM"}, kNoFolder},
                                      {Kind::Task, "GetTask", {"\\R412 PWM Control"}, kNoTask},
                                      TrayCall("NIM_DELETE", true)}),
                  order);
}

}  // namespace
}  // namespace program_test
