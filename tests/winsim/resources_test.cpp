// Resources read from the .res that windres compiles from winsim_test.rc.
#include <cstring>
#include <string>
#include <vector>

#include "fixture.h"
#include "winsim/dialog_template.h"

namespace winsim_tests {
namespace {

TEST_F(WinsimTest, DialogTemplateIsFoundAndParsed) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(100), RT_DIALOG);
  ASSERT_NE(nullptr, found);
  const void* data = LockResource(LoadResource(module, found));
  winsim::DialogTemplate parsed;
  ASSERT_TRUE(winsim::ParseDialogTemplate(data, SizeofResource(module, found), &parsed));
  EXPECT_TRUE(parsed.extended);
  EXPECT_EQ("winsim test", parsed.title);
  EXPECT_EQ("MS Shell Dlg", parsed.typeface);
  EXPECT_EQ(8, parsed.pointSize);
  struct Item {
    DWORD id;
    const char* className;
  };
  const Item kItems[] = {{1000, "Button"}, {1001, "Button"},   {1018, "msctls_trackbar32"},
                         {1019, "Static"}, {1022, "ComboBox"}, {1023, "Button"},
                         {1025, "Edit"}};
  ASSERT_EQ(std::size(kItems), parsed.items.size());
  for (size_t i = 0; i < parsed.items.size(); ++i) {
    EXPECT_EQ(kItems[i].id, parsed.items[i].id);
    // windres writes a class it does not know as a name, in capitals.
    EXPECT_STRCASEEQ(kItems[i].className, parsed.items[i].className.c_str());
  }
  EXPECT_TRUE(parsed.items[0].style & WS_GROUP);
  EXPECT_EQ(static_cast<DWORD>(BS_AUTORADIOBUTTON), parsed.items[0].style & BS_TYPEMASK);

  EXPECT_EQ(nullptr, FindResourceA(module, MAKEINTRESOURCEA(101), RT_DIALOG));
  EXPECT_EQ(static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND), GetLastError());
}

TEST_F(WinsimTest, LoadStringReadsTheStringTable) {
  struct Case {
    UINT id;
    int buffer;
    int length;
    const char* text;
  };
  const Case kCases[] = {
      {101, 64, 16, "&About winsim..."},
      {17, 64, 9, "seventeen"},
      {101, 6, 5, "&Abou"},
      {102, 64, 0, ""},
      {5000, 64, 0, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.id);
    char text[64];
    std::memset(text, 'x', sizeof text);
    EXPECT_EQ(c.length, LoadStringA(GetModuleHandleA(nullptr), c.id, text, c.buffer));
    EXPECT_STREQ(c.text, text);
  }
}

TEST_F(WinsimTest, LoadMenuBuildsThePopupFromTheTemplate) {
  HMENU menu = LoadMenuW(GetModuleHandleA(nullptr), MAKEINTRESOURCEW(130));
  ASSERT_NE(nullptr, menu);
  EXPECT_EQ(1, GetMenuItemCount(menu));
  HMENU popup = GetSubMenu(menu, 0);
  ASSERT_NE(nullptr, popup);
  EXPECT_EQ(3, GetMenuItemCount(popup));
  EXPECT_EQ(32778u, GetMenuItemID(popup, 0));
  EXPECT_TRUE(GetMenuState(popup, 1, MF_BYPOSITION) & MF_SEPARATOR);
  EXPECT_EQ(static_cast<UINT>(MF_CHECKED), GetMenuState(menu, 32779, MF_BYCOMMAND) & MF_CHECKED);
  char text[16];
  EXPECT_EQ(5, GetMenuStringA(menu, 32778, text, sizeof text, MF_BYCOMMAND));
  EXPECT_STREQ("First", text);
  EXPECT_EQ(nullptr, LoadMenuW(GetModuleHandleA(nullptr), MAKEINTRESOURCEW(131)));
  EXPECT_TRUE(DestroyMenu(menu));
  EXPECT_FALSE(IsMenu(popup));
}

TEST_F(WinsimTest, LoadIconFindsTheIconGroup) {
  HMODULE module = GetModuleHandleA(nullptr);
  HICON icon = LoadIconW(module, MAKEINTRESOURCEW(128));
  ASSERT_NE(nullptr, icon);
  EXPECT_EQ(128, winsim::IconResourceId(icon));
  EXPECT_EQ(icon, LoadIconW(module, MAKEINTRESOURCEW(128)));
  EXPECT_EQ(nullptr, LoadIconW(module, MAKEINTRESOURCEW(129)));
  EXPECT_NE(nullptr, FindResourceA(module, MAKEINTRESOURCEA(128), RT_GROUP_ICON));
}

TEST_F(WinsimTest, ModuleHasTheFileNameGiven) {
  char name[MAX_PATH];
  EXPECT_EQ(static_cast<DWORD>(std::strlen("C:\\tests\\winsim_tests.exe")),
            GetModuleFileNameA(nullptr, name, sizeof name));
  EXPECT_STREQ("C:\\tests\\winsim_tests.exe", name);
}

TEST_F(WinsimTest, DialogFromTheTemplateHasItsControls) {
  HWND dialog = CreateTestDialog();
  ASSERT_NE(nullptr, dialog);
  EXPECT_TRUE(IsWindowVisible(dialog));
  char text[32];
  GetWindowTextA(dialog, text, sizeof text);
  EXPECT_STREQ("winsim test", text);
  for (int id : {kRadioA, kRadioB, kSlider, kLabel, kList, kCheckBox, kEdit}) EXPECT_NE(nullptr, Item(id)) << id;
  EXPECT_EQ(100, SendMessageA(Item(kSlider), TBM_GETRANGEMAX, 0, 0));
}

}  // namespace
}  // namespace winsim_tests
