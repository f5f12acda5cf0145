// What the tray shows of the board: after every kind of change the tip's
// second line gives the setting of the last device call and the icon whether
// the output is on. Hidden in the tray, the shell's icon follows (NIM_MODIFY)
// once the program waits for input again, once for any number of calls, and
// not for a call that changes nothing it shows; shown, the calls change the
// record, which the next add shows. The icons come at the sizes of the
// display's scale, and the panel and the About box carry the program's icon.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "program.h"
#include "pwm_dlg.h"
#include "winsim/environment.h"
#include "winsim/user.h"

namespace program_test {
namespace {

const Entry kAdded{Kind::Shell, "Shell_NotifyIconA", {"NIM_ADD", "1"}, "1"};
const Entry kModified{Kind::Shell, "Shell_NotifyIconA", {"NIM_MODIFY", "1"}, "1"};

struct TrayCase {
  const char* name;
  std::optional<StoredSettings> stored;  // none: a first start
  bool shown;                            // the steps begin on the shown panel
  std::vector<Step> steps;               // run with the journal cleared; a shown panel is closed afterwards
  std::vector<Entry> expected;           // device calls and shell calls
  const char* state;                     // the tip's second line afterwards
  int icon;                              // the icon resource the tray shows
};
void PrintTo(const TrayCase& c, std::ostream* out) { *out << c.name; }

void ChooseTrayPreset(UINT command) {
  user::ChooseMenuItem(command);
  user::RightClickTrayIcon();
}

const TrayCase kCases[] = {
    // Start-up: the first add shows the start's calls.
    {"Start", StoredSettings{4, 1, 20000, 37}, false, {}, {}, "Port 5, 20000 Hz, 37%, on", IDR_MAINFRAME},
    {"FirstStart", std::nullopt, false, {}, {}, "Port 14, 200 Hz, 50%, on", IDR_MAINFRAME},
    // Hidden: each call changes the shell's icon at once.
    {"TrayPreset",
     StoredSettings{4, 1, 20000, 37},
     false,
     {[] { ChooseTrayPreset(ID_TRAY_DUTYCYCLE75); }},
     {Call(5, 1, 20000, 75), kModified},
     "Port 5, 20000 Hz, 75%, on",
     IDR_MAINFRAME},
    // The same setting again: the tray already shows it.
    {"Resume",
     StoredSettings{6, 0, 1234, 60},
     false,
     {[] { user::PowerEvent(PBT_APMRESUMEAUTOMATIC); }},
     {Call(14, 1, 1234, 60)},
     "Port 14, 1234 Hz, 60%, on",
     IDR_MAINFRAME},
    {"PwmctlSet",
     StoredSettings{6, 0, 1234, 60},
     false,
     {[] {
       EXPECT_EQ(0, Pwmctl({"set", "--duty", "10", "--off"}).exitCode);
     }},
     {Call(14, 0, 1234, 10), kModified},
     "Port 14, 1234 Hz, 10%, off",
     IDI_PWM_OFF},
    // Hidden, bursts cost one change of the shell's icon: the calls made
    // while the program waits (a script's sets), and those of the messages it
    // then handles in one go (two tray menu commands queued together).
    {"ThreeSetsWhileTheProgramWaits",
     StoredSettings{6, 0, 1234, 60},
     false,
     {[] {
       for (const char* duty : {"10", "20", "30"}) EXPECT_EQ(0, Pwmctl({"set", "--duty", duty}).exitCode);
     }},
     {Call(14, 1, 1234, 10), Call(14, 1, 1234, 20), Call(14, 1, 1234, 30), kModified},
     "Port 14, 1234 Hz, 30%, on",
     IDR_MAINFRAME},
    {"TwoTrayPresetsInOneGo",
     StoredSettings{4, 1, 20000, 37},
     false,
     {[] {
       PostMessageA(Panel(), WM_COMMAND, ID_TRAY_DUTYCYCLE0, 0);
       PostMessageA(Panel(), WM_COMMAND, ID_TRAY_DUTYCYCLE100, 0);
     }},
     {Call(5, 1, 20000, 0), Call(5, 1, 20000, 100), kModified},
     "Port 5, 20000 Hz, 100%, on",
     IDR_MAINFRAME},
    // Shown: the shell hears nothing until the panel goes into the tray.
    {"PresetButton",
     StoredSettings{4, 1, 20000, 37},
     true,
     {[] { user::Click(Item(IDC_DUTY_25)); }},
     {Call(5, 1, 20000, 25), kAdded},
     "Port 5, 20000 Hz, 25%, on",
     IDR_MAINFRAME},
    {"SliderKey",
     StoredSettings{6, 7, 200, 37},
     true,
     {[] { user::PressKey(Item(IDC_DUTY_SLIDER), VK_RIGHT); }},
     {Call(14, 1, 200, 38), Call(14, 1, 200, 38), kAdded},
     "Port 14, 200 Hz, 38%, on",
     IDR_MAINFRAME},
    {"FrequencyPreset",
     StoredSettings{6, 7, 200, 37},
     true,
     {[] { user::PickListItem(Item(IDC_FREQ_LIST), 5); }},
     {Call(14, 1, 1000, 37), Call(14, 1, 1000, 37), kAdded},
     "Port 14, 1000 Hz, 37%, on",
     IDR_MAINFRAME},
    {"CustomFrequency",
     StoredSettings{6, 7, 200, 37},
     true,
     {[] { user::PickListItem(Item(IDC_FREQ_LIST), 0); }, [] { user::Type(Item(IDC_CUSTOM_FREQ), "5"); }},
     {Call(14, 1, 200, 37), Call(14, 1, 5200, 37), kAdded},
     "Port 14, 5200 Hz, 37%, on",
     IDR_MAINFRAME},
    {"Port",
     StoredSettings{6, 7, 200, 37},
     true,
     {[] { user::PickListItem(Item(IDC_PORT_LIST), 4); }},
     {Call(5, 1, 200, 37), kAdded},
     "Port 5, 200 Hz, 37%, on",
     IDR_MAINFRAME},
    {"PwmEnableCleared",
     StoredSettings{6, 7, 200, 37},
     true,
     {[] { user::Click(Item(IDC_PWM_ENABLE)); }},
     {Call(14, 0, 200, 37), kAdded},
     "Port 14, 200 Hz, 37%, off",
     IDI_PWM_OFF},
    {"PwmEnableTickedAgain",
     StoredSettings{6, 7, 200, 37},
     true,
     {[] { user::Click(Item(IDC_PWM_ENABLE)); }, [] { user::Click(Item(IDC_PWM_ENABLE)); }},
     {Call(14, 0, 200, 37), Call(14, 1, 200, 37), kAdded},
     "Port 14, 200 Hz, 37%, on",
     IDR_MAINFRAME},
    // Off, then in the tray: a change there keeps the off icon.
    {"TrayPresetWhileOff",
     StoredSettings{6, 7, 200, 37},
     true,
     {[] { user::Click(Item(IDC_PWM_ENABLE)); }, [] { user::ClickCloseBox(Panel()); },
      [] { ChooseTrayPreset(ID_TRAY_DUTYCYCLE100); }},
     {Call(14, 0, 200, 37), kAdded, Call(14, 0, 200, 100), kModified},
     "Port 14, 200 Hz, 100%, off",
     IDI_PWM_OFF},
};

class TrayStateTest : public ProgramTest, public ::testing::WithParamInterface<TrayCase> {};

std::string Tip(const char* state) { return std::string(C_PWM_SampleDlg::kTrayTitle) + "\n" + state; }

TEST_P(TrayStateTest, TrayShowsTheLastDeviceCall) {
  const TrayCase& c = GetParam();
  if (c.stored) StoreSettings(*c.stored);
  std::vector<Step> steps;
  if (c.shown) steps.push_back(ShowPanel);
  steps.push_back(ClearJournal);
  steps.insert(steps.end(), c.steps.begin(), c.steps.end());
  steps.push_back([] {
    if (IsWindowVisible(Panel())) user::ClickCloseBox(Panel());
  });
  std::vector<winsim::TrayIcon> icons;
  std::vector<Entry> seen;
  steps.push_back([&] {
    icons = winsim::TrayIcons();
    seen = winsim::GetJournal().Only({Kind::Sdk, Kind::Shell});
  });
  RunWithSteps(RunProgram, steps);

  ASSERT_EQ(1u, icons.size());
  EXPECT_EQ(Tip(c.state), icons[0].tip);
  EXPECT_EQ(c.icon, winsim::IconResourceId(icons[0].icon));
  EXPECT_SEQUENCE(c.expected, seen);
}

INSTANTIATE_TEST_SUITE_P(Changes, TrayStateTest, ::testing::ValuesIn(kCases), RowName<TrayCase>);

// The longest a device call can make the second line (three numbers of
// eleven characters, "off"): the tip stays well within the record's 127 characters.
TEST(TrayTip, LongestStateFitsTheRecord) {
  CString state = C_PWM_SampleDlg::DeviceStateText(INT_MIN, FALSE, INT_MIN, INT_MIN);
  EXPECT_STREQ("Port -2147483648, -2147483648 Hz, -2147483648%, off", state);
  EXPECT_LE(Tip(state).size(), 127u);
  EXPECT_STREQ("Port 0, 0 Hz, 0%, on", C_PWM_SampleDlg::DeviceStateText(0, TRUE, 0, 0));
}

struct ScaleRow {
  const char* name;
  int small;  // SM_CXSMICON and SM_CYSMICON
  int big;    // SM_CXICON and SM_CYICON
};
void PrintTo(const ScaleRow& row, std::ostream* out) { *out << row.name; }

const ScaleRow kScales[] = {{"At100Percent", 16, 32}, {"At150Percent", 24, 48}, {"At200Percent", 32, 64}};

class IconScaleTest : public ProgramTest, public ::testing::WithParamInterface<ScaleRow> {};

std::string Described(HICON icon) {
  SIZE size = winsim::IconSize(icon);
  return "icon " + std::to_string(winsim::IconResourceId(icon)) + " " + std::to_string(size.cx) + "x" +
         std::to_string(size.cy);
}

std::string Expected(int id, int side) {
  return "icon " + std::to_string(id) + " " + std::to_string(side) + "x" + std::to_string(side);
}

HICON WindowIcon(HWND window, WPARAM kind) {
  return reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, kind, 0));
}

