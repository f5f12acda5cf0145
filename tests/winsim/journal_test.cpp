// The journal: one ordered record of what the outside world sees, filtered by
// kind, entries compared field by field and printed side by side when a
// sequence differs.
#include <string>
#include <vector>

#include "fixture.h"
#include "side_by_side.h"

namespace winsim_tests {
namespace {

using winsim::Entry;
using winsim::Kind;

// Runs real Win32 calls against the simulated desktop and checks the one ordered list of entries
// they leave, then checks the tools that other tests rely on to compare such lists. The first test
// goes through the fixture, because it needs a window and a menu; the JournalTest cases build
// entries by hand and need no desktop. An entry's printed form matters beyond reading:
// SameSequence puts those lines into its failure message through SideBySide.
TEST_F(WinsimTest, JournalRecordsWhatTheProgramDoesInOrder) {
  HWND window = CreateTestDialog();
  NOTIFYICONDATAA icon{};
  icon.cbSize = sizeof icon;
  icon.hWnd = window;
  icon.uID = 1;
  HMENU menu = LoadMenuW(GetModuleHandleA(nullptr), MAKEINTRESOURCEW(kMenu));
  // Whatever creating the dialog recorded is dropped here, so the exact comparison below starts
  // with the registry call.
  winsim::GetJournal().Clear();

  HKEY key;
  RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr);
  Shell_NotifyIconA(NIM_ADD, &icon);
  ShowWindow(window, SW_HIDE);
  CheckMenuItem(menu, 32778, MF_BYCOMMAND | MF_CHECKED);
  RegCloseKey(key);
  MessageBoxA(window, "Enter no more than 5 characters.", nullptr, MB_ICONEXCLAMATION);
  // DestroyMenu has no counterpart in the expected list, so the comparison also shows that it
  // leaves no entry.
  DestroyMenu(menu);

  // KEY_READ | KEY_WRITE appears as 0x2001F, the key handle as its number #1, and the null caption
  // as "Error", the title MessageBoxA uses by default.
  const std::vector<Entry> all = {
      {Kind::Registry, "RegCreateKeyExA", {kKeyPath, "0x2001F", "#1"}, "0"},
      {Kind::Shell, "Shell_NotifyIconA", {"NIM_ADD", "1"}, "1"},
      {Kind::Window, "hidden", {"winsim test"}, {}},
      {Kind::Menu, "CheckMenuItem", {"32778", "MF_CHECKED"}, {}},
      {Kind::Registry, "RegCloseKey", {"#1"}, "0"},
      {Kind::MessageBox, "MessageBoxA", {"Enter no more than 5 characters.", "Error", "MB_ICONEXCLAMATION"}, {}},
  };
  EXPECT_SEQUENCE(all, winsim::GetJournal().Entries());
  EXPECT_SEQUENCE((std::vector<Entry>{all[0], all[4]}), winsim::GetJournal().Only({Kind::Registry}));
  // The filter lists Menu before Shell, yet the Shell entry comes first: Only keeps the order of
  // recording.
  EXPECT_SEQUENCE((std::vector<Entry>{all[1], all[3]}), winsim::GetJournal().Only({Kind::Menu, Kind::Shell}));
  EXPECT_SEQUENCE(std::vector<Entry>{}, winsim::GetJournal().Only({Kind::Sdk}));

  winsim::GetJournal().Clear();
  EXPECT_TRUE(winsim::GetJournal().Entries().empty());
}

// Entries are equal only when kind, call, every argument and the result are.
TEST(JournalTest, EntriesCompareFieldByField) {
  const Entry entry = {Kind::Registry, "RegSetValueExA", {"#2", "Port", "REG_DWORD", "6"}, "0"};
  // Each row changes one thing; the fourth drops the last argument, so a shorter list must not
  // pass as equal.
  const Entry kOthers[] = {
      {Kind::Sdk, "RegSetValueExA", {"#2", "Port", "REG_DWORD", "6"}, "0"},
      {Kind::Registry, "RegQueryValueExA", {"#2", "Port", "REG_DWORD", "6"}, "0"},
      {Kind::Registry, "RegSetValueExA", {"#2", "Port", "REG_BINARY", "6"}, "0"},
      {Kind::Registry, "RegSetValueExA", {"#2", "Port", "REG_DWORD"}, "0"},
      {Kind::Registry, "RegSetValueExA", {"#2", "Port", "REG_DWORD", "6"}, "5"},
  };
  EXPECT_EQ(entry, entry);
  for (const Entry& other : kOthers) EXPECT_NE(entry, other) << other;
}

// The result and its arrow are left out when the result is empty. An argument that has spaces or
// is empty is quoted, so it can't be mistaken for several arguments or none.
TEST(JournalTest, EntriesPrintAsCallArgumentsAndResult) {
  EXPECT_EQ("registry: RegOpenKeyExA HKCU\\Software\\winsim 0x2001F #2 -> 0",
            winsim::ToString({Kind::Registry, "RegOpenKeyExA", {kKeyPath, "0x2001F", "#2"}, "0"}));
  EXPECT_EQ("window: shown \"R412 PWM Control\"", winsim::ToString({Kind::Window, "shown", {"R412 PWM Control"}, {}}));
  EXPECT_EQ("sdk: ZETPWMInit", winsim::ToString({Kind::Sdk, "ZETPWMInit", {}, {}}));
  EXPECT_EQ("menu: CheckMenuItem 5 \"\"", winsim::ToString({Kind::Menu, "CheckMenuItem", {"5", ""}, {}}));
}

// The left column is as wide as its longest row, here 22 characters, and a row that one side lacks
// shows as "-".
TEST(JournalTest, SideBySideMarksTheRowsThatDiffer) {
  const std::vector<std::string> expected = {"sdk: ZETPWMInit", "sdk: ZETPWM 5 1 200 50"};
  const std::vector<std::string> actual = {"sdk: ZETPWMInit", "sdk: ZETPWM 5 1 200 75",
                                           "registry: RegCloseKey #1 -> 0"};
  EXPECT_EQ(
      "   expected               | actual\n"
      "   sdk: ZETPWMInit        | sdk: ZETPWMInit\n"
      "=> sdk: ZETPWM 5 1 200 50 | sdk: ZETPWM 5 1 200 75\n"
      "=> -                      | registry: RegCloseKey #1 -> 0\n",
      testing_support::SideBySide(expected, actual));
}

TEST(JournalTest, SequenceComparisonReportsBothSequences) {
  const std::vector<Entry> expected = {{Kind::Shell, "Shell_NotifyIconA", {"NIM_ADD", "1"}, "1"}};
  const std::vector<Entry> other = {{Kind::Shell, "Shell_NotifyIconA", {"NIM_ADD", "1"}, "0"}};
  EXPECT_TRUE(testing_support::SameSequence(expected, expected));
  ::testing::AssertionResult result = testing_support::SameSequence(expected, other);
  EXPECT_FALSE(result);
  // Searching for the table, not comparing the whole message, leaves room for other text around
  // it.
  EXPECT_NE(std::string::npos, std::string(result.message())
                                   .find(testing_support::SideBySide({"shell: Shell_NotifyIconA NIM_ADD 1 -> 1"},
                                                                     {"shell: Shell_NotifyIconA NIM_ADD 1 -> 0"})));
}

}  // namespace
}  // namespace winsim_tests
