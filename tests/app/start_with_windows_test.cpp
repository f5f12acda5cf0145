// "Start with Windows" in the tray menu: its mark shows whether the logon task
// exists as the menu opens; choosing it adds or removes the task, says what
// failed when the Task Scheduler refuses, and leaves the panel and the board
// alone. A start puts right a task that starts another path.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "logon_task.h"
#include "program.h"
#include "resource.h"
#include "winsim/tasks.h"

namespace program_test {
namespace {

const std::string kThisProgramsTask =
    LogonTaskXml({winsim::tasks::kUser, kProgramPath, "C:\\Program Files\\R412 PWM Control"});
const std::string kMovedProgramsTask =
    LogonTaskXml({winsim::tasks::kUser, "C:\\Old place\\R412_PWM_Utility.exe", "C:\\Old place"});

Entry TaskCall(const char* call, const char* result) { return {Kind::Task, call, {kLogonTaskName}, result}; }
const Entry kFound = TaskCall("GetTask", "0x0");
const Entry kNotFound = TaskCall("GetTask", "0x80070002");

Entry Warning(const std::string& text) {
  return {Kind::MessageBox, "MessageBoxA", {text, "R412_PWM_Utility", "MB_ICONEXCLAMATION"}, {}};
}

// Opens the tray menu; while it is open, `marked` takes the mark "Start with
// Windows" has, and the menu is closed without a choice.
void NoteTheMark(bool& marked) {
  user::LookAtNextPopupMenu([&marked](HMENU menu) {
    marked = (GetMenuState(menu, ID_TRAY_STARTWITHWINDOWS, MF_BYCOMMAND) & MF_CHECKED) != 0;
    user::DismissMenu();
  });
  user::RightClickTrayIcon();
}

void ChooseStartWithWindows() {
  user::ChooseMenuItem(ID_TRAY_STARTWITHWINDOWS);
  user::RightClickTrayIcon();
}

struct MarkRow {
  const char* name;
  std::optional<std::string> task;
  bool serviceRunning;
  bool marked;
};
void PrintTo(const MarkRow& row, std::ostream* out) { *out << row.name; }

const MarkRow kMarks[] = {
    {"no task", std::nullopt, true, false},
    {"the task exists", kThisProgramsTask, true, true},
    {"the task was made elsewhere (the Task Scheduler's window)", std::string("<Task/>"), true, true},
    {"the service is not running", kThisProgramsTask, false, false},
};

class MarkTest : public ProgramTest, public ::testing::WithParamInterface<MarkRow> {};

TEST_P(MarkTest, MarkShowsWhetherTheTaskExistsAsTheMenuOpens) {
  const MarkRow& row = GetParam();
  bool marked = !row.marked;
  RunWithSteps(RunProgram, {[&] {
                 winsim::tasks::ReplaceTask(kLogonTaskName, row.task);
                 winsim::tasks::SetServiceRunning(row.serviceRunning);
                 NoteTheMark(marked);
               }});
  EXPECT_EQ(row.marked, marked);
}

INSTANTIATE_TEST_SUITE_P(Marks, MarkTest, ::testing::ValuesIn(kMarks), RowName<MarkRow>);

struct ToggleRow {
  const char* name;
  std::optional<std::string> before;
  bool serviceRunning;
  bool denied;
  std::vector<Entry> tasks;     // after the menu's own look: the handler's calls
  std::vector<Entry> messages;  // what the user is told
  bool existsAfter;
};
void PrintTo(const ToggleRow& row, std::ostream* out) { *out << row.name; }

const ToggleRow kToggles[] = {
    {"off: the task is registered", std::nullopt, true, false, {kNotFound, TaskCall("RegisterTask", "0x0")}, {}, true},
    {"on: the task is deleted", kThisProgramsTask, true, false, {kFound, TaskCall("DeleteTask", "0x0")}, {}, false},
    {"off, the service not running",
     std::nullopt,
     false,
     false,
     {TaskCall("GetTask", "0x80041315"), TaskCall("RegisterTask", "0x80041315")},
     {Warning("Could not turn on \"Start with Windows\": the Task Scheduler service is not running (error "
              "0x80041315).")},
     false},
    {"off, access denied",
     std::nullopt,
     true,
     true,
     {kNotFound, TaskCall("RegisterTask", "0x80070005")},
     {Warning("Could not turn on \"Start with Windows\": access was denied (error 0x80070005).")},
     false},
    {"on, access denied",
     kThisProgramsTask,
     true,
     true,
     {kFound, TaskCall("DeleteTask", "0x80070005")},
     {Warning("Could not turn off \"Start with Windows\": access was denied (error 0x80070005).")},
     true},
};

class ToggleTest : public ProgramTest, public ::testing::WithParamInterface<ToggleRow> {};

// The panel stays hidden, the board and the settings are not touched, and
// the mark afterwards shows what is true.
TEST_P(ToggleTest, ChoosingItAddsOrRemovesTheTaskAndSaysWhatFailed) {
  const ToggleRow& row = GetParam();
  StoreSettings({6, 7, 200, 37});
  std::vector<Entry> menuLook;
  bool markedAfter = !row.existsAfter;
  RunWithSteps(RunProgram, {[&] {
                              winsim::tasks::ReplaceTask(kLogonTaskName, row.before);
                              winsim::tasks::SetServiceRunning(row.serviceRunning);
                              winsim::tasks::DenyChanges(row.denied);
                              ClearJournal();
                              ChooseStartWithWindows();
                            },
                            [&] {
                              EXPECT_FALSE(IsWindowVisible(Panel()));
                              EXPECT_SEQUENCE(std::vector<Entry>{}, DeviceAndSettings());
                              std::vector<Entry> tasks = winsim::GetJournal().Only({Kind::Task});
                              // The menu looked once as it opened.
                              ASSERT_FALSE(tasks.empty());
                              tasks.erase(tasks.begin());
                              EXPECT_SEQUENCE(row.tasks, tasks);
                              EXPECT_SEQUENCE(row.messages, winsim::GetJournal().Only({Kind::MessageBox}));
                              winsim::tasks::SetServiceRunning(true);
                              NoteTheMark(markedAfter);
                            }});
  EXPECT_EQ(row.existsAfter, winsim::tasks::StoredTask(kLogonTaskName).has_value());
  EXPECT_EQ(row.existsAfter, markedAfter);
  if (row.existsAfter && !row.before) {
    EXPECT_EQ(kThisProgramsTask, winsim::tasks::StoredTask(kLogonTaskName));
  }
}

INSTANTIATE_TEST_SUITE_P(Toggles, ToggleTest, ::testing::ValuesIn(kToggles), RowName<ToggleRow>);

TEST_F(ProgramTest, ChoosingItTwiceRegistersThenRemovesTheTask) {
  bool marks[3] = {true, false, true};
  RunWithSteps(RunProgram, {[&] { NoteTheMark(marks[0]); }, ChooseStartWithWindows, [&] { NoteTheMark(marks[1]); },
                            ChooseStartWithWindows, [&] { NoteTheMark(marks[2]); }});
  EXPECT_FALSE(marks[0]);
  EXPECT_TRUE(marks[1]);
  EXPECT_FALSE(marks[2]);
  EXPECT_FALSE(winsim::tasks::StoredTask(kLogonTaskName));
  EXPECT_SEQUENCE(std::vector<Entry>{}, winsim::GetJournal().Only({Kind::MessageBox}));
}

struct RepairRow {
  const char* name;
  std::optional<std::string> task;
  std::vector<Entry> tasks;  // what the start asks and does
};
void PrintTo(const RepairRow& row, std::ostream* out) { *out << row.name; }

const RepairRow kStarts[] = {
    {"no task", std::nullopt, {kNotFound}},
    {"the task starts this program", kThisProgramsTask, {kFound}},
    {"the program was moved", kMovedProgramsTask, {kFound, TaskCall("RegisterTask", "0x0")}},
};

class StartRepairTest : public ProgramTest, public ::testing::WithParamInterface<RepairRow> {};

// Once the panel is in the tray (and a second start could find it), the start
// looks at the task and registers it again only when it starts another path.
TEST_P(StartRepairTest, StartPutsRightATaskThatStartsAnotherPath) {
  const RepairRow& row = GetParam();
  winsim::tasks::ReplaceTask(kLogonTaskName, row.task);
  RunWithSteps(RunProgram, {});
  EXPECT_SEQUENCE(row.tasks, winsim::GetJournal().Only({Kind::Task}));
  std::vector<Entry> order = winsim::GetJournal().Only({Kind::Shell, Kind::Task});
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(TrayCall("NIM_ADD", true), order[0]);
  EXPECT_EQ(row.task ? std::optional<std::string>(row.tasks.size() == 2 ? kThisProgramsTask : *row.task) : std::nullopt,
            winsim::tasks::StoredTask(kLogonTaskName));
  EXPECT_SEQUENCE(std::vector<Entry>{}, winsim::GetJournal().Only({Kind::MessageBox}));
}

INSTANTIATE_TEST_SUITE_P(Starts, StartRepairTest, ::testing::ValuesIn(kStarts), RowName<RepairRow>);

}  // namespace
}  // namespace program_test
