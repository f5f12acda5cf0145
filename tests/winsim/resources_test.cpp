// Resources read from the .res that windres compiles from winsim_test.rc.
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fixture.h"
#include "winsim/dialog_template.h"

namespace winsim_tests {
namespace {

// Loads dialogs, strings, menus and icons from the module's resources through the Win32 functions
// and compares them with what the test resource script defines. Further down, WriteResFile builds
// small .res files, which LoadModule then puts in place of the module, so that
// GetModuleHandleA(nullptr) and the loaders read them instead. Those files serve to check one
// sound menu and several cut-off resources. A cut dialog template makes the parser return false,
// while a cut menu, string table or file ends the process, which is why these run as death tests.
TEST_F(WinsimTest, DialogTemplateIsFoundAndParsed) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(100), RT_DIALOG);
  ASSERT_NE(nullptr, found);
  const void* data = LockResource(LoadResource(module, found));
  winsim::DialogTemplate parsed;
  // The parser gets the resource's size along with the pointer, so it can tell where the template
  // must end.
  ASSERT_TRUE(winsim::ParseDialogTemplate(data, SizeofResource(module, found), &parsed));
  EXPECT_TRUE(parsed.extended);
  EXPECT_EQ("winsim test", parsed.title);
  EXPECT_EQ("MS Shell Dlg", parsed.typeface);
  EXPECT_EQ(8, parsed.pointSize);
  // Hides the fixture's Item method within this test.
  struct Item {
    DWORD id;
    const char* className;
  };
  const Item kItems[] = {{1000, "Button"}, {1001, "Button"},   {1018, "msctls_trackbar32"},
                         {1019, "Static"}, {1022, "ComboBox"}, {1023, "Button"},
                         {1025, "Edit"}};
  // Has to stop the test on a mismatch: the loop runs to the parsed count and would otherwise read
  // past the end of kItems.
  ASSERT_EQ(std::size(kItems), parsed.items.size());
  for (size_t i = 0; i < parsed.items.size(); ++i) {
    EXPECT_EQ(kItems[i].id, parsed.items[i].id);
    // windres writes a class it does not know as a name, in capitals.
    EXPECT_STRCASEEQ(kItems[i].className, parsed.items[i].className.c_str());
  }
  EXPECT_TRUE(parsed.items[0].style & WS_GROUP);
  // The button's kind is a number held in the low style bits, not a flag, so it is masked out and
  // compared whole.
  EXPECT_EQ(static_cast<DWORD>(BS_AUTORADIOBUTTON), parsed.items[0].style & BS_TYPEMASK);

  EXPECT_EQ(nullptr, FindResourceA(module, MAKEINTRESOURCEA(101), RT_DIALOG));
  EXPECT_EQ(static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND), GetLastError());
}

struct StringRow {
  const char* name;
  UINT id;
  // The size told to LoadStringA, which must not exceed the test's array of 64.
  int buffer;
  // Characters copied, without the terminator.
  int length;
  const char* text;
};
void PrintTo(const StringRow& row, std::ostream* out) { *out << row.name; }

// A block holds 16 strings, and string id is in block id / 16 + 1. For 101 that is block 7, place
// 5; 102 falls in the same block at place 6, which is empty; 5000 would need block 313. With a
// buffer of 6, five characters and the terminator fit.
const StringRow kStrings[] = {
    {"101 in the seventh block", 101, 64, 16, "&About winsim..."},
    {"17 in the second block", 17, 64, 9, "seventeen"},
    {"cut to the buffer", 101, 6, 5, "&Abou"},
    {"absent from its block", 102, 64, 0, ""},
    {"in no block", 5000, 64, 0, ""},
};

class LoadStringTest : public WinsimTest, public ::testing::WithParamInterface<StringRow> {};

TEST_P(LoadStringTest, ReadsTheStringTable) {
  const StringRow& row = GetParam();
  char text[64];
  // Filled beforehand so that a missing terminator shows; for an absent string, LoadStringA must
  // still write the empty text.
  std::memset(text, 'x', sizeof text);
  EXPECT_EQ(row.length, LoadStringA(GetModuleHandleA(nullptr), row.id, text, row.buffer));
  EXPECT_STREQ(row.text, text);
}

INSTANTIATE_TEST_SUITE_P(Strings, LoadStringTest, ::testing::ValuesIn(kStrings), RowName<StringRow>);

