// The logon task: the definition the program registers, and how it finds,
// adds, removes and puts right the task in winsim's task folder.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "desktop_test.h"
#include "logon_task.h"
#include "sequence.h"
#include "winsim/environment.h"
#include "winsim/journal.h"
#include "winsim/tasks.h"

namespace {

using testing_support::RowName;
using winsim::Entry;
using winsim::Kind;

constexpr char kProgram[] = "C:\\Program Files\\R412 PWM Control\\R412_PWM_Utility.exe";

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
  LogonTaskTest() : DesktopTest(R412_PROGRAM_RES_PATH, kProgram) {}
};

// The text between <element> and </element>, once.
std::string Element(const std::string& xml, const std::string& element) {
  size_t start = xml.find("<" + element + ">");
  size_t end = xml.find("</" + element + ">");
  if (start == std::string::npos || end == std::string::npos) return "(no " + element + ")";
  start += element.size() + 2;
  return xml.substr(start, end - start);
}

TEST_F(LogonTaskTest, DefinitionStartsTheProgramAtTheUsersLogonWithoutLimits) {
  LogonTaskTarget target = ThisProgram();
  EXPECT_EQ(winsim::tasks::kUser, target.user);
  EXPECT_EQ(kProgram, target.program);
  EXPECT_EQ("C:\\Program Files\\R412 PWM Control", target.folder);
  EXPECT_EQ(kExpectedXml, LogonTaskXml(target));
}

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

TEST_P(TargetTest, PathsAndNamesAreTextInTheDefinition) {
  const TargetRow& row = GetParam();
  std::string xml = LogonTaskXml(row.target);
  EXPECT_EQ(row.command, Element(xml, "Command"));
  EXPECT_EQ(row.folder, Element(xml, "WorkingDirectory"));
  EXPECT_EQ(row.user, Element(xml, "UserId"));
  EXPECT_EQ(row.target.program, XmlUnescaped(Element(xml, "Command")));
  EXPECT_EQ(row.target.user, XmlUnescaped(Element(xml, "UserId")));
}

INSTANTIATE_TEST_SUITE_P(Targets, TargetTest, ::testing::ValuesIn(kTargets), RowName<TargetRow>);

TEST_F(LogonTaskTest, ProgramAtADrivesRootRunsInTheRoot) {
  winsim::LoadModule(R412_PROGRAM_RES_PATH, "C:\\R412_PWM_Utility.exe");
  EXPECT_EQ("C:\\", ThisProgram().folder);
}

struct PathRow {
  const char* name;
  const char* a;
  const char* b;
  bool same;
};
void PrintTo(const PathRow& row, std::ostream* out) { *out << row.name; }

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
  EXPECT_EQ(row.same, SamePath(row.b, row.a));
}

INSTANTIATE_TEST_SUITE_P(Paths, PathTest, ::testing::ValuesIn(kPaths), RowName<PathRow>);

TEST(TaskErrorTextTest, NamesWhatTheUserCanActOnAndAlwaysTheNumber) {
  EXPECT_EQ("the Task Scheduler service is not running (error 0x80041315)",
            TaskErrorText(winsim::tasks::kServiceNotRunning));
  EXPECT_EQ("access was denied (error 0x80070005)", TaskErrorText(winsim::tasks::kAccessDenied));
  EXPECT_EQ("this Windows has no Task Scheduler (error 0x80040154)", TaskErrorText(static_cast<HRESULT>(0x80040154)));
  EXPECT_EQ("error 0x80004005", TaskErrorText(static_cast<HRESULT>(0x80004005)));
}

Entry TaskCall(const char* call, const char* result) { return {Kind::Task, call, {kLogonTaskName}, result}; }

