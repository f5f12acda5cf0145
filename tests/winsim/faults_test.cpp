// Fault injection: the next call of a kind fails, once; a denied key refuses
// write access for good.
#include <string>
#include <vector>

#include "fixture.h"
#include "sequence.h"

namespace winsim_tests {
namespace {

using winsim::Entry;
using winsim::Kind;

constexpr REGSAM kReadWrite = KEY_READ | KEY_WRITE;

TEST_F(WinsimTest, FailNextShellNotifyIconFailsOnlyTheNextCall) {
  HWND window = CreateTestDialog();
  NOTIFYICONDATAA icon{};
  icon.cbSize = sizeof icon;
  icon.hWnd = window;
  icon.uID = 1;
  winsim::GetJournal().Clear();
  winsim::FailNextShellNotifyIcon();
  EXPECT_FALSE(Shell_NotifyIconA(NIM_ADD, &icon));
  EXPECT_TRUE(winsim::TrayIcons().empty());
  EXPECT_TRUE(Shell_NotifyIconA(NIM_ADD, &icon));
  EXPECT_EQ(1u, winsim::TrayIcons().size());
  EXPECT_SEQUENCE((std::vector<Entry>{{Kind::Shell, "Shell_NotifyIconA NIM_ADD id 1 -> 0"},
                                      {Kind::Shell, "Shell_NotifyIconA NIM_ADD id 1 -> 1"}}),
                  winsim::GetJournal().Entries());
}

TEST_F(WinsimTest, FailNextRegistryOpenFailsOnlyTheNextOpen) {
  struct Case {
    const char* name;
    LSTATUS error;
  };
  const Case kCases[] = {{"access denied", ERROR_ACCESS_DENIED}, {"not found", ERROR_FILE_NOT_FOUND}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SetUp();
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS,
              RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\PWM", 0, nullptr, 0, kReadWrite, nullptr, &key, nullptr));
    RegCloseKey(key);
    winsim::FailNextRegistryOpen(c.error);
    HKEY failed = nullptr;
    EXPECT_EQ(c.error, RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\PWM", 0, kReadWrite, &failed));
    EXPECT_EQ(0u, winsim::OpenRegistryHandles());
    EXPECT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\PWM", 0, kReadWrite, &key));
    EXPECT_EQ(1u, winsim::OpenRegistryHandles());
    RegCloseKey(key);
  }
}

TEST_F(WinsimTest, FailNextGetCursorPosFailsOnlyTheNextCall) {
  winsim::user::MoveCursor(640, 480);
  winsim::FailNextGetCursorPos();
  POINT point{-1, -1};
  EXPECT_FALSE(GetCursorPos(&point));
  EXPECT_EQ(-1, point.x);
  EXPECT_TRUE(GetCursorPos(&point));
  EXPECT_EQ(640, point.x);
  EXPECT_EQ(480, point.y);
}

TEST_F(WinsimTest, DeniedKeyRefusesWriteAccess) {
  HKEY key = nullptr;
  ASSERT_EQ(ERROR_SUCCESS,
            RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\PWM", 0, nullptr, 0, kReadWrite, nullptr, &key, nullptr));
  RegCloseKey(key);
  winsim::DenyRegistryWrite("Software\\PWM");
  struct Case {
    const char* name;
    bool create;
    REGSAM access;
    LSTATUS result;
  };
  const Case kCases[] = {
      {"open to read and write", false, kReadWrite, ERROR_ACCESS_DENIED},
      {"create to read and write", true, kReadWrite, ERROR_ACCESS_DENIED},
      {"open to create subkeys", false, KEY_CREATE_SUB_KEY, ERROR_ACCESS_DENIED},
      {"open to read", false, KEY_READ, ERROR_SUCCESS},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    HKEY opened = nullptr;
    LSTATUS result = c.create ? RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\PWM", 0, nullptr, 0, c.access, nullptr,
                                                &opened, nullptr)
                              : RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\PWM", 0, c.access, &opened);
    EXPECT_EQ(c.result, result);
    if (result == ERROR_SUCCESS) RegCloseKey(opened);
  }
  EXPECT_EQ(0u, winsim::OpenRegistryHandles());
}

}  // namespace
}  // namespace winsim_tests
