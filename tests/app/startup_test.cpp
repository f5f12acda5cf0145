// Start-up of the control panel: what the board receives, what is stored, and
// what the panel shows once it has started.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "program.h"
#include "pwm_dlg.h"
#include "sequence.h"
#include "winsim/environment.h"
#include "winsim/user.h"

namespace program_test {
namespace {

using winsim::Entry;
using winsim::Kind;
namespace user = winsim::user;

struct Stored {
  int port, freqId, freq, duty;
};

struct Shown {
  int portSel, freqSel;
  bool editEnabled;
  std::string editText;
  int slider;
  std::string label;
  int checkedPreset;  // -1: no radio button checked
};

struct StartCase {
  const char* name;
  std::optional<Stored> stored;  // none: a first start
  std::vector<Entry> expected;   // device calls and saves
  Shown shown;
};

const int kRadios[] = {IDC_DUTY_0, IDC_DUTY_25, IDC_DUTY_50, IDC_DUTY_75, IDC_DUTY_100};

const StartCase kStarts[] = {
    {"FirstStart",
     std::nullopt,
     {Init(), KeyCreated(), Save(6, 7, 200, 50), Call(14, 1, 200, 50), Save(6, 7, 200, 50), Call(14, 1, 200, 50),
      Call(14, 1, 200, 50), Save(6, 7, 200, 50)},
     {6, 7, false, "200", 50, "50%", 2}},
    {"Duty37IsNotAPreset",
     Stored{4, 1, 20000, 37},
     {Init(), Save(4, 1, 20000, 37), Call(5, 1, 20000, 37), Call(5, 1, 20000, 37), Save(4, 1, 20000, 37),
      Call(5, 1, 20000, 37)},
     {4, 1, false, "20000", 37, "37%", -1}},
    {"Duty75AppliesItsPreset",
     Stored{4, 1, 20000, 75},
     {Init(), Save(4, 1, 20000, 75), Call(5, 1, 20000, 75), Call(5, 1, 20000, 75), Save(4, 1, 20000, 75),
      Call(5, 1, 20000, 75), Call(5, 1, 20000, 75), Save(4, 1, 20000, 75)},
     {4, 1, false, "20000", 75, "75%", 3}},
    {"CustomFrequencyEnablesTheBox",
     Stored{0, 0, 1234, 37},
     {Init(), Save(0, 0, 1234, 37), Call(0, 1, 1234, 37), Call(0, 1, 1234, 37), Save(0, 0, 1234, 37),
      Call(0, 1, 1234, 37)},
     {0, 0, true, "1234", 37, "37%", -1}},
    {"DutyAbove100IsClamped",
     Stored{7, 8, 100, 150},
     {Init(), Save(7, 8, 100, 100), Call(15, 1, 100, 100), Call(15, 1, 100, 100), Save(7, 8, 100, 100),
      Call(15, 1, 100, 100), Call(15, 1, 100, 100), Save(7, 8, 100, 100)},
     {7, 8, false, "100", 100, "100%", 4}},
    {"NegativeDutyIsClampedToZero",
     Stored{2, 3, 5000, -20},
     {Init(), Save(2, 3, 5000, 0), Call(2, 1, 5000, 0), Call(2, 1, 5000, 0), Save(2, 3, 5000, 0), Call(2, 1, 5000, 0),
      Call(2, 1, 5000, 0), Save(2, 3, 5000, 0)},
     {2, 3, false, "5000", 0, "0%", 0}},
    {"PortIndex9IsSentAsThePort",
     Stored{9, 1, 20000, 37},
     {Init(), Save(-1, 1, 20000, 37), Call(9, 1, 20000, 37), Call(9, 1, 20000, 37), Save(-1, 1, 20000, 37),
      Call(9, 1, 20000, 37)},
     {-1, 1, false, "20000", 37, "37%", -1}},
    {"PortIndexMinus1LeavesNoSelection",
     Stored{-1, 1, 20000, 37},
     {Init(), Save(-1, 1, 20000, 37), Call(-1, 1, 20000, 37), Call(-1, 1, 20000, 37), Save(-1, 1, 20000, 37),
      Call(-1, 1, 20000, 37)},
     {-1, 1, false, "20000", 37, "37%", -1}},
    {"FrequencyIndex12LeavesNoSelection",
     Stored{6, 12, 200, 37},
     {Init(), Save(6, -1, 200, 37), Call(14, 1, 200, 37), Call(14, 1, 200, 37), Save(6, -1, 200, 37),
      Call(14, 1, 200, 37)},
     {6, -1, false, "200", 37, "37%", -1}},
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const StartCase& c, std::ostream* out) { *out << c.name; }

class StartupTest : public ProgramTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartupTest, SendsStoresAndShowsTheSettings) {
  const StartCase& c = GetParam();
  if (c.stored) StoreSettings(c.stored->port, c.stored->freqId, c.stored->freq, c.stored->duty);
  Then([&] { user::DoubleClickTrayIcon(); });
  Then([&] {
    EXPECT_EQ(Selection(IDC_PORT_LIST), c.shown.portSel);
    EXPECT_EQ(Selection(IDC_FREQ_LIST), c.shown.freqSel);
    EXPECT_EQ(Enabled(IDC_CUSTOM_FREQ), c.shown.editEnabled);
    EXPECT_EQ(Text(IDC_CUSTOM_FREQ), c.shown.editText);
    EXPECT_EQ(SliderPosition(), c.shown.slider);
    EXPECT_EQ(Text(IDC_DUTY_LABEL), c.shown.label);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Checked(kRadios[i]), i == c.shown.checkedPreset) << "preset " << i;
    EXPECT_TRUE(Checked(IDC_PWM_ENABLE));
    user::PressEscape(Panel());
  });
  RunProgram();

