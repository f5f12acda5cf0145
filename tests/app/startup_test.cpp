// Start-up of the control panel: what the board receives, what is stored, and
// what the panel shows once it has started.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "program.h"
#include "pwm_dlg.h"
#include "winsim/environment.h"
#include "winsim/user.h"

namespace program_test {
namespace {

struct StartCase {
  const char* name;
  std::optional<StoredSettings> stored;  // none: a first start
  std::vector<Entry> expected;           // device calls and saves
  PanelSnapshot shown;
};

//                               port  freq  box      box enabled  slider label   preset     PWM   followers
const StartCase kStarts[] = {
    {"FirstStart",
     std::nullopt,
     {Init(), KeyCreated(), Save(6, 7, 200, 50), Call(14, 1, 200, 50), Save(6, 7, 200, 50), Call(14, 1, 200, 50),
      Call(14, 1, 200, 50), Save(6, 7, 200, 50)},
     {6, 7, "200", false, 50, "50%", 2, true, 9}},
    {"Duty37IsNotAPreset",
     StoredSettings{4, 1, 20000, 37},
     {Init(), Save(4, 1, 20000, 37), Call(5, 1, 20000, 37), Call(5, 1, 20000, 37), Save(4, 1, 20000, 37),
      Call(5, 1, 20000, 37)},
     {4, 1, "20000", false, 37, "37%", kNoPreset, true, 9}},
    {"Duty75AppliesItsPreset",
     StoredSettings{4, 1, 20000, 75},
     {Init(), Save(4, 1, 20000, 75), Call(5, 1, 20000, 75), Call(5, 1, 20000, 75), Save(4, 1, 20000, 75),
      Call(5, 1, 20000, 75), Call(5, 1, 20000, 75), Save(4, 1, 20000, 75)},
     {4, 1, "20000", false, 75, "75%", 3, true, 9}},
    {"CustomFrequencyEnablesTheBox",
     StoredSettings{0, 0, 1234, 37},
     {Init(), Save(0, 0, 1234, 37), Call(0, 1, 1234, 37), Call(0, 1, 1234, 37), Save(0, 0, 1234, 37),
      Call(0, 1, 1234, 37)},
     {0, 0, "1234", true, 37, "37%", kNoPreset, true, 9}},
    {"DutyAbove100IsClamped",
     StoredSettings{7, 8, 100, 150},
     {Init(), Save(7, 8, 100, 100), Call(15, 1, 100, 100), Call(15, 1, 100, 100), Save(7, 8, 100, 100),
      Call(15, 1, 100, 100), Call(15, 1, 100, 100), Save(7, 8, 100, 100)},
     {7, 8, "100", false, 100, "100%", 4, true, 9}},
    {"NegativeDutyIsClampedToZero",
     StoredSettings{2, 3, 5000, -20},
     {Init(), Save(2, 3, 5000, 0), Call(2, 1, 5000, 0), Call(2, 1, 5000, 0), Save(2, 3, 5000, 0), Call(2, 1, 5000, 0),
      Call(2, 1, 5000, 0), Save(2, 3, 5000, 0)},
     {2, 3, "5000", false, 0, "0%", 0, true, 9}},
    // Stored values the program cannot have written read as their defaults,
    // as missing ones do: a port outside the list, a frequency the five-digit
    // box cannot hold or a negative one. The start is then an ordinary one.
    {"PortIndex9ReadsAsPort14",
     StoredSettings{9, 1, 20000, 37},
     {Init(), Save(6, 1, 20000, 37), Call(14, 1, 20000, 37), Call(14, 1, 20000, 37), Save(6, 1, 20000, 37),
      Call(14, 1, 20000, 37)},
     {6, 1, "20000", false, 37, "37%", kNoPreset, true, 9}},
    {"PortIndexMinus1ReadsAsPort14",
     StoredSettings{-1, 1, 20000, 37},
     {Init(), Save(6, 1, 20000, 37), Call(14, 1, 20000, 37), Call(14, 1, 20000, 37), Save(6, 1, 20000, 37),
      Call(14, 1, 20000, 37)},
     {6, 1, "20000", false, 37, "37%", kNoPreset, true, 9}},
    {"Freq123456ReadsAs200",
     StoredSettings{6, 7, 123456, 37},
     {Init(), Save(6, 7, 200, 37), Call(14, 1, 200, 37), Call(14, 1, 200, 37), Save(6, 7, 200, 37),
      Call(14, 1, 200, 37)},
     {6, 7, "200", false, 37, "37%", kNoPreset, true, 9}},
    {"Freq123456WithAPresetDutyReadsAs200",
     StoredSettings{1, 0, 123456, 50},
     {Init(), Save(1, 0, 200, 50), Call(1, 1, 200, 50), Call(1, 1, 200, 50), Save(1, 0, 200, 50), Call(1, 1, 200, 50),
      Call(1, 1, 200, 50), Save(1, 0, 200, 50)},
     {1, 0, "200", true, 50, "50%", 2, true, 9}},
    {"FreqMinus5ReadsAs200",
     StoredSettings{6, 0, -5, 37},
     {Init(), Save(6, 0, 200, 37), Call(14, 1, 200, 37), Call(14, 1, 200, 37), Save(6, 0, 200, 37),
      Call(14, 1, 200, 37)},
     {6, 0, "200", true, 37, "37%", kNoPreset, true, 9}},
    {"Freq99999IsKept",
     StoredSettings{6, 0, 99999, 37},
     {Init(), Save(6, 0, 99999, 37), Call(14, 1, 99999, 37), Call(14, 1, 99999, 37), Save(6, 0, 99999, 37),
      Call(14, 1, 99999, 37)},
     {6, 0, "99999", true, 37, "37%", kNoPreset, true, 9}},
    {"FrequencyIndex12LeavesNoSelection",
     StoredSettings{6, 12, 200, 37},
     {Init(), Save(6, -1, 200, 37), Call(14, 1, 200, 37), Call(14, 1, 200, 37), Save(6, -1, 200, 37),
      Call(14, 1, 200, 37)},
     {6, -1, "200", false, 37, "37%", kNoPreset, true, 9}},
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

class StartupTest : public ProgramTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartupTest, SendsStoresAndShowsTheSettings) {
  const StartCase& c = GetParam();
  if (c.stored) StoreSettings(*c.stored);

