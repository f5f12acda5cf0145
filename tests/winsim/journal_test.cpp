// The journal: one ordered record of what the outside world sees, filtered by
// kind, and printed side by side when a sequence differs.
#include <string>
#include <vector>

#include "fixture.h"
#include "sequence.h"

namespace winsim_tests {
namespace {

using winsim::Entry;
using winsim::Kind;

TEST_F(WinsimTest, JournalRecordsWhatTheProgramDoesInOrder) {
  HWND window = CreateTestDialog();
  NOTIFYICONDATAA icon{};
  icon.cbSize = sizeof icon;
  icon.hWnd = window;
  icon.uID = 1;
  HMENU menu = LoadMenuW(GetModuleHandleA(nullptr), MAKEINTRESOURCEW(130));
  winsim::GetJournal().Clear();

  HKEY key;
  RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\PWM", 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, nullptr);
  Shell_NotifyIconA(NIM_ADD, &icon);
  ShowWindow(window, SW_HIDE);
  CheckMenuItem(menu, 32778, MF_BYCOMMAND | MF_CHECKED);
  RegCloseKey(key);
  MessageBoxA(window, "Enter no more than 5 characters.", nullptr, MB_ICONEXCLAMATION);

  const std::vector<Entry> all = {
      {Kind::Registry, "RegCreateKeyExA HKCU\\Software\\PWM -> 0 #1"},
      {Kind::Shell, "Shell_NotifyIconA NIM_ADD id 1 -> 1"},
      {Kind::Window, "\"winsim test\" hidden"},
      {Kind::Menu, "CheckMenuItem 32778 MF_CHECKED"},
      {Kind::Registry, "RegCloseKey #1 -> 0"},
      {Kind::MessageBox, "MessageBoxA \"Enter no more than 5 characters.\" caption \"Error\" MB_ICONEXCLAMATION"},
  };
  EXPECT_SEQUENCE(all, winsim::GetJournal().Entries());
  EXPECT_SEQUENCE((std::vector<Entry>{all[0], all[4]}), winsim::GetJournal().Only({Kind::Registry}));
  EXPECT_SEQUENCE((std::vector<Entry>{all[1], all[3]}), winsim::GetJournal().Only({Kind::Menu, Kind::Shell}));
  EXPECT_SEQUENCE(std::vector<Entry>{}, winsim::GetJournal().Only({Kind::Sdk}));

  winsim::GetJournal().Clear();
  EXPECT_TRUE(winsim::GetJournal().Entries().empty());
}

TEST(JournalTest, SideBySideMarksTheRowsThatDiffer) {
  const std::vector<Entry> expected = {{Kind::Sdk, "ZETPWMInit"}, {Kind::Sdk, "ZETPWM 5 1 200 50"}};
  const std::vector<Entry> actual = {
      {Kind::Sdk, "ZETPWMInit"}, {Kind::Sdk, "ZETPWM 5 1 200 75"}, {Kind::Registry, "RegCloseKey #1 -> 0"}};
  EXPECT_EQ(
      "   expected               | actual\n"
      "   sdk: ZETPWMInit        | sdk: ZETPWMInit\n"
      "=> sdk: ZETPWM 5 1 200 50 | sdk: ZETPWM 5 1 200 75\n"
      "=> -                      | registry: RegCloseKey #1 -> 0\n",
      winsim::SideBySide(expected, actual));
}

TEST(JournalTest, SequenceComparisonReportsBothSequences) {
  const std::vector<Entry> expected = {{Kind::Shell, "Shell_NotifyIconA NIM_ADD id 1 -> 1"}};
  const std::vector<Entry> other = {{Kind::Shell, "Shell_NotifyIconA NIM_ADD id 1 -> 0"}};
  EXPECT_TRUE(testing_support::SameSequence(expected, expected));
  ::testing::AssertionResult result = testing_support::SameSequence(expected, other);
  EXPECT_FALSE(result);
  EXPECT_NE(std::string::npos, std::string(result.message()).find(winsim::SideBySide(expected, other)));
}

}  // namespace
}  // namespace winsim_tests