TEST_F(WinsimTest, LoadMenuBuildsThePopupFromTheTemplate) {
  HMENU menu = LoadMenuW(GetModuleHandleA(nullptr), MAKEINTRESOURCEW(kMenu));
  ASSERT_NE(nullptr, menu);
  EXPECT_EQ(1, GetMenuItemCount(menu));
  HMENU popup = GetSubMenu(menu, 0);
  ASSERT_NE(nullptr, popup);
  EXPECT_EQ(3, GetMenuItemCount(popup));
  EXPECT_EQ(32778u, GetMenuItemID(popup, 0));
  EXPECT_TRUE(GetMenuState(popup, 1, MF_BYPOSITION) & MF_SEPARATOR);
  // Asked of the menu bar, not the popup: a search by command also looks into submenus.
  EXPECT_EQ(static_cast<UINT>(MF_CHECKED), GetMenuState(menu, 32779, MF_BYCOMMAND) & MF_CHECKED);
  char text[16];
  EXPECT_EQ(5, GetMenuStringA(menu, 32778, text, sizeof text, MF_BYCOMMAND));
  EXPECT_STREQ("First", text);
  EXPECT_EQ(nullptr, LoadMenuW(GetModuleHandleA(nullptr), MAKEINTRESOURCEW(131)));
  EXPECT_TRUE(DestroyMenu(menu));
  // Destroying a menu takes its popups with it.
  EXPECT_FALSE(IsMenu(popup));
}

TEST_F(WinsimTest, LoadIconFindsTheIconGroup) {
  HMODULE module = GetModuleHandleA(nullptr);
  HICON icon = LoadIconW(module, MAKEINTRESOURCEW(128));
  ASSERT_NE(nullptr, icon);
  EXPECT_EQ(128, winsim::IconResourceId(icon));
  // LoadIconW hands out the same shared handle again.
  EXPECT_EQ(icon, LoadIconW(module, MAKEINTRESOURCEW(128)));
  EXPECT_EQ(nullptr, LoadIconW(module, MAKEINTRESOURCEW(129)));
  EXPECT_NE(nullptr, FindResourceA(module, MAKEINTRESOURCEA(128), RT_GROUP_ICON));
}

// LoadImage gives every load an icon of its own, at the size asked (the big
// icon size for LR_DEFAULTSIZE), until DestroyIcon destroys it, once; only
// those count as live. LoadIcon's is shared, and the big size's.
TEST_F(WinsimTest, LoadImageGivesEveryLoadAnIconOfItsOwn) {
  HMODULE module = GetModuleHandleA(nullptr);
  auto load = [&](WORD id, int side) {
    return static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(id), IMAGE_ICON, side, side, 0));
  };
  HICON small = load(128, 16);
  HICON again = load(128, 16);
  HICON big = load(128, 32);
  ASSERT_NE(nullptr, small);
  EXPECT_NE(small, again);
  EXPECT_NE(small, big);
  EXPECT_NE(big, LoadIconW(module, MAKEINTRESOURCEW(128)));
  EXPECT_EQ(128, winsim::IconResourceId(small));
  EXPECT_EQ(16, winsim::IconSize(small).cx);
  EXPECT_EQ(16, winsim::IconSize(small).cy);
  EXPECT_EQ(32, winsim::IconSize(big).cx);
  // A failed load adds nothing to the count of live icons, which stays at three.
  EXPECT_EQ(nullptr, load(129, 16));
  EXPECT_EQ(3u, winsim::LiveIcons()) << "LoadIcon's shared icon does not count";

  // Changing the metric shows that LR_DEFAULTSIZE reads it at the time of loading: the icon comes
  // out 48 wide, not 32.
  winsim::SetSystemMetric(SM_CXICON, 48);
  winsim::SetSystemMetric(SM_CYICON, 48);
  HICON scaled = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(128), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
  EXPECT_EQ(48, winsim::IconSize(scaled).cx);
  EXPECT_EQ(4u, winsim::LiveIcons());

  for (HICON icon : {small, again, big, scaled}) EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DestroyIcon(small)) << "destroyed twice";
  EXPECT_TRUE(winsim::IconDestroyed(small));
  // The size can still be asked after the icon is destroyed.
  EXPECT_EQ(16, winsim::IconSize(small).cx) << "a tray icon made from it still tells its size";
  EXPECT_EQ(0u, winsim::LiveIcons());
}

TEST_F(WinsimTest, ModuleHasTheFileNameGiven) {
  char name[MAX_PATH];
  // The length returned does not count the terminator.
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
  // Item looks in dialog_, so CreateTestDialog has to have run first.
  for (int id : {kRadioA, kRadioB, kSlider, kLabel, kList, kCheckBox, kEdit}) EXPECT_NE(nullptr, Item(id)) << id;
  EXPECT_EQ(100, SendMessageA(Item(kSlider), TBM_GETRANGEMAX, 0, 0));
}