  RunWithSteps(RunProgram,
               {ShowPanel,
                [&] {
                  EXPECT_EQ(c.shown, ReadPanel());
                  user::PressEscape(Panel());
                }},
               Ending::ByItself);

  EXPECT_SEQUENCE(c.expected, DeviceAndSettings());
  // No start shows a message, whatever was stored.
  EXPECT_SEQUENCE(std::vector<Entry>{}, winsim::GetJournal().Only({Kind::MessageBox}));
  // The tray menu marks the applied preset, and nothing without one.
  std::vector<Entry> marks;
  if (c.shown.preset != kNoPreset) marks = MenuMarks(c.shown.preset);
  EXPECT_SEQUENCE(marks, winsim::GetJournal().Only({Kind::Menu}));
}

INSTANTIATE_TEST_SUITE_P(Starts, StartupTest, ::testing::ValuesIn(kStarts), RowName<StartCase>);

class StartupOrderTest : public ProgramTest {};

// The minimise command posted during start-up is handled only once start-up
// has returned: the panel shows, then goes into the tray, after every call and
// save of start-up.
TEST_F(StartupOrderTest, PanelGoesIntoTheTrayAfterStartUp) {
  RunWithSteps(RunProgram, {});
  const std::vector<Entry>& entries = winsim::GetJournal().Entries();
  size_t lastStartUpEntry = 0, added = entries.size();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].kind == Kind::Sdk || entries[i].kind == Kind::Registry) lastStartUpEntry = i;
    if (entries[i].kind == Kind::Shell && added == entries.size()) added = i;
  }
  EXPECT_LT(lastStartUpEntry, added);
  EXPECT_SEQUENCE((std::vector<Entry>{PanelWindow("shown"),
                                      {Kind::Shell, "Shell_NotifyIconA", {"NIM_ADD", "1"}, "1"},
                                      PanelWindow("hidden"),
                                      PanelWindow("destroyed"),
                                      {Kind::Shell, "Shell_NotifyIconA", {"NIM_DELETE", "1"}, "1"}}),
                  winsim::GetJournal().Only({Kind::Window, Kind::Shell}));
}

TEST_F(StartupOrderTest, TrayIconCarriesIconTipAndCallback) {
  RunWithSteps(RunProgram, {[] {
                 std::vector<winsim::TrayIcon> icons = winsim::TrayIcons();
                 ASSERT_EQ(icons.size(), 1u);
                 EXPECT_EQ(icons[0].hwnd, Panel());
                 EXPECT_EQ(icons[0].id, 1u);
                 EXPECT_EQ(icons[0].flags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
                 EXPECT_EQ(icons[0].callbackMessage, static_cast<UINT>(WM_USER + 1));
                 // The tip's second line is the start's device call: the defaults.
                 EXPECT_EQ(icons[0].tip, "PWM Controller\nPort 14, 200 Hz, 50%, on");
                 EXPECT_EQ(winsim::IconResourceId(icons[0].icon), 128);
               }});
}

// A key that exists but refuses writing can be neither opened nor created:
// start-up runs with the defaults and sends them, and nothing is written.
TEST_F(StartupOrderTest, UnwritableKeyStartsWithTheDefaultsAndStoresNothing) {
  winsim::DenyRegistryWrite(kSettingsKey);
  RunWithSteps(RunProgram, {[] { EXPECT_EQ(Selection(IDC_PORT_LIST), 6); }});
  EXPECT_SEQUENCE((std::vector<Entry>{Init(), KeyNotCreated(ERROR_ACCESS_DENIED), Call(14, 1, 200, 50),
                                      Call(14, 1, 200, 50), Call(14, 1, 200, 50)}),
                  DeviceAndSettings());
  EXPECT_EQ(testing_support::ReadSettingsDword(kPortValue), std::nullopt);
}

// Whatever the previous run left, every start switches the output on.
TEST_F(StartupOrderTest, EveryStartSwitchesTheOutputOn) {
  StoreSettings({6, 7, 200, 37});
  RunWithSteps(RunProgram, {ShowPanel, [] { user::Click(Item(IDC_PWM_ENABLE)); }, [] { user::PressEscape(Panel()); }},
               Ending::ByItself);
  winsim::GetJournal().Clear();
  RunWithSteps(RunProgram, {[] { EXPECT_TRUE(Checked(IDC_PWM_ENABLE)); }});
  EXPECT_SEQUENCE((std::vector<Entry>{Init(), Call(14, 1, 200, 37), Call(14, 1, 200, 37), Call(14, 1, 200, 37)}),
                  winsim::GetJournal().Only({Kind::Sdk}));
}

}  // namespace
}  // namespace program_test