// The tray takes the small icon of the display's scale, on and off; the
// panel's and the About box's title bars the small one, Alt+Tab the big one.
TEST_P(IconScaleTest, IconsComeAtTheSizesOfTheDisplaysScale) {
  const ScaleRow& row = GetParam();
  winsim::SetSystemMetric(SM_CXSMICON, row.small);
  winsim::SetSystemMetric(SM_CYSMICON, row.small);
  winsim::SetSystemMetric(SM_CXICON, row.big);
  winsim::SetSystemMetric(SM_CYICON, row.big);
  std::string trayOn, trayOff, panelBig, panelSmall, aboutBig, aboutSmall;
  RunWithSteps(RunProgram, {[&] {
                              trayOn = Described(winsim::TrayIcons().at(0).icon);
                              ShowPanel();
                            },
                            [&] {
                              panelBig = Described(WindowIcon(Panel(), ICON_BIG));
                              panelSmall = Described(WindowIcon(Panel(), ICON_SMALL));
                              user::Click(Item(IDC_PWM_ENABLE));
                              user::ClickCloseBox(Panel());
                            },
                            [&] {
                              trayOff = Described(winsim::TrayIcons().at(0).icon);
                              ShowPanel();
                            },
                            [&] { PostMessageA(Panel(), WM_SYSCOMMAND, IDM_ABOUTBOX, 0); },
                            [&] {
                              HWND about = FindWindowA(nullptr, "About R412 PWM Control");
                              aboutBig = Described(WindowIcon(about, ICON_BIG));
                              aboutSmall = Described(WindowIcon(about, ICON_SMALL));
                              user::PressEscape(about);
                            }});
  EXPECT_EQ(Expected(IDR_MAINFRAME, row.small), trayOn);
  EXPECT_EQ(Expected(IDI_PWM_OFF, row.small), trayOff);
  EXPECT_EQ(Expected(IDR_MAINFRAME, row.big), panelBig);
  EXPECT_EQ(Expected(IDR_MAINFRAME, row.small), panelSmall);
  EXPECT_EQ(Expected(IDR_MAINFRAME, row.big), aboutBig);
  EXPECT_EQ(Expected(IDR_MAINFRAME, row.small), aboutSmall);
}

INSTANTIATE_TEST_SUITE_P(Scales, IconScaleTest, ::testing::ValuesIn(kScales), RowName<ScaleRow>);

}  // namespace
}  // namespace program_test
