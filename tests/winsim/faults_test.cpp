// Fault injection: the next call of a kind fails, once; a denied key refuses
// write access for good.
#include <string>
#include <vector>

#include "fixture.h"

namespace winsim_tests {
namespace {

using winsim::Entry;
using winsim::Kind;

constexpr REGSAM kReadWrite = KEY_READ | KEY_WRITE;

// Closes its handle, so that the counts of open handles in the tests start from zero. The ASSERT
// only leaves this helper; the calling test carries on after a failure.
void CreateKey() {
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, kReadWrite, nullptr, &key, nullptr));
  RegCloseKey(key);
}

TEST_F(WinsimTest, FailNextShellNotifyIconFailsOnlyTheNextCall) {
  HWND window = CreateTestDialog();
  NOTIFYICONDATAA icon{};
  icon.cbSize = sizeof icon;
  icon.hWnd = window;
  icon.uID = 1;
  // Drops what creating the dialog recorded, so that the journal holds just the two adds compared
  // below.
  winsim::GetJournal().Clear();
  winsim::FailNextShellNotifyIcon();
  EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &icon));
  EXPECT_TRUE(winsim::TrayIcons().empty());
  EXPECT_TRUE(Shell_NotifyIconA(NIM_ADD, &icon));
  EXPECT_EQ(1u, winsim::TrayIcons().size());
  // The refused call is journalled too, with result "0"; the second add has the same arguments and
  // returns "1".
  EXPECT_SEQUENCE((std::vector<Entry>{{Kind::Shell, "Shell_NotifyIconA", {"NIM_ADD", "1"}, "0"},
                                      {Kind::Shell, "Shell_NotifyIconA", {"NIM_ADD", "1"}, "1"}}),
                  winsim::GetJournal().Entries());
}

struct FailedOpen {
  const char* name;
  LSTATUS error;
};

const FailedOpen kFailedOpens[] = {{"access denied", ERROR_ACCESS_DENIED}, {"not found", ERROR_FILE_NOT_FOUND}};

class FailNextRegistryOpenTest : public WinsimTest, public ::testing::WithParamInterface<FailedOpen> {};
void PrintTo(const FailedOpen& row, std::ostream* out) { *out << row.name; }

// The handle count shows that the failed open leaves no handle behind and that the next one yields
// exactly one, which the test must close.
TEST_P(FailNextRegistryOpenTest, FailsOnlyTheNextOpen) {
  CreateKey();
  winsim::FailNextRegistryOpen(GetParam().error);
  HKEY key = nullptr;
  EXPECT_EQ(GetParam().error, RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, kReadWrite, &key));
  EXPECT_EQ(0u, winsim::OpenRegistryHandles());
  EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, kReadWrite, &key));
  EXPECT_EQ(1u, winsim::OpenRegistryHandles());
  RegCloseKey(key);
}

INSTANTIATE_TEST_SUITE_P(Errors, FailNextRegistryOpenTest, ::testing::ValuesIn(kFailedOpens), RowName<FailedOpen>);

TEST_F(WinsimTest, FailNextGetCursorPosFailsOnlyTheNextCall) {
  winsim::user::MoveCursor(640, 480);
  winsim::FailNextGetCursorPos();
  // Starts at a value other than the cursor's 640,480, so that a write by the failing call would
  // show.
  POINT point{-1, -1};
  EXPECT_FALSE(GetCursorPos(&point));
  EXPECT_EQ(-1, point.x);
  EXPECT_TRUE(GetCursorPos(&point));
  EXPECT_EQ(640, point.x);
  EXPECT_EQ(480, point.y);
}

// One attempt on an existing key after writing to it was denied. With create set it goes through
// RegCreateKeyExA, which opens a key that already exists, so both ways in are covered.
struct DeniedAccess {
  const char* name;
  bool create;
  REGSAM access;
  LSTATUS result;
};

// KEY_CREATE_SUB_KEY alone already counts as write access, while KEY_READ contains no write right
// and still succeeds.
const DeniedAccess kDeniedAccesses[] = {
    {"open to read and write", false, kReadWrite, ERROR_ACCESS_DENIED},
    {"create to read and write", true, kReadWrite, ERROR_ACCESS_DENIED},
    {"open to create subkeys", false, KEY_CREATE_SUB_KEY, ERROR_ACCESS_DENIED},
    {"open to read", false, KEY_READ, ERROR_SUCCESS},
};

class DeniedKeyTest : public WinsimTest, public ::testing::WithParamInterface<DeniedAccess> {};
void PrintTo(const DeniedAccess& row, std::ostream* out) { *out << row.name; }

TEST_P(DeniedKeyTest, RefusesWriteAccess) {
  const DeniedAccess& row = GetParam();
  // Must come before the denial, because CreateKey itself asks for read and write access.
  CreateKey();
  winsim::DenyRegistryWrite(kKey);
  HKEY opened = nullptr;
  LSTATUS result = row.create
                       ? RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, row.access, nullptr, &opened, nullptr)
                       : RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, row.access, &opened);
  EXPECT_EQ(row.result, result);
  // Only a successful call hands back a handle to close; in the refused rows there is none.
  if (result == ERROR_SUCCESS) RegCloseKey(opened);
}

INSTANTIATE_TEST_SUITE_P(Accesses, DeniedKeyTest, ::testing::ValuesIn(kDeniedAccesses), RowName<DeniedAccess>);

}  // namespace
}  // namespace winsim_tests