TEST_F(LogonTaskTest, AddRegistersThisProgramAndRemoveTakesItAway) {
  EXPECT_FALSE(LogonTaskExists());
  EXPECT_EQ(S_OK, AddLogonTask());
  EXPECT_EQ(LogonTaskXml(ThisProgram()), winsim::tasks::StoredTask(kLogonTaskName));
  EXPECT_TRUE(LogonTaskExists());
  EXPECT_EQ(S_OK, RemoveLogonTask());
  EXPECT_FALSE(winsim::tasks::StoredTask(kLogonTaskName));
  // A task already gone counts as removed.
  EXPECT_EQ(S_OK, RemoveLogonTask());
  EXPECT_SEQUENCE((std::vector<Entry>{TaskCall("GetTask", "0x80070002"), TaskCall("RegisterTask", "0x0"),
                                      TaskCall("GetTask", "0x0"), TaskCall("DeleteTask", "0x0"),
                                      TaskCall("DeleteTask", "0x80070002")}),
                  winsim::GetJournal().Entries());
}

TEST_F(LogonTaskTest, FailuresComeBackAsTheSchedulersErrors) {
  winsim::tasks::DenyChanges(true);
  EXPECT_EQ(winsim::tasks::kAccessDenied, AddLogonTask());
  winsim::tasks::ReplaceTask(kLogonTaskName, "<Task/>");
  EXPECT_EQ(winsim::tasks::kAccessDenied, RemoveLogonTask());
  winsim::tasks::SetServiceRunning(false);
  EXPECT_FALSE(LogonTaskExists());
  EXPECT_EQ(winsim::tasks::kServiceNotRunning, AddLogonTask());
  EXPECT_EQ(winsim::tasks::kServiceNotRunning, RemoveLogonTask());
  EXPECT_EQ("<Task/>", winsim::tasks::StoredTask(kLogonTaskName));
}

struct RepairRow {
  const char* name;
  std::optional<std::string> stored;  // the task before the start; none: no task
  bool serviceRunning;
  std::vector<Entry> expected;
};
void PrintTo(const RepairRow& row, std::ostream* out) { *out << row.name; }

std::string DefinitionFor(const char* program) { return LogonTaskXml({winsim::tasks::kUser, program, "C:\\Old"}); }

const RepairRow kRepairs[] = {
    {"no task", std::nullopt, true, {TaskCall("GetTask", "0x80070002")}},
    {"the task starts this program", DefinitionFor(kProgram), true, {TaskCall("GetTask", "0x0")}},
    {"the task names it in other case",
     DefinitionFor("c:\\program files\\r412 pwm control\\R412_PWM_UTILITY.EXE"),
     true,
     {TaskCall("GetTask", "0x0")}},
    {"the program was moved",
     DefinitionFor("C:\\Old\\R412_PWM_Utility.exe"),
     true,
     {TaskCall("GetTask", "0x0"), TaskCall("RegisterTask", "0x0")}},
    {"the system reports no program",
     std::string("<Task><Actions><Exec/></Actions></Task>"),
     true,
     {TaskCall("GetTask", "0x0"), TaskCall("RegisterTask", "0x0")}},
    {"the service is not running",
     DefinitionFor("C:\\Old\\R412_PWM_Utility.exe"),
     false,
     {TaskCall("GetTask", "0x80041315")}},
};

class RepairTest : public LogonTaskTest, public ::testing::WithParamInterface<RepairRow> {};

// Only a task that exists and starts another path is registered again, with
// this program's definition; nothing else changes.
TEST_P(RepairTest, TaskThatStartsAnotherPathIsRegisteredAgain) {
  const RepairRow& row = GetParam();
  winsim::tasks::ReplaceTask(kLogonTaskName, row.stored);
  winsim::tasks::SetServiceRunning(row.serviceRunning);
  RepairLogonTask();
  EXPECT_SEQUENCE(row.expected, winsim::GetJournal().Entries());
  bool registered = row.expected.size() == 2;
  EXPECT_EQ(registered ? std::optional<std::string>(LogonTaskXml(ThisProgram())) : row.stored,
            winsim::tasks::StoredTask(kLogonTaskName));
}

INSTANTIATE_TEST_SUITE_P(Repairs, RepairTest, ::testing::ValuesIn(kRepairs), RowName<RepairRow>);

}  // namespace
