// Profiles from the tray: the "Profiles" submenu shows the stored profiles in
// name order, ticked while the board runs exactly their values and greyed
// when they cannot be applied; choosing one is one change of the board (one
// device call, one save), hidden or shown. "Save current setting as..." opens
// the profile dialog: its keys, its refusals with their reasons, saving over
// a profile only once the user agrees, and deleting one.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "panel_snapshot.h"
#include "profiles.h"
#include "profiles_key.h"
#include "program.h"
#include "resource.h"
#include "winsim/environment.h"
#include "winsim/user.h"

namespace program_test {
namespace {

using testing_support::DwordValue;
using testing_support::kNoPreset;
using testing_support::ProfileDwords;
using testing_support::ReadProfileDwords;
using testing_support::RowName;
using testing_support::StoredProfileNames;
using testing_support::StoredValue;
using testing_support::WriteProfileDwords;
using testing_support::WriteProfileValues;
using winsim::Entry;
using winsim::Kind;
namespace user = winsim::user;

// Start-up from the stored Port 14, 200 Hz, 37 % leaves the board here.
constexpr ProfileValues kBoard = {14, 200, 37, 1};
constexpr ProfileValues kQuiet = {14, 25000, 30, 1};
constexpr ProfileValues kFull = {14, 200, 100, 1};
constexpr ProfileValues kOff = {14, 200, 37, 0};

constexpr char kDialogTitle[] = "Save current setting as";
constexpr char kSaveItem[] = "  Save current setting as...";

class ProfilesTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    StoreSettings({6, 7, 200, 37});
  }
};

template <typename Row>
class ProfilesTableTest : public ProfilesTest, public ::testing::WithParamInterface<Row> {};

using NamedProfile = std::pair<std::string, std::vector<StoredValue>>;

void StoreProfiles(const std::vector<NamedProfile>& profiles) {
  for (const auto& [name, values] : profiles) ASSERT_TRUE(WriteProfileValues(name, values));
}

HMENU ProfilesSubmenu(HMENU tray) {
  for (int i = 0; i < GetMenuItemCount(tray); ++i) {
    if (HMENU submenu = GetSubMenu(tray, i)) return submenu;
  }
  return nullptr;
}

