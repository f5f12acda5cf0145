// The system PATH in the registry, changed by the installer's helper: the
// value keeps its type and every other byte, a value of another kind is left
// alone, only an elevated helper may write it, and every change is announced
// to the top-level windows.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "desktop_test.h"
#include "sequence.h"
#include "setup_commands.h"
#include "winsim/environment.h"
#include "winsim/journal.h"

namespace {

using testing_support::RowName;
using winsim::Entry;
using winsim::Kind;

// Below HKEY_LOCAL_MACHINE, where Windows keeps the environment variables shared by all users.
constexpr char kEnvironment[] = "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
// The commands are given no folder, so the entry the rows expect in the PATH is this path without
// its file name.
constexpr char kHelperPath[] = "C:\\Program Files\\R412 PWM Control\\pwmsetup.exe";

// A registry value as raw bytes, so that a lost terminator, an odd length or a changed type shows
// in a comparison.
struct Value {
  DWORD type;
  std::vector<BYTE> bytes;
};

// The text as the registry stores it, two bytes to a UTF-16 unit. The buffer starts as zeros and
// the copy leaves the last two alone, which makes the terminator: "C:" takes 6 bytes with it and 4
// without.
std::vector<BYTE> Bytes(const std::u16string& text, bool terminated = true) {
  std::vector<BYTE> bytes((text.size() + (terminated ? 1 : 0)) * 2, 0);
  std::memcpy(bytes.data(), text.data(), text.size() * 2);
  return bytes;
}

Value ExpandString(const std::u16string& text) { return {REG_EXPAND_SZ, Bytes(text)}; }

// The one journal entry a successful change has to leave.
const Entry kAnnounced = {Kind::Window, "broadcast", {"WM_SETTINGCHANGE", "Environment"}, {}};

// One run of the helper: what the key holds before, the command and the rights it runs with, and
// what has to be there afterwards.
struct PathRow {
  const char* name;
  std::optional<Value> before;  // none: the key has no Path value
  const char* command;
  bool elevated;
  int exitCode;
  std::optional<Value> after;  // none: no Path value
  bool announced;
};
// Lets a failed test print the row's name instead of its bytes.
void PrintTo(const PathRow& row, std::ostream* out) { *out << row.name; }

// The announcement is expected exactly where before and after differ; a run that finds nothing to
// do still ends with kSetupDone. A new value becomes a REG_EXPAND_SZ, and a string stored without
// its terminator gets one when written: the 24 bytes of "%SystemRoot%" come back longer by the
// added entry and two zero bytes.
const PathRow kRows[] = {
    {"AddedToAnExpandString", ExpandString(u"%SystemRoot%\\system32;%SystemRoot%"), "path-add", true, kSetupDone,
     ExpandString(u"%SystemRoot%\\system32;%SystemRoot%;C:\\Program Files\\R412 PWM Control"), true},
    {"AddedToAPlainStringThatStaysOne", Value{REG_SZ, Bytes(u"C:\\Windows\\system32")}, "path-add", true, kSetupDone,
     Value{REG_SZ, Bytes(u"C:\\Windows\\system32;C:\\Program Files\\R412 PWM Control")}, true},
    {"AddedWithLettersBeyondAsciiKept", ExpandString(u"C:\\Данные;C:\\Ünïcödé;D:\\数据"), "path-add", true, kSetupDone,
     ExpandString(u"C:\\Данные;C:\\Ünïcödé;D:\\数据;C:\\Program Files\\R412 PWM Control"), true},
    {"AddedToAValueWithoutItsTerminator", Value{REG_EXPAND_SZ, Bytes(u"%SystemRoot%", false)}, "path-add", true,
     kSetupDone, ExpandString(u"%SystemRoot%;C:\\Program Files\\R412 PWM Control"), true},
    {"AddedAsANewValue", std::nullopt, "path-add", true, kSetupDone,
     ExpandString(u"C:\\Program Files\\R412 PWM Control"), true},
    {"AlreadyThereInOtherCase", ExpandString(u"%SystemRoot%;C:\\PROGRAM FILES\\R412 PWM CONTROL\\"), "path-add", true,
     kSetupDone, ExpandString(u"%SystemRoot%;C:\\PROGRAM FILES\\R412 PWM CONTROL\\"), false},
    {"TakenOut", ExpandString(u"%SystemRoot%;C:\\Program Files\\R412 PWM Control;C:\\Tools"), "path-remove", true,
     kSetupDone, ExpandString(u"%SystemRoot%;C:\\Tools"), true},
    {"TakenOutOfAPlainString", Value{REG_SZ, Bytes(u"C:\\Program Files\\R412 PWM Control")}, "path-remove", true,
     kSetupDone, Value{REG_SZ, Bytes(u"")}, true},
    {"NotThereToTakeOut", ExpandString(u"%SystemRoot%"), "path-remove", true, kSetupDone, ExpandString(u"%SystemRoot%"),
     false},
    {"NoValueToTakeItOutOf", std::nullopt, "path-remove", true, kSetupDone, std::nullopt, false},
    {"NotElevated", ExpandString(u"%SystemRoot%"), "path-add", false, kSetupPathNotAllowed,
     ExpandString(u"%SystemRoot%"), false},
    {"AValueOfAnotherType", Value{REG_BINARY, {1, 2, 3, 4}}, "path-add", true, kSetupPathNotAString,
     Value{REG_BINARY, {1, 2, 3, 4}}, false},
    {"AStringOfAnOddNumberOfBytes", Value{REG_EXPAND_SZ, {'C', 0, ':'}}, "path-remove", true, kSetupPathNotAString,
     Value{REG_EXPAND_SZ, {'C', 0, ':'}}, false},
};

// WithParamInterface adds the rows without a second ::testing::Test base beside DesktopTest's. The
// TEST_F cases below share the fixture and must not call GetParam, as they have no row.
class SystemPathTest : public testing_support::DesktopTest, public ::testing::WithParamInterface<PathRow> {
 protected:
  SystemPathTest() : DesktopTest(R412_PROGRAM_RES_PATH, kHelperPath) {}
};

// Builds the key from the row, runs one command in this process, then compares the stored bytes
// and the journal.
TEST_P(SystemPathTest, TheHelperChangesOnlyItsOwnEntry) {
  const PathRow& row = GetParam();
  // A second value of the same key, there to show that the helper leaves its neighbours alone.
  std::vector<winsim::NamedRegistryData> values = {{"windir", REG_EXPAND_SZ, Bytes(u"%SystemRoot%")}};
  if (row.before) values.push_back({"Path", row.before->type, row.before->bytes});
  winsim::ReplaceRegistryKey(HKEY_LOCAL_MACHINE, kEnvironment, values);
  winsim::SetElevated(GetCurrentProcessId(), row.elevated);

  EXPECT_EQ(row.exitCode, RunSetupCommand({row.command}).exitCode);
  std::optional<winsim::RegistryData> after = winsim::StoredRegistryValue(HKEY_LOCAL_MACHINE, kEnvironment, "Path");
  // Stops the test on a mismatch, since row.after is dereferenced below whenever a value was
  // found.
  ASSERT_EQ(row.after.has_value(), after.has_value());
  if (after) {
    EXPECT_EQ(row.after->type, after->type);
    EXPECT_EQ(row.after->bytes, after->data);
  }
  EXPECT_EQ(Bytes(u"%SystemRoot%"), winsim::StoredRegistryValue(HKEY_LOCAL_MACHINE, kEnvironment, "windir")->data);
  // Filtered to window entries, so the registry's own traffic does not count. A second broadcast
  // would fail as surely as a missing one.
  EXPECT_SEQUENCE(row.announced ? std::vector<Entry>{kAnnounced} : std::vector<Entry>{},
                  winsim::GetJournal().Only({Kind::Window}));
}

INSTANTIATE_TEST_SUITE_P(Values, SystemPathTest, ::testing::ValuesIn(kRows), RowName<PathRow>);

// The registry refusing the write, or a system without the key: the helper
// says so and changes nothing.
TEST_F(SystemPathTest, ARefusedWriteIsAFailure) {
  winsim::ReplaceRegistryKey(HKEY_LOCAL_MACHINE, kEnvironment,
                             std::vector<winsim::NamedRegistryData>{{"Path", REG_EXPAND_SZ, Bytes(u"%SystemRoot%")}});
  // With the rights granted, the failure has to come from the write and not end as
  // kSetupPathNotAllowed.
  winsim::SetElevated(GetCurrentProcessId(), true);
  winsim::FailNextRegistryWrite(ERROR_NOT_ENOUGH_MEMORY);
  EXPECT_EQ(kSetupPathFailed, RunSetupCommand({"path-add"}).exitCode);
  EXPECT_EQ(Bytes(u"%SystemRoot%"), winsim::StoredRegistryValue(HKEY_LOCAL_MACHINE, kEnvironment, "Path")->data);
  EXPECT_SEQUENCE(std::vector<Entry>{}, winsim::GetJournal().Only({Kind::Window}));

  // No list at all removes the key, where an empty list would leave it without values. The helper
  // must report this and not create the key itself.
  winsim::ReplaceRegistryKey(HKEY_LOCAL_MACHINE, kEnvironment, std::nullopt);
  EXPECT_EQ(kSetupPathFailed, RunSetupCommand({"path-add"}).exitCode);
  EXPECT_FALSE(winsim::RegistryKeyExists(HKEY_LOCAL_MACHINE, kEnvironment));
}

// The announcement reaches the program's windows, hidden ones too; a window
// that hangs holds nothing up.
TEST_F(SystemPathTest, TheAnnouncementPassesOverAHungWindow) {
  // The key exists but has no Path, so path-add has a change to make and therefore to announce.
  winsim::ReplaceRegistryKey(HKEY_LOCAL_MACHINE, kEnvironment, std::vector<winsim::NamedRegistryData>{});
  winsim::SetElevated(GetCurrentProcessId(), true);
  DWORD hung = winsim::NewProcess();
  // A top-level window without WS_VISIBLE, owned by the other process: a broadcast addresses it
  // although nobody sees it.
  winsim::AsProcess(
      hung, [] { CreateWindowExA(0, "STATIC", "hung", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr); });
  winsim::StopAnswering(hung);
  DWORD before = GetTickCount();
  EXPECT_EQ(kSetupDone, RunSetupCommand({"path-add"}).exitCode);
  // Equal tick counts mean that the clock stood still during the command, so no time-out was
  // waited out for the hung window.
  EXPECT_EQ(before, GetTickCount());
  EXPECT_SEQUENCE(std::vector<Entry>{kAnnounced}, winsim::GetJournal().Only({Kind::Window}));
  // Windows lets a window be destroyed only by the thread that made it, hence the call on behalf
  // of its process.
  winsim::AsProcess(hung, [] { DestroyWindow(FindWindowA(nullptr, "hung")); });
}

// No command, an unknown one, one argument too many, and a known command in the wrong case: names
// are matched with regard to case, and the folder cannot be chosen by the caller.
TEST_F(SystemPathTest, AnUnknownCommandIsAUsageError) {
  for (std::vector<std::string> arguments :
       std::vector<std::vector<std::string>>{{}, {"path"}, {"path-add", "C:\\Elsewhere"}, {"PATH-ADD"}}) {
    EXPECT_EQ(kSetupUsage, RunSetupCommand(arguments).exitCode);
  }
  // The whole journal this time, not just the window entries: a usage error must be found before
  // anything is touched.
  EXPECT_TRUE(winsim::GetJournal().Entries().empty());
}

}  // namespace
