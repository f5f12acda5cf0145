// The logon task's definition and name, whose task is whose, and the
// removal of every user's task for the uninstaller, on winsim's Task
// Scheduler. What a start and the tray menu's item do with the tasks is in
// tests/app/start_with_windows_test.cpp.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "accounts.h"
#include "desktop_test.h"
#include "logon_task.h"
#include "places.h"
#include "sequence.h"
#include "winsim/environment.h"
#include "winsim/journal.h"
#include "winsim/tasks.h"

namespace {

using testing_support::kAlice;
using testing_support::RowName;
using winsim::Entry;
using winsim::Kind;

// The same path stands in kExpectedXml, as the Command and, without the file name, as the
// WorkingDirectory, and its folder stands again in the first test. Change them together.
constexpr char kProgram[] = "C:\\Program Files\\R412 PWM Control\\R412_PWM_Utility.exe";
// Differs from kAlice only in the last digit, 1002 against 1001, so a comparison that stops short
// of the end would take one account for the other.
constexpr char kBob[] = "S-1-5-21-2177319407-3581561834-2146710553-1002";

// The definition as the Task Scheduler is to keep it, for a user and a
// program at ordinary places.
const char kExpectedXml[] = R"(<?xml version="1.0" encoding="UTF-16"?>
<Task version="1.2" xmlns="http://schemas.microsoft.com/windows/2004/02/mit/task">
  <RegistrationInfo>
    <Description>Starts R412 PWM Control when you log on, so that the board gets its last setting again.</Description>
  </RegistrationInfo>
  <Triggers>
    <LogonTrigger>
      <UserId>S-1-5-21-2177319407-3581561834-2146710553-1001</UserId>
      <Delay>PT10S</Delay>
    </LogonTrigger>
  </Triggers>
  <Principals>
    <Principal id="Author">
      <UserId>S-1-5-21-2177319407-3581561834-2146710553-1001</UserId>
      <LogonType>InteractiveToken</LogonType>
      <RunLevel>HighestAvailable</RunLevel>
    </Principal>
  </Principals>
  <Settings>
    <MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>
    <DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>
    <StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>
    <ExecutionTimeLimit>PT0S</ExecutionTimeLimit>
    <Enabled>true</Enabled>
    <Priority>5</Priority>
  </Settings>
  <Actions Context="Author">
    <Exec>
      <Command>C:\Program Files\R412 PWM Control\R412_PWM_Utility.exe</Command>
      <WorkingDirectory>C:\Program Files\R412 PWM Control</WorkingDirectory>
    </Exec>
  </Actions>
</Task>
)";

class LogonTaskTest : public testing_support::DesktopTest {
 protected:
  // The fixture runs as the program at kProgram, which is why ThisProgram() can be compared with
  // that path and why the definition it leads to can be compared with a fixed text.
  LogonTaskTest() : DesktopTest(R412_PROGRAM_RES_PATH, kProgram) {}
  void SetUp() override {
    DesktopTest::SetUp();
    // Tests of this fixture run elevated. A refusal expected in one of them, such as OtherAccount,
    // therefore cannot come from a lack of elevation.
    winsim::SetElevated(GetCurrentProcessId(), true);
  }
};

// The text between <element> and </element>, once.
std::string Element(const std::string& xml, const std::string& element) {
  // Both searches begin at the start of the text, so an element that occurs twice gives its first
  // text. UserId stands in the trigger and again in the principal, and the trigger's is the one
  // returned.
  size_t start = xml.find("<" + element + ">");
  size_t end = xml.find("</" + element + ">");
  // A missing tag gives a text that no row expects, so the comparison fails and names the element.
  // Without this check, adding to npos would wrap round: for "Enabled", npos + 9 is 8, and
  // unrelated text would come back.
  if (start == std::string::npos || end == std::string::npos) return "(no " + element + ")";
  // The 2 is for the angle brackets: "Enabled" has 7 letters, so its text begins 9 characters
  // after the tag does. The text is returned as written, with escapes such as &amp; still in it.
  start += element.size() + 2;
  return xml.substr(start, end - start);
}

TEST_F(LogonTaskTest, DefinitionStartsTheProgramAtTheUsersLogonWithoutLimits) {
  LogonTaskTarget target = ThisProgram();
  EXPECT_EQ(kAlice, target.user);
  EXPECT_EQ(kProgram, target.program);
  EXPECT_EQ("C:\\Program Files\\R412 PWM Control", target.folder);
  EXPECT_TRUE(target.enabled);
  // The whole text is compared, so a changed indent, line break or order of elements fails here as
  // well as a changed value.
  EXPECT_EQ(kExpectedXml, LogonTaskXml(target));
  // Only the flag changes between the two definitions, which ties the Enabled element to it. A
  // disabled task is still fully defined.
  target.enabled = false;
  EXPECT_EQ("false", Element(LogonTaskXml(target), "Enabled"));
}