  EXPECT_SEQUENCE(c.expected, DeviceAndSettings());
  // The tray menu marks the applied preset, and nothing without one.
  std::vector<Entry> marks;
  if (c.shown.checkedPreset >= 0) marks = MenuMarks(c.shown.checkedPreset);
  EXPECT_SEQUENCE(marks, winsim::GetJournal().Only({Kind::Menu}));
}

INSTANTIATE_TEST_SUITE_P(Starts, StartupTest, ::testing::ValuesIn(kStarts),
                         [](const auto& info) { return std::string(info.param.name); });

class StartupOrderTest : public ProgramTest {};

// The minimise command posted during start-up is handled only once start-up
// has returned: the panel shows, then goes into the tray, after every call and
// save of start-up.
TEST_F(StartupOrderTest, PanelGoesIntoTheTrayAfterStartUp) {
  RunProgram();
  const std::vector<Entry>& entries = winsim::GetJournal().Entries();
  size_t lastStartUpEntry = 0, added = entries.size();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].kind == Kind::Sdk || entries[i].kind == Kind::Registry) lastStartUpEntry = i;
    if (entries[i].kind == Kind::Shell && added == entries.size()) added = i;
  }
  EXPECT_LT(lastStartUpEntry, added);
  EXPECT_SEQUENCE((std::vector<Entry>{{Kind::Window, "\"R412 PWM Control\" shown"},
                                      {Kind::Shell, "Shell_NotifyIconA NIM_ADD id 1 -> 1"},
                                      {Kind::Window, "\"R412 PWM Control\" hidden"},
                                      {Kind::Window, "\"R412 PWM Control\" destroyed"},
                                      {Kind::Shell, "Shell_NotifyIconA NIM_DELETE id 1 -> 1"}}),
                  winsim::GetJournal().Only({Kind::Window, Kind::Shell}));
}

TEST_F(StartupOrderTest, TrayIconCarriesIconTipAndCallback) {
  Then([] {
    std::vector<winsim::TrayIcon> icons = winsim::TrayIcons();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].hwnd, Panel());
    EXPECT_EQ(icons[0].id, 1u);
    EXPECT_EQ(icons[0].flags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(icons[0].callbackMessage, static_cast<UINT>(WM_USER + 1));
    EXPECT_EQ(icons[0].tip, "PWM Controller");
    EXPECT_EQ(winsim::IconResourceId(icons[0].icon), 128);
  });
  RunProgram();
}

// A key that exists but refuses writing can be neither opened nor created:
// start-up runs with the defaults and sends them, and nothing is written.
TEST_F(StartupOrderTest, UnwritableKeyStartsWithTheDefaultsAndStoresNothing) {
  winsim::DenyRegistryWrite("Software\\PWM");
  Then([] { EXPECT_EQ(Selection(IDC_PORT_LIST), 6); });
  RunProgram();
  EXPECT_SEQUENCE((std::vector<Entry>{Init(), Call(14, 1, 200, 50), Call(14, 1, 200, 50), Call(14, 1, 200, 50)}),
                  DeviceAndSettings());
  EXPECT_EQ(StoredValue("Port"), std::nullopt);
}

// Whatever the previous run left, every start switches the output on.
TEST_F(StartupOrderTest, EveryStartSwitchesTheOutputOn) {
  StoreSettings(6, 7, 200, 37);
  Then([] { user::DoubleClickTrayIcon(); });
  Then([] { user::Click(Item(IDC_PWM_ENABLE)); });
  Then([] { user::PressEscape(Panel()); });
  RunProgram();
  winsim::GetJournal().Clear();
  Then([] { EXPECT_TRUE(Checked(IDC_PWM_ENABLE)); });
  RunProgram();
  EXPECT_SEQUENCE((std::vector<Entry>{Init(), Call(14, 1, 200, 37), Call(14, 1, 200, 37), Call(14, 1, 200, 37)}),
                  winsim::GetJournal().Only({Kind::Sdk}));
}

}  // namespace
}  // namespace program_test