// A .res file of one resource (type and name ordinals, `data` as it is),
// after the empty entry that marks the format.
std::string WriteResFile(const char* name, WORD type, WORD id, const std::vector<BYTE>& data) {
  // Writes the low byte first whatever the machine's byte order: 0x409 in two bytes becomes 09 04.
  auto put = [](std::vector<BYTE>& out, uint64_t value, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) out.push_back(static_cast<BYTE>(value >> (8 * i)));
  };
  std::vector<BYTE> file;
  // Appends one entry, its header and then its data, padded to a multiple of 4 so that the next
  // entry starts aligned.
  auto entry = [&](WORD entryType, WORD entryId, const std::vector<BYTE>& entryData) {
    // The size of the data alone, without the padding added at the end.
    put(file, static_cast<DWORD>(entryData.size()), 4);
    // The fields written here add up to it: 4 + 4 + 2 + 2 + 2 + 2 + 4 + 2 + 2 + 8 = 32.
    put(file, 32, 4);  // the header's size
    // 0xFFFF says that a number follows instead of a name in text.
    put(file, 0xFFFF, 2);
    put(file, entryType, 2);
    put(file, 0xFFFF, 2);
    put(file, entryId, 2);
    put(file, 0, 4);      // data version
    put(file, 0x30, 2);   // memory flags
    put(file, 0x409, 2);  // language
    put(file, 0, 8);      // version, characteristics
    file.insert(file.end(), entryData.begin(), entryData.end());
    while (file.size() % 4) file.push_back(0);
  };
  entry(0, 0, {});
  entry(type, id, data);
  std::string path = ::testing::TempDir() + name;
  // The stream is a temporary, closed at the end of this statement, so the file is complete when
  // its path is returned.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
  return path;
}

// A menu template whose last item's text runs past the end of the data.
const std::vector<BYTE> kTruncatedMenu = {0, 0, 0, 0, 0x80, 0, 0x0A, 0x80, 'F', 0, 'i', 0};
// A string table block whose string 1 says it is 9 characters long.
const std::vector<BYTE> kTruncatedStrings = {0, 0, 9, 0, 'n', 0, 'i', 0};

TEST_F(WinsimTest, WellFormedResourcesFromAFileOfOurOwn) {
  // Unlike kTruncatedMenu, the text has its terminator. The command id stands low byte first:
  // 0x0A, 0x80 is 0x800A, or 32778.
  const std::vector<BYTE> menu = {0, 0, 0, 0, 0x80, 0, 0x0A, 0x80, 'F', 0, 0, 0};
  winsim::LoadModule(WriteResFile("menu.res", 4, 7, menu), "C:\\tests\\menu.exe");
  HMENU loaded = LoadMenuW(GetModuleHandleA(nullptr), MAKEINTRESOURCEW(7));
  ASSERT_NE(nullptr, loaded);
  EXPECT_EQ(32778u, GetMenuItemID(loaded, 0));
  DestroyMenu(loaded);
}

using MalformedResourceDeathTest = WinsimTest;

// A resource that runs past its end stops the test, naming it.
TEST_F(MalformedResourceDeathTest, TruncatedResourcesFailLoudly) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  std::string menuFile = WriteResFile("truncated-menu.res", 4, 7, kTruncatedMenu);
  // The .res file itself is whole and LoadModule accepts it; the fault shows only when LoadMenuW
  // reads the template, as the expected message says.
  EXPECT_DEATH(
      {
        winsim::LoadModule(menuFile, "C:\\tests\\menu.exe");
        LoadMenuW(GetModuleHandleA(nullptr), MAKEINTRESOURCEW(7));
      },
      "LoadMenuW: menu 7 is truncated");
  // String 1 belongs to block 1, since 1 / 16 + 1 = 1, so the resource is written under that
  // number.
  std::string stringFile = WriteResFile("truncated-strings.res", 6, 1, kTruncatedStrings);
  EXPECT_DEATH(
      {
        winsim::LoadModule(stringFile, "C:\\tests\\strings.exe");
        char text[16];
        LoadStringA(GetModuleHandleA(nullptr), 1, text, sizeof text);
      },
      "LoadStringA: string table block 1 is truncated");
  // The file itself cut in the middle of its second entry.
  std::string whole = WriteResFile("whole.res", 4, 7, kTruncatedMenu);
  std::string cut = ::testing::TempDir() + "cut.res";
  {
    std::ifstream in(whole, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The whole file is 32 bytes for the empty entry, 32 for the second header and 12 of data, 76
    // in all. Cut to 70, it has only 6 of the 12 bytes that the header announces.
    std::ofstream(cut, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size() - 6));
  }
  // Here LoadModule itself fails, before any resource is asked for.
  EXPECT_DEATH(winsim::LoadModule(cut, "C:\\tests\\cut.exe"), "is truncated");
}

TEST_F(WinsimTest, TruncatedDialogTemplateDoesNotParse) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(100), RT_DIALOG);
  ASSERT_NE(nullptr, found);
  const void* data = LockResource(LoadResource(module, found));
  DWORD size = SizeofResource(module, found);
  winsim::DialogTemplate parsed;
  // Nothing at all, a cut inside the fixed header, one halfway, and one a single byte short, which
  // shows that the template is read to its last byte.
  for (DWORD cut : {DWORD(0), DWORD(10), size / 2, size - 1}) {
    EXPECT_FALSE(winsim::ParseDialogTemplate(data, cut, &parsed)) << cut << " of " << size << " bytes";
  }
  // The same object is used again after the failed attempts, and with the full size the template
  // still parses.
  EXPECT_TRUE(winsim::ParseDialogTemplate(data, size, &parsed));
}

}  // namespace
}  // namespace winsim_tests