// The target holds the plain strings, and the three texts after it hold the same strings escaped
// for XML. A row that needs no escaping has the same text in both places.
struct TargetRow {
  const char* name;
  LogonTaskTarget target;
  const char* command;  // as written into the definition
  const char* folder;
  const char* user;
};
void PrintTo(const TargetRow& row, std::ostream* out) { *out << row.name; }

// Paths and names go into the definition as text, never as markup: an
// ampersand or apostrophe in a folder's name must not break or change it.
const TargetRow kTargets[] = {
    {"plain",
     {"DESK\\a", "C:\\R412\\R412_PWM_Utility.exe", "C:\\R412"},
     "C:\\R412\\R412_PWM_Utility.exe",
     "C:\\R412",
     "DESK\\a"},
    {"ampersand and apostrophe",
     {"LAB\\o'brien", "D:\\Rigs & Jigs\\Bob's\\R412_PWM_Utility.exe", "D:\\Rigs & Jigs\\Bob's"},
     "D:\\Rigs &amp; Jigs\\Bob&apos;s\\R412_PWM_Utility.exe",
     "D:\\Rigs &amp; Jigs\\Bob&apos;s",
     "LAB\\o&apos;brien"},
    {"markup in a name",
     {"LAB\\<b>\"x\"</b>", "C:\\a\\R412_PWM_Utility.exe", "C:\\a"},
     "C:\\a\\R412_PWM_Utility.exe",
     "C:\\a",
     "LAB\\&lt;b&gt;&quot;x&quot;&lt;/b&gt;"},
    {"letters beyond ASCII (UTF-8)",
     {"DESK\\J\xC3\xBCrgen", "C:\\Users\\J\xC3\xBCrgen\\R412_PWM_Utility.exe", "C:\\Users\\J\xC3\xBCrgen"},
     "C:\\Users\\J\xC3\xBCrgen\\R412_PWM_Utility.exe",
     "C:\\Users\\J\xC3\xBCrgen",
     "DESK\\J\xC3\xBCrgen"},
};

class TargetTest : public LogonTaskTest, public ::testing::WithParamInterface<TargetRow> {};

// The scheduler reads the definition back to the same program and user.
TEST_P(TargetTest, PathsAndNamesAreTextInTheDefinition) {
  const TargetRow& row = GetParam();
  std::string xml = LogonTaskXml(row.target);
  EXPECT_EQ(row.command, Element(xml, "Command"));
  EXPECT_EQ(row.folder, Element(xml, "WorkingDirectory"));
  EXPECT_EQ(row.user, Element(xml, "UserId"));
  // The checks above see the escaped text. Storing the definition and reading it back shows that
  // the escapes are also undone: "Rigs &amp; Jigs" in the definition must come back as "Rigs &
  // Jigs", equal to the row's target.
  winsim::tasks::ReplaceTask(kLogonTaskFolder, "read back", xml);
  winsim::tasks::RegisteredTask read;
  // An assertion that stops the test, because the fields of the task mean nothing if the read
  // failed.
  ASSERT_EQ(S_OK, winsim::tasks::GetTask(kLogonTaskFolder, "read back", read));
  EXPECT_EQ(row.target.program, read.command);
  EXPECT_EQ(row.target.user, read.user);
}

INSTANTIATE_TEST_SUITE_P(Targets, TargetTest, ::testing::ValuesIn(kTargets), RowName<TargetRow>);

TEST_F(LogonTaskTest, ProgramAtADrivesRootRunsInTheRoot) {
  // The root keeps its backslash. "C:" alone means the current folder of drive C, not its root, so
  // cutting the path at the last backslash is not enough here.
  EXPECT_EQ("C:\\", TargetAt(kAlice, "C:\\R412_PWM_Utility.exe").folder);
  // Quotes around the path are dropped before the folder is taken. Otherwise the folder would
  // begin with a stray quote.
  EXPECT_EQ("C:\\R412", TargetAt(kAlice, "\"C:\\R412\\R412_PWM_Utility.exe\"").folder);
}

// The account's name for whoever reads the folder, and its identifier, which
// no other account has.
TEST_F(LogonTaskTest, TaskIsNamedAfterTheAccountAndItsIdentifier) {
  EXPECT_EQ("alice (S-1-5-21-2177319407-3581561834-2146710553-1001)", LogonTaskName(kAlice));
  // The name has to be known before the next line asks for it. Its domain, LAB, does not appear in
  // the task's name.
  winsim::SetAccountName(kBob, "LAB", "bob");
  EXPECT_EQ("bob (S-1-5-21-2177319407-3581561834-2146710553-1002)", LogonTaskName(kBob));
  // An account the system cannot name: its identifier alone.
  EXPECT_EQ("S-1-5-21-1-2-3-4242", LogonTaskName("S-1-5-21-1-2-3-4242"));
}

