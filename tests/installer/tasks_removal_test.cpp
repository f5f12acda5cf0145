// The uninstaller's helper removes every user's Start with Windows: the
// program's Task Scheduler folder with each user's task, and the earlier
// version's task; another program's task stays. A scheduler that refuses is
// an exit code the uninstaller reports, with every task left as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop_test.h"
#include "logon_task.h"
#include "setup_commands.h"
#include "winsim/environment.h"
#include "winsim/tasks.h"

namespace {

using testing_support::RowName;

// Handed to the fixture as the path of the running program.
constexpr char kHelperPath[] = "C:\\Program Files\\R412 PWM Control\\pwmsetup.exe";
// The two accounts differ in nothing but the last number, so a mix-up of users would show.
constexpr char kAlice[] = "S-1-5-21-2177319407-3581561834-2146710553-1001";
constexpr char kBob[] = "S-1-5-21-2177319407-3581561834-2146710553-1002";

// Where a task is stored, its name there, and the SID of the user it belongs to.
struct Task {
  const char* folder;
  const char* name;
  const char* user;
};

// The current tasks sit in a folder of the program's own and carry the user's SID in their name,
// so two users' tasks cannot collide.
const Task kAlicesTask{"\\R412 PWM", "alice (S-1-5-21-2177319407-3581561834-2146710553-1001)", kAlice};
const Task kBobsTask{"\\R412 PWM", "bob (S-1-5-21-2177319407-3581561834-2146710553-1002)", kBob};
// This one lies in the root folder next to other programs' tasks, so it has to be removed by name;
// clearing its folder would take "Backup" along.
const Task kEarlierTask{"\\", "R412 PWM Control", kAlice};
const Task kOtherProgramsTask{"\\", "Backup", kBob};

// The scheduler's tasks and state before the run, and what has to be left after it.
struct RemovalRow {
  const char* name;
  std::vector<Task> before;
  bool serviceRunning;
  bool denied;
  int exitCode;
  std::vector<std::string> after;  // "folder|name" of the tasks left
  bool folderAfter;
};
void PrintTo(const RemovalRow& row, std::ostream* out) { *out << row.name; }

// Both failing rows list all their tasks again in after and keep the folder: a partial removal
// would not pass.
const RemovalRow kRows[] = {
    {"NothingToRemove", {}, true, false, kSetupDone, {}, false},
    {"TwoUsersTheEarlierVersionAndAnotherProgram",
     {kAlicesTask, kBobsTask, kEarlierTask, kOtherProgramsTask},
     true,
     false,
     kSetupDone,
     {"\\|Backup"},
     false},
    {"TheServiceIsNotRunning",
     {kAlicesTask, kBobsTask},
     false,
     false,
     kSetupTasksFailed,
     {"\\R412 PWM|alice (S-1-5-21-2177319407-3581561834-2146710553-1001)",
      "\\R412 PWM|bob (S-1-5-21-2177319407-3581561834-2146710553-1002)"},
     true},
    {"TheSchedulerDeniesIt",
     {kAlicesTask},
     true,
     true,
     kSetupTasksFailed,
     {"\\R412 PWM|alice (S-1-5-21-2177319407-3581561834-2146710553-1001)"},
     true},
};

// As the fixture brings its own ::testing::Test base, the rows come through WithParamInterface.
class TasksRemovalTest : public testing_support::DesktopTest, public ::testing::WithParamInterface<RemovalRow> {
 protected:
  TasksRemovalTest() : DesktopTest(R412_PROGRAM_RES_PATH, kHelperPath) {}
};

// Stores the row's tasks, sets the scheduler's state, runs the command and lists what is left.
TEST_P(TasksRemovalTest, EveryUsersTaskGoesOrNoneDoes) {
  const RemovalRow& row = GetParam();
  for (const Task& task : row.before) {
    winsim::tasks::ReplaceTask(task.folder, task.name,
                               LogonTaskXml({task.user, "C:\\Program Files\\R412 PWM Control\\R412_PWM_Utility.exe",
                                             "C:\\Program Files\\R412 PWM Control"}),
                               task.user);
  }
  // The state is set after the tasks are stored, so the row's refusal is aimed at the helper and
  // not at the preparation.
  winsim::tasks::SetServiceRunning(row.serviceRunning);
  winsim::tasks::DenyChanges(row.denied);
  // Elevated in all rows, so that a failure stems from the scheduler and not from missing rights.
  winsim::SetElevated(GetCurrentProcessId(), true);

  EXPECT_EQ(row.exitCode, RunSetupCommand({"tasks-remove"}).exitCode);
  std::vector<std::string> after;
  // The root folder's own name is a backslash, so its task reads "\|Backup". The comparison below
  // includes the order in which AllTasks gives them.
  for (const winsim::tasks::StoredTask& task : winsim::tasks::AllTasks())
    after.push_back(task.folder + "|" + task.name);
  EXPECT_EQ(row.after, after);
  // Asked separately, because an empty folder left behind would not show in the list of tasks.
  EXPECT_EQ(row.folderAfter, winsim::tasks::FolderExists("\\R412 PWM"));
}

INSTANTIATE_TEST_SUITE_P(Tasks, TasksRemovalTest, ::testing::ValuesIn(kRows), RowName<RemovalRow>);

}  // namespace