// The submenu as the user sees it, an item a line: "x " ticked, "# " greyed,
// "  " neither, "---" a separator.
std::vector<std::string> SubmenuLines(HMENU tray) {
  std::vector<std::string> lines;
  HMENU profiles = ProfilesSubmenu(tray);
  for (int i = 0; profiles && i < GetMenuItemCount(profiles); ++i) {
    UINT state = GetMenuState(profiles, static_cast<UINT>(i), MF_BYPOSITION);
    char text[128] = "";
    GetMenuStringA(profiles, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
    if (state & MF_SEPARATOR) {
      lines.push_back("---");
    } else {
      lines.push_back(std::string(state & MF_GRAYED ? "# " : state & MF_CHECKED ? "x " : "  ") + text);
    }
  }
  return lines;
}

// The five duty items' ticks: "x" ticked, "-" not.
std::string DutyTicks(HMENU tray) {
  std::string ticks;
  for (UINT id = ID_TRAY_DUTYCYCLE0; id <= ID_TRAY_DUTYCYCLE100; ++id) {
    ticks += GetMenuState(tray, id, MF_BYCOMMAND) & MF_CHECKED ? "x" : "-";
  }
  return ticks;
}

// Opens the tray menu and closes it without a choice; `look` sees it open.
void LookAtTrayMenu(std::function<void(HMENU)> look) {
  user::LookAtNextPopupMenu([look](HMENU menu) {
    look(menu);
    user::DismissMenu();
  });
  user::RightClickTrayIcon();
}

// The shown panel's close box puts it back into the tray.
void ShowPanelInTray() { user::ClickCloseBox(Panel()); }

void ChooseFromTray(UINT command) {
  user::ChooseMenuItem(command);
  user::RightClickTrayIcon();
}

std::vector<Entry> DeviceCalls() { return winsim::GetJournal().Only({Kind::Sdk}); }

// --- the submenu ------------------------------------------------------------

StoredValue Text(const char* name, const char* text) {
  return {name, REG_SZ, std::vector<BYTE>(text, text + std::strlen(text) + 1)};
}

struct SubmenuRow {
  const char* name;
  std::vector<NamedProfile> stored;
  std::vector<std::string> lines;
};
void PrintTo(const SubmenuRow& row, std::ostream* out) { *out << row.name; }

const SubmenuRow kSubmenus[] = {
    {"no profiles", {}, {kSaveItem}},
    {"in name order regardless of case, the board's own ticked",
     {{"full", ProfileDwords(kFull)},
      {"Fan quiet", ProfileDwords(kQuiet)},
      {"off", ProfileDwords(kOff)},
      {"board", ProfileDwords(kBoard)}},
     {"x board", "  Fan quiet", "  full", "  off", "---", kSaveItem}},
    {"two profiles of the board's values are both ticked",
     {{"b", ProfileDwords(kBoard)}, {"a", ProfileDwords(kBoard)}},
     {"x a", "x b", "---", kSaveItem}},
    {"an ampersand underlines nothing", {{"R&D", ProfileDwords(kQuiet)}}, {"  R&&D", "---", kSaveItem}},
    {"profiles made by hand that cannot be applied are greyed",
     {{"fast", ProfileDwords({14, 100000, 30, 1})},
      {"loud", ProfileDwords({14, 200, 101, 1})},
      {"port 4", ProfileDwords({4, 200, 30, 1})},
      {"half on", ProfileDwords({14, 200, 30, 2})},
      {"no duty", {DwordValue("PortNumber", 14), DwordValue("Frequency", 200), DwordValue("Enable", 1)}},
      {"words",
       {DwordValue("PortNumber", 14), DwordValue("Frequency", 200), Text("Duty", "30"), DwordValue("Enable", 1)}},
      {" lead", ProfileDwords(kBoard)},
      {"fan\tquiet", ProfileDwords(kQuiet)},
      {"board", ProfileDwords(kBoard)}},
     {"#  lead", "x board", "# fan?quiet", "# fast", "# half on", "# loud", "# no duty", "# port 4", "# words", "---",
      kSaveItem}},
};

using ProfileSubmenuTest = ProfilesTableTest<SubmenuRow>;

TEST_P(ProfileSubmenuTest, TheSubmenuShowsTheStoredProfiles) {
  const SubmenuRow& row = GetParam();
  StoreProfiles(row.stored);
  std::vector<std::string> lines;
  RunWithSteps(RunProgram, {ClearJournal, [&] { LookAtTrayMenu([&](HMENU tray) { lines = SubmenuLines(tray); }); }});
  EXPECT_EQ(row.lines, lines);
  // Opening the menu only read the registry.
  EXPECT_SEQUENCE(std::vector<Entry>{}, DeviceAndSettings());
}

INSTANTIATE_TEST_SUITE_P(Submenus, ProfileSubmenuTest, ::testing::ValuesIn(kSubmenus), RowName<SubmenuRow>);

// The submenu is made anew each time the menu opens: a profile saved or
// deleted meanwhile, by anyone, shows at once.
TEST_F(ProfilesTest, TheSubmenuFollowsTheRegistry) {
  std::vector<std::string> first, second;
  RunWithSteps(RunProgram, {[&] { LookAtTrayMenu([&](HMENU tray) { first = SubmenuLines(tray); }); },
                            [] {
                              ASSERT_TRUE(WriteProfileDwords("quiet", kQuiet));
                              ASSERT_TRUE(WriteProfileDwords("full", kFull));
                            },
                            [&] { LookAtTrayMenu([&](HMENU tray) { second = SubmenuLines(tray); }); }});
  EXPECT_EQ(std::vector<std::string>{kSaveItem}, first);
  EXPECT_EQ((std::vector<std::string>{"  full", "  quiet", "---", kSaveItem}), second);
}

// --- applying a profile -------------------------------------------------------

struct ApplyRow {
  const char* name;
  ProfileValues profile;
  std::vector<Entry> expected;  // one call, one save
  testing_support::PanelSnapshot panel;
  const char* ticks;  // the duty items' ticks afterwards
};
void PrintTo(const ApplyRow& row, std::ostream* out) { *out << row.name; }

//                                                         port freq box     box on slider label preset PWM followers
const ApplyRow kApplies[] = {
    {"another frequency and duty",
     kQuiet,
     {Call(14, 1, 25000, 30), Save(6, 0, 25000, 30)},
     {6, 0, "25000", true, 30, "30%", kNoPreset, true, 9},
     "-----"},
    {"a preset duty on another port",
     {15, 5000, 100, 1},
     {Call(15, 1, 5000, 100), Save(7, 3, 5000, 100)},
     {7, 3, "5000", false, 100, "100%", 4, true, 9},
     "----x"},
    {"off",
     {0, 1000, 0, 0},
     {Call(0, 0, 1000, 0), Save(0, 5, 1000, 0)},
     {0, 5, "1000", false, 0, "0%", 0, false, 0},
     "x----"},
    {"the board's own values again",
     kBoard,
     {Call(14, 1, 200, 37), Save(6, 7, 200, 37)},
     {6, 7, "200", false, 37, "37%", kNoPreset, true, 9},
     "-----"},
};

struct Where {
  const char* name;
  bool shown;
};
const Where kWhere[] = {{"hidden", false}, {"shown", true}};

class ProfileApplyTest : public ProfilesTest, public ::testing::WithParamInterface<std::tuple<ApplyRow, Where>> {};

// Choosing a profile is one change of the board: one device call with its
// four values, then one save; the panel, the duty ticks and the profile's
// own tick follow, and the panel stays where it was. Shown: the menu was open
// when a second start of the program showed the panel.
TEST_P(ProfileApplyTest, ChoosingAProfileIsOneCallAndOneSave) {
  const ApplyRow& row = std::get<0>(GetParam());
  const Where& where = std::get<1>(GetParam());
  StoreProfiles({{"chosen", ProfileDwords(row.profile)}, {"other", ProfileDwords({3, 100, 1, 1})}});
  std::vector<Entry> applied;
  std::vector<std::string> lines;
  std::string ticks;
  RunWithSteps(RunProgram, {ClearJournal,
                            [&] {
                              user::LookAtNextPopupMenu([&](HMENU) {
                                if (where.shown) SecondStart();
                                user::ChooseMenuItem(ID_TRAY_PROFILE_FIRST);
                              });
                              user::RightClickTrayIcon();
                            },
                            [&] {
                              applied = DeviceAndSettings();
                              EXPECT_EQ(row.panel, ReadPanel());
                              EXPECT_EQ(where.shown, IsWindowVisible(Panel()) != FALSE);
                              if (where.shown) ShowPanelInTray();
                            },
                            [&] {
                              LookAtTrayMenu([&](HMENU tray) {
                                lines = SubmenuLines(tray);
                                ticks = DutyTicks(tray);
                              });
                            }});
  EXPECT_SEQUENCE(row.expected, applied);
  EXPECT_EQ((std::vector<std::string>{"x chosen", "  other", "---", kSaveItem}), lines);
  EXPECT_EQ(row.ticks, ticks);
}

std::string ApplyName(const ::testing::TestParamInfo<std::tuple<ApplyRow, Where>>& info) {
  std::string name = std::string(std::get<0>(info.param).name) + " " + std::get<1>(info.param).name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Applies, ProfileApplyTest,
                         ::testing::Combine(::testing::ValuesIn(kApplies), ::testing::ValuesIn(kWhere)), ApplyName);

// The profile is read again as it is chosen: one spoiled by hand while the
// menu was open is not applied, and one deleted meanwhile neither.
TEST_F(ProfilesTest, AProfileSpoiledWhileTheMenuIsOpenIsNotApplied) {
  StoreProfiles({{"a", ProfileDwords(kQuiet)}, {"b", ProfileDwords(kFull)}});
  RunWithSteps(RunProgram, {ClearJournal,
                            [] {
                              user::LookAtNextPopupMenu([](HMENU) {
                                ASSERT_TRUE(WriteProfileDwords("a", {14, 25000, 300, 1}));
                                user::ChooseMenuItem(ID_TRAY_PROFILE_FIRST);
                              });
                              user::RightClickTrayIcon();
                            },
                            [] {
                              user::LookAtNextPopupMenu([](HMENU) {
                                testing_support::RemoveProfilesKey();
                                user::ChooseMenuItem(ID_TRAY_PROFILE_FIRST + 1);
                              });
                              user::RightClickTrayIcon();
                            }});
  EXPECT_SEQUENCE(std::vector<Entry>{}, DeviceCalls());
  EXPECT_EQ((StoredSettings{6, 7, 200, 37}), testing_support::ReadSettings());
}

// --- the dialog ---------------------------------------------------------------

HWND Dialog() { return FindWindowA(nullptr, kDialogTitle); }
HWND DialogItem(int id) { return GetDlgItem(Dialog(), id); }
HWND NameEdit() { return GetWindow(DialogItem(IDC_PROFILE_NAME), GW_CHILD); }
std::string DialogText(int id) {
  char text[256] = "";
  GetWindowTextA(DialogItem(id), text, sizeof text);
  return text;
}
bool FocusIn(int id) {
  HWND focus = GetFocus();
  return focus && (focus == DialogItem(id) || GetParent(focus) == DialogItem(id));
}
std::vector<std::string> OfferedNames() {
  std::vector<std::string> names;
  HWND box = DialogItem(IDC_PROFILE_NAME);
  for (LRESULT i = 0; i < SendMessageA(box, CB_GETCOUNT, 0, 0); ++i) {
    char text[64] = "";
    SendMessageA(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    names.push_back(text);
  }
  return names;
}

void OpenDialog() { ChooseFromTray(ID_TRAY_SAVEPROFILE); }

Entry Question(const std::string& text) {
  return {Kind::MessageBox, "MessageBoxA", {text, "R412_PWM_Utility", "MB_ICONQUESTION"}, {}};
}

// The dialog shows the setting it saves and offers the profiles there are;
// a new name typed and Enter make the profile, with no call to the board.
TEST_F(ProfilesTest, ANewNameAndEnterSaveTheCurrentSetting) {
  StoreProfiles({{"full", ProfileDwords(kFull)}, {"Fan quiet", ProfileDwords(kQuiet)}});
  RunWithSteps(RunProgram, {ClearJournal, OpenDialog,
                            [] {
                              ASSERT_NE(nullptr, Dialog());
                              EXPECT_EQ("Current setting: Port 14, 200 Hz, 37%, on", DialogText(IDC_PROFILE_SETTING));
                              EXPECT_EQ((std::vector<std::string>{"Fan quiet", "full"}), OfferedNames());
                              EXPECT_TRUE(FocusIn(IDC_PROFILE_NAME));
                              EXPECT_FALSE(IsWindowEnabled(DialogItem(IDC_PROFILE_DELETE)));
                              user::Type(NameEdit(), "fan loud");
                            },
                            [] { user::PressEnter(Dialog()); }, [] { EXPECT_EQ(nullptr, Dialog()); }});
  EXPECT_EQ((std::vector<std::string>{"fan loud", "Fan quiet", "full"}), StoredProfileNames());
  EXPECT_EQ(kBoard, ReadProfileDwords("fan loud"));
  EXPECT_SEQUENCE(std::vector<Entry>{}, DeviceCalls());
  EXPECT_SEQUENCE(std::vector<Entry>{}, winsim::GetJournal().Only({Kind::MessageBox}));
}

// Keys as in the panel: Escape is Cancel, the mnemonics lead to their
// control, Tab goes name box, OK, Cancel (Delete only while enabled).
struct KeyRow {
  const char* name;
  std::function<void()> keys;  // with "fan loud" typed into the name box
  bool open;                   // the dialog is still open afterwards
  int focus;                   // the control with the focus, while open
  std::vector<std::string> stored;
};
void PrintTo(const KeyRow& row, std::ostream* out) { *out << row.name; }

const KeyRow kKeys[] = {
    {"Escape is Cancel", [] { user::PressEscape(Dialog()); }, false, 0, {"full"}},
    {"Enter on OK is OK",
     [] {
       user::PressKeys({VK_TAB, VK_RETURN});
     },
     false,
     0,
     {"fan loud", "full"}},
    {"Tab skips the greyed Delete", [] { user::PressKeys({VK_TAB}); }, true, IDOK, {"full"}},
    {"Tab goes round",
     [] {
       user::PressKeys({VK_TAB, VK_TAB, VK_TAB});
     },
     true,
     IDC_PROFILE_NAME,
     {"full"}},
    {"Alt+N leads to the name box",
     [] {
       user::PressKeys({VK_TAB});
       user::PressAltAnd('N');
     },
     true,
     IDC_PROFILE_NAME,
     {"full"}},
    {"N alone, off the name box, leads there too",
     [] {
       user::PressKeys({VK_TAB, VK_TAB, 'N'});
     },
     true,
     IDC_PROFILE_NAME,
     {"full"}},
};

using ProfileKeyTest = ProfilesTableTest<KeyRow>;

TEST_P(ProfileKeyTest, TheDialogTakesThePanelsKeys) {
  const KeyRow& row = GetParam();
  StoreProfiles({{"full", ProfileDwords(kFull)}});
  bool open = false;
  bool focused = false;
  RunWithSteps(RunProgram, {OpenDialog, [] { user::Type(NameEdit(), "fan loud"); }, [&] { row.keys(); },
                            [&] {
                              open = Dialog() != nullptr;
                              focused = open && FocusIn(row.focus);
                            }});
  EXPECT_EQ(row.open, open);
  if (row.open) {
    EXPECT_TRUE(focused);
  }
  EXPECT_EQ(row.stored, StoredProfileNames());
}

INSTANTIATE_TEST_SUITE_P(Keys, ProfileKeyTest, ::testing::ValuesIn(kKeys), RowName<KeyRow>);

// A name the rules refuse, or a 21st profile, is refused in the dialog with
// the reason; the dialog stays open, the name box has the focus, nothing is
// written. A new try clears the reason.
struct RefusalRow {
  const char* name;
  std::string typed;
  int stored;  // profiles "p01", "p02", ... there are already
  const char* reason;
};
void PrintTo(const RefusalRow& row, std::ostream* out) { *out << row.name; }

const RefusalRow kRefusals[] = {
    {"no name", "", 0, "A profile name has 1 to 32 characters."},
    {"33 characters", std::string(33, 'n'), 0, "A profile name has 1 to 32 characters."},
    {"a backslash", "fan\\quiet", 0, "A profile name has no backslash (\\)."},
    {"a leading space", " fan", 0, "A profile name neither begins nor ends with a space."},
    {"a trailing space", "fan ", 0, "A profile name neither begins nor ends with a space."},
    {"a 21st profile", "p21", 20,
     "There are already 20 profiles, the most there can be: delete one, or save over one."},
};

using ProfileNameRefusalTest = ProfilesTableTest<RefusalRow>;

TEST_P(ProfileNameRefusalTest, ABadNameIsRefusedWithTheReason) {
  const RefusalRow& row = GetParam();
  for (int i = 1; i <= row.stored; ++i) {
    ASSERT_TRUE(WriteProfileDwords((i < 10 ? "p0" : "p") + std::to_string(i), kFull));
  }
  std::vector<std::string> before = StoredProfileNames();
  std::string reason, afterRetyping;
  bool open = false, focused = false;
  RunWithSteps(RunProgram, {ClearJournal, OpenDialog,
                            [&] {
                              if (!row.typed.empty()) user::Type(NameEdit(), row.typed);
                              user::Click(DialogItem(IDOK));
                            },
                            [&] {
                              open = Dialog() != nullptr;
                              reason = DialogText(IDC_PROFILE_REASON);
                              focused = FocusIn(IDC_PROFILE_NAME);
                              user::Type(NameEdit(), "x");
                            },
                            [&] {
                              afterRetyping = DialogText(IDC_PROFILE_REASON);
                              user::PressEscape(Dialog());
                            }});
  EXPECT_TRUE(open);
  EXPECT_EQ(row.reason, reason);
  EXPECT_TRUE(focused);
  EXPECT_EQ("", afterRetyping);
  EXPECT_EQ(before, StoredProfileNames());
  EXPECT_SEQUENCE(std::vector<Entry>{}, DeviceAndSettings());
}

INSTANTIATE_TEST_SUITE_P(Refusals, ProfileNameRefusalTest, ::testing::ValuesIn(kRefusals), RowName<RefusalRow>);

// Saving over a profile asks first, naming it as it is stored. No keeps the
// profile and the dialog; Yes gives the profile the current setting. With 20
// profiles there is still room to save over one.
struct ReplaceRow {
  const char* name;
  int answer;
  bool open;
  ProfileValues full;  // the profile "full" afterwards
};
void PrintTo(const ReplaceRow& row, std::ostream* out) { *out << row.name; }

const ReplaceRow kReplaces[] = {
    {"yes", IDYES, false, kBoard},
    {"no", IDNO, true, kFull},
};

using ProfileReplaceTest = ProfilesTableTest<ReplaceRow>;

TEST_P(ProfileReplaceTest, SavingOverAProfileAsksFirst) {
  const ReplaceRow& row = GetParam();
  ASSERT_TRUE(WriteProfileDwords("full", kFull));
  for (int i = 1; i <= 19; ++i) ASSERT_TRUE(WriteProfileDwords("p" + std::to_string(10 + i), kQuiet));
  bool open = false;
  RunWithSteps(RunProgram, {ClearJournal, OpenDialog, [&] { user::Type(NameEdit(), "FULL"); },
                            [&] {
                              EXPECT_TRUE(IsWindowEnabled(DialogItem(IDC_PROFILE_DELETE)));
                              user::AnswerNextMessageBox(row.answer);
                              user::PressEnter(Dialog());
                            },
                            [&] {
                              open = Dialog() != nullptr;
                              if (open) user::PressEscape(Dialog());
                            }});
  EXPECT_EQ(row.open, open);
  EXPECT_SEQUENCE(std::vector<Entry>{Question("Replace the profile \"full\" with the current setting?")},
                  winsim::GetJournal().Only({Kind::MessageBox}));
  EXPECT_EQ(row.full, ReadProfileDwords("full"));
  EXPECT_EQ(20u, StoredProfileNames().size());
  EXPECT_SEQUENCE(std::vector<Entry>{}, DeviceCalls());
}

INSTANTIATE_TEST_SUITE_P(Answers, ProfileReplaceTest, ::testing::ValuesIn(kReplaces), RowName<ReplaceRow>);

// "Delete", for a name the box offers (picked or typed, in any case), asks
// and deletes that profile; it is greyed for a name that names none.
struct DeleteRow {
  const char* name;
  std::function<void()> nameIt;
  int answer;
  std::vector<std::string> stored;
};
void PrintTo(const DeleteRow& row, std::ostream* out) { *out << row.name; }

const DeleteRow kDeletes[] = {
    {"picked, yes", [] { user::PickListItem(DialogItem(IDC_PROFILE_NAME), 1); }, IDYES, {"Fan quiet"}},
    {"typed in another case, yes", [] { user::Type(NameEdit(), "FULL"); }, IDYES, {"Fan quiet"}},
    {"picked, no", [] { user::PickListItem(DialogItem(IDC_PROFILE_NAME), 1); }, IDNO, {"Fan quiet", "full"}},
};

using ProfileDeleteTest = ProfilesTableTest<DeleteRow>;

TEST_P(ProfileDeleteTest, DeleteAsksThenDeletes) {
  const DeleteRow& row = GetParam();
  StoreProfiles({{"full", ProfileDwords(kFull)}, {"Fan quiet", ProfileDwords(kQuiet)}});
  bool open = false;
  RunWithSteps(RunProgram, {ClearJournal, OpenDialog, [&] { row.nameIt(); },
                            [&] {
                              ASSERT_TRUE(IsWindowEnabled(DialogItem(IDC_PROFILE_DELETE)));
                              user::AnswerNextMessageBox(row.answer);
                              user::PressAltAnd('D');
                            },
                            [&] {
                              open = Dialog() != nullptr;
                              if (open) user::PressEscape(Dialog());
                            }});
  EXPECT_EQ(row.answer == IDNO, open);
  EXPECT_SEQUENCE(std::vector<Entry>{Question("Delete the profile \"full\"?")},
                  winsim::GetJournal().Only({Kind::MessageBox}));
  EXPECT_EQ(row.stored, StoredProfileNames());
  EXPECT_SEQUENCE(std::vector<Entry>{}, DeviceCalls());
}

INSTANTIATE_TEST_SUITE_P(Deletes, ProfileDeleteTest, ::testing::ValuesIn(kDeletes), RowName<DeleteRow>);

TEST_F(ProfilesTest, DeleteIsGreyedForANewName) {
  StoreProfiles({{"full", ProfileDwords(kFull)}});
  bool deletable = true;
  RunWithSteps(RunProgram, {OpenDialog, [] { user::Type(NameEdit(), "ful"); },
                            [&] {
                              deletable = IsWindowEnabled(DialogItem(IDC_PROFILE_DELETE)) != FALSE;
                              user::PressEscape(Dialog());
                            }});
  EXPECT_FALSE(deletable);
}

}  // namespace
}  // namespace program_test