struct PathRow {
  const char* name;
  const char* a;
  const char* b;
  bool same;
};
void PrintTo(const PathRow& row, std::ostream* out) { *out << row.name; }

// The last two rows guard against loose comparison: an empty path matches nothing, and a path that
// is only the beginning of the other is a different one, as it would not be if just the shorter
// length were compared.
const PathRow kPaths[] = {
    {"equal", "C:\\R412\\R412_PWM_Utility.exe", "C:\\R412\\R412_PWM_Utility.exe", true},
    {"case differs", "c:\\r412\\r412_pwm_utility.EXE", "C:\\R412\\R412_PWM_Utility.exe", true},
    {"quoted", "\"C:\\R412\\R412_PWM_Utility.exe\"", "C:\\R412\\R412_PWM_Utility.exe", true},
    {"another folder", "C:\\Old\\R412_PWM_Utility.exe", "C:\\R412\\R412_PWM_Utility.exe", false},
    {"none reported", "", "C:\\R412\\R412_PWM_Utility.exe", false},
    {"a prefix only", "C:\\R412\\R412_PWM_Utility", "C:\\R412\\R412_PWM_Utility.exe", false},
};

class PathTest : public ::testing::TestWithParam<PathRow> {};

TEST_P(PathTest, SamePathIgnoresCaseAndQuotes) {
  const PathRow& row = GetParam();
  EXPECT_EQ(row.same, SamePath(row.a, row.b));
  // Asked in both orders because the rows are one-sided. Only the first path of the "quoted" row
  // has quotes, so the swapped call is what tests quotes on the second.
  EXPECT_EQ(row.same, SamePath(row.b, row.a));
}

INSTANTIATE_TEST_SUITE_P(Paths, PathTest, ::testing::ValuesIn(kPaths), RowName<PathRow>);

// Each reported name is compared with kAlice. The longer identifier ends in 10011 and so begins
// with the whole of hers, ending in 1001, which a comparison of beginnings would accept.
struct AccountRow {
  const char* name;
  const char* reported;
  bool same;
};
void PrintTo(const AccountRow& row, std::ostream* out) { *out << row.name; }

// The program names users by their identifiers; a task that names its user
// otherwise is not taken for this user's.
const AccountRow kAccounts[] = {
    {"the identifier", "S-1-5-21-2177319407-3581561834-2146710553-1001", true},
    {"in other case", "s-1-5-21-2177319407-3581561834-2146710553-1001", true},
    {"another account", "S-1-5-21-2177319407-3581561834-2146710553-1002", false},
    {"a longer identifier", "S-1-5-21-2177319407-3581561834-2146710553-10011", false},
    {"by name", "DESK\\alice", false},
    {"none reported", "", false},
};

class AccountTest : public ::testing::TestWithParam<AccountRow> {};

TEST_P(AccountTest, TaskIsThisUsersWhenItNamesItsIdentifier) {
  EXPECT_EQ(GetParam().same, SameAccount(GetParam().reported, kAlice));
}

INSTANTIATE_TEST_SUITE_P(Accounts, AccountTest, ::testing::ValuesIn(kAccounts), RowName<AccountRow>);

// A known code gives words with the number in brackets after them, and E_FAIL, which has no words,
// gives the number alone. A failed HRESULT is negative as a signed number, so the text shows its
// 32 bits in hexadecimal.
TEST(TaskErrorTextTest, NamesWhatTheUserCanActOnAndAlwaysTheNumber) {
  EXPECT_EQ("the Task Scheduler service is not running (error 0x80041315)", TaskErrorText(SCHED_E_SERVICE_NOT_RUNNING));
  EXPECT_EQ("access was denied (error 0x80070005)", TaskErrorText(E_ACCESSDENIED));
  EXPECT_EQ("this Windows has no Task Scheduler (error 0x80040154)", TaskErrorText(REGDB_E_CLASSNOTREG));
  EXPECT_EQ("error 0x80004005", TaskErrorText(E_FAIL));
}

// A program run by another account than the session's registers nothing,
// also when the session's account cannot be told (no taskbar).
TEST_F(LogonTaskTest, AnotherAccountThanTheSessionsRegistersNothing) {
  testing_support::Put(testing_support::ProgramFilesPlace());
  winsim::SetSessionUser(kBob);
  LogonTaskChange change = AddLogonTask();
  EXPECT_EQ(LogonTaskRefusal::OtherAccount, change.refusal);
  // The refusal carries both accounts, so whoever receives it can tell which one runs the program
  // and which one owns the session.
  EXPECT_EQ(kAlice, change.processUser);
  EXPECT_EQ(kBob, change.sessionUser);

  // The session is now the program's own user, so only the missing shell is left to cause the
  // refusal. An account that cannot be told counts as another one and is reported as an empty
  // string.
  winsim::SetSessionUser(kAlice);
  winsim::SetShellReady(false);
  change = AddLogonTask();
  EXPECT_EQ(LogonTaskRefusal::OtherAccount, change.refusal);
  EXPECT_EQ("", change.sessionUser);
  // Checked after both attempts, so neither may have left a task behind.
  EXPECT_TRUE(winsim::tasks::AllTasks().empty());
}

