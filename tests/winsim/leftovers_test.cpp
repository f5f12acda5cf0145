// What a test finds left after a program ended, and tidies: the windows and
// menus that still exist, the messages still queued.
#include "fixture.h"

namespace winsim_tests {
namespace {

// The dialog with its children, its system menu and a menu of the test's
// own: each counted while it exists, and no longer once destroyed.
TEST_F(WinsimTest, LiveWindowsAndMenusCountWhatExists) {
  EXPECT_EQ(0u, winsim::LiveWindows());
  EXPECT_EQ(0u, winsim::LiveMenus());
  HWND dialog = CreateTestDialog();
  ASSERT_NE(nullptr, dialog);
  size_t children = 0;
  for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) ++children;
  ASSERT_GT(children, 0u);
  // A drop-down combo box holds an edit field of its own.
  EXPECT_GE(winsim::LiveWindows(), 1 + children);
  HMENU menu = LoadMenuW(GetModuleHandleA(nullptr), MAKEINTRESOURCEW(kMenu));
  ASSERT_NE(nullptr, menu);
  size_t loaded = winsim::LiveMenus();
  EXPECT_GE(loaded, 2u) << "the menu and its popup";
  ASSERT_NE(nullptr, GetSystemMenu(dialog, FALSE));
  EXPECT_EQ(loaded + 1, winsim::LiveMenus());
  DestroyWindow(dialog);
  EXPECT_EQ(0u, winsim::LiveWindows());
  EXPECT_EQ(loaded, winsim::LiveMenus());
  DestroyMenu(menu);
  EXPECT_EQ(0u, winsim::LiveMenus());
}

// A program's queue dies with it: what was still queued never reaches the
// next loop.
TEST_F(WinsimTest, ForgottenMessagesNeverArrive) {
  ASSERT_NE(nullptr, CreateTestDialog());
  PostMessageA(dialog_, WM_COMMAND, MAKEWPARAM(kCheckBox, BN_CLICKED), 0);
  winsim::user::PressKeys({VK_DOWN});
  PostQuitMessage(0);
  winsim::ForgetQueuedMessages();
  MSG msg;
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYUP, PM_REMOVE));
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

}  // namespace
}  // namespace winsim_tests