// For the uninstaller: every user's task of the program's folder, the folder
// and the earlier version's root task go; other tasks stay.
struct Task {
  std::string folder;
  std::string name;
  std::string user;
};
// Lets the test compare whole vectors of tasks. What a task starts is not compared, only where it
// is, its name and its user.
bool operator==(const Task& a, const Task& b) { return a.folder == b.folder && a.name == b.name && a.user == b.user; }
void PrintTo(const Task& task, std::ostream* out) { *out << task.folder << " | " << task.name << " | " << task.user; }

struct RemovalRow {
  const char* name;
  std::vector<Task> before;
  bool folderMade;  // the folder is there, maybe empty
  bool serviceRunning;
  bool denied;
  HRESULT result;
  std::vector<Task> after;
  bool folderAfter;
};
void PrintTo(const RemovalRow& row, std::ostream* out) { *out << row.name; }

const Task kAlicesTask{"\\R412 PWM", "alice (S-1-5-21-2177319407-3581561834-2146710553-1001)", kAlice};
const Task kBobsTask{"\\R412 PWM", "bob (S-1-5-21-2177319407-3581561834-2146710553-1002)", kBob};
// Lies in the root folder, has no account in its name and belongs to Bob while the tests run as
// Alice, so it has to be found by its name and not by its user.
const Task kEarlierTask{"\\", "R412 PWM Control", kBob};
// The root is shared with other programs. This task shows that the removal picks out its own there
// and does not empty the folder.
const Task kOtherRootTask{"\\", "Backup", kAlice};

// In the two failing rows the tasks before and after are the same and the folder stays, so a
// failed removal leaves things as they were. Having nothing to remove is a success, with or
// without the folder.
const RemovalRow kRemovals[] = {
    {"no folder", {}, false, true, false, S_OK, {}, false},
    {"an empty folder", {}, true, true, false, S_OK, {}, false},
    {"several users' tasks, the earlier root task and another program's",
     {kAlicesTask, kBobsTask, kEarlierTask, kOtherRootTask},
     true,
     true,
     false,
     S_OK,
     {kOtherRootTask},
     false},
    {"the service is not running", {kAlicesTask}, true, false, false, SCHED_E_SERVICE_NOT_RUNNING, {kAlicesTask}, true},
    {"access is denied", {kAlicesTask, kBobsTask}, true, true, true, E_ACCESSDENIED, {kAlicesTask, kBobsTask}, true},
};

class RemovalTest : public LogonTaskTest, public ::testing::WithParamInterface<RemovalRow> {};

TEST_P(RemovalTest, EveryUsersTaskAndTheFolderGo) {
  const RemovalRow& row = GetParam();
  if (row.folderMade) {
    // Storing a task makes the folder, and replacing it with nullopt takes the task out again.
    // This leaves the empty folder that the second row needs.
    winsim::tasks::ReplaceTask(kLogonTaskFolder, "made", "<Task/>");
    winsim::tasks::ReplaceTask(kLogonTaskFolder, "made", std::nullopt);
  }
  for (const Task& task : row.before) {
    winsim::tasks::ReplaceTask(task.folder, task.name,
                               LogonTaskXml({task.user, "C:\\Program Files\\R412 PWM Control\\R412_PWM_Utility.exe",
                                             "C:\\Program Files\\R412 PWM Control"}));
  }
  // Set only once the tasks are stored, so that a stopped service or denied access meets the
  // removal and not the preparation.
  winsim::tasks::SetServiceRunning(row.serviceRunning);
  winsim::tasks::DenyChanges(row.denied);
  EXPECT_EQ(row.result, RemoveEveryLogonTask());
  std::vector<Task> after;
  // The tasks are listed from the simulated store, which still answers while the service is
  // stopped. The row for the stopped service depends on that to find its task again.
  for (const winsim::tasks::StoredTask& task : winsim::tasks::AllTasks()) {
    after.push_back({task.folder, task.name, task.user});
  }
  // The order counts too, so a row with several tasks left must list them as AllTasks() returns
  // them.
  EXPECT_EQ(row.after, after);
  EXPECT_EQ(row.folderAfter, winsim::tasks::FolderExists(kLogonTaskFolder));
}

INSTANTIATE_TEST_SUITE_P(Removals, RemovalTest, ::testing::ValuesIn(kRemovals), RowName<RemovalRow>);

}  // namespace
