// Duty cycle: the preset buttons, the tray-menu presets and the slider. Each
// notification sends, then saves; a slider stop on a preset value applies
// that preset too.
#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>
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

const int kRadios[] = {IDC_DUTY_0, IDC_DUTY_25, IDC_DUTY_50, IDC_DUTY_75, IDC_DUTY_100};

struct Stored {
  int port, freqId, freq, duty;
};

struct Shown {
  int slider;
  std::string label;
  int checkedPreset;  // -1: none
};

struct DutyCase {
  const char* name;
  Stored stored;
  std::vector<std::function<void()>> steps;  // run with the panel shown and the journal cleared
  std::vector<Entry> expected;               // device calls and saves
  std::vector<Entry> marks;                  // tray menu marks
  Shown shown;
};

std::vector<Entry> Repeat(std::vector<Entry> pair, int times) {
  std::vector<Entry> all;
  for (int i = 0; i < times; ++i) all.insert(all.end(), pair.begin(), pair.end());
  return all;
}

std::vector<Entry> Join(std::initializer_list<std::vector<Entry>> parts) {
  std::vector<Entry> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

HWND Slider() { return Item(IDC_DUTY_SLIDER); }

const DutyCase kCases[] = {
    {"PresetButtonSendsThenSaves",
     {4, 1, 20000, 37},
     {[] { user::Click(Item(IDC_DUTY_50)); }},
     {Call(5, 1, 20000, 50), Save(4, 1, 20000, 50)},
     MenuMarks(2),
     {50, "50%", 2}},
    {"CheckedPresetClickedAgainSendsAgain",
     {4, 1, 20000, 25},
     {[] { user::Click(Item(IDC_DUTY_25)); }},
     {Call(5, 1, 20000, 25), Save(4, 1, 20000, 25)},
     MenuMarks(1),
     {25, "25%", 1}},
    {"KeyFrom49To50GivesFourCallsAndSaves",
     {6, 7, 200, 49},
     {[] { user::PressKey(Slider(), VK_RIGHT); }},
     Repeat({Call(14, 1, 200, 50), Save(6, 7, 200, 50)}, 4),
     Join({MenuMarks(2), MenuMarks(2)}),
     {50, "50%", 2}},
    {"DragFrom20To23SendsEveryPositionAndEachEnd",
     {6, 7, 200, 20},
     {[] {
       user::DragSlider(Slider(), {21, 22, 23});
     }},
     // The release reports the thumb position and, as Wine's trackbar does,
     // the end of tracking twice.
     Join({{Call(14, 1, 200, 21), Save(6, 7, 200, 21), Call(14, 1, 200, 22), Save(6, 7, 200, 22)},
           Repeat({Call(14, 1, 200, 23), Save(6, 7, 200, 23)}, 4)}),
     {},
     {23, "23%", -1}},
    {"SliderStopAt100AppliesThePreset",
     {6, 7, 200, 99},
     {[] { user::DragSlider(Slider(), {100}); }},
     Repeat({Call(14, 1, 200, 100), Save(6, 7, 200, 100)}, 8),
     Join({MenuMarks(4), MenuMarks(4), MenuMarks(4), MenuMarks(4)}),
     {100, "100%", 4}},
    {"MarksStayOnTheLastPresetWhileTheSliderMovesOn",
     {6, 7, 200, 37},
     {[] { user::Click(Item(IDC_DUTY_25)); }, [] { user::DragSlider(Slider(), {30}); }},
     Join({{Call(14, 1, 200, 25), Save(6, 7, 200, 25)}, Repeat({Call(14, 1, 200, 30), Save(6, 7, 200, 30)}, 4)}),
     MenuMarks(1),
     {30, "30%", 1}},
    {"PresetHandlerWithoutACheckedButtonDoesNothing",
     {6, 7, 200, 37},
     {[] {
       HWND panel = Panel();
       SendMessageA(panel, WM_COMMAND, MAKEWPARAM(IDC_DUTY_0, BN_CLICKED), reinterpret_cast<LPARAM>(Item(IDC_DUTY_0)));
     }},
     {},
     {},
     {37, "37%", -1}},
    {"PortListWithoutSelectionKeepsThePortAndStoresMinus1",
     {9, 7, 200, 37},
     {[] { user::Click(Item(IDC_DUTY_0)); }},
     {Call(9, 1, 200, 0), Save(-1, 7, 200, 0)},
     MenuMarks(0),
     {0, "0%", 0}},
    {"ScrollFromAnotherSourceSendsNothing",
     {6, 7, 200, 37},
     {[] {
       HWND panel = Panel();
       SendMessageA(panel, WM_HSCROLL, SB_LINEDOWN, 0);
       SendMessageA(panel, WM_HSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(Item(IDC_CUSTOM_FREQ)));
     }},
     {},
     {},
     {37, "37%", -1}},
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const DutyCase& c, std::ostream* out) { *out << c.name; }

class DutyCycleTest : public ProgramTest, public ::testing::WithParamInterface<DutyCase> {};

TEST_P(DutyCycleTest, SendsThenSaves) {
  const DutyCase& c = GetParam();
  StoreSettings(c.stored.port, c.stored.freqId, c.stored.freq, c.stored.duty);
  ShowPanelThenClearJournal();
  for (const auto& step : c.steps) Then(step);
  Then([&] {
    EXPECT_EQ(SliderPosition(), c.shown.slider);
    EXPECT_EQ(Text(IDC_DUTY_LABEL), c.shown.label);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Checked(kRadios[i]), i == c.shown.checkedPreset) << "preset " << i;
  });
  RunProgram();
  EXPECT_SEQUENCE(c.expected, DeviceAndSettings());
  EXPECT_SEQUENCE(c.marks, winsim::GetJournal().Only({Kind::Menu}));
}

INSTANTIATE_TEST_SUITE_P(Actions, DutyCycleTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class TrayPresetTest : public ProgramTest {};

// The tray menu works while the panel stays hidden in the tray.
TEST_F(TrayPresetTest, TrayCommandLeavesWindowHidden) {
  StoreSettings(4, 1, 20000, 37);
  ClearJournal();
  Then([] {
    user::ChooseMenuItem(ID_TRAY_DUTYCYCLE75);
    user::RightClickTrayIcon();
  });
  Then([] {
    EXPECT_FALSE(IsWindowVisible(Panel()));
    EXPECT_TRUE(Checked(IDC_DUTY_75));
    EXPECT_EQ(SliderPosition(), 75);
    EXPECT_EQ(Text(IDC_DUTY_LABEL), "75%");
  });
  RunProgram();
  EXPECT_SEQUENCE((std::vector<Entry>{Call(5, 1, 20000, 75), Save(4, 1, 20000, 75)}), DeviceAndSettings());
  std::vector<Entry> menu = {{Kind::Menu, "popup menu opened at 400,300"},
                             {Kind::Menu, "popup menu closed: chose 32781"}};
  for (const Entry& mark : MenuMarks(3)) menu.push_back(mark);
  EXPECT_SEQUENCE(menu, winsim::GetJournal().Only({Kind::Menu}));
  // Nothing was shown: the panel stayed in the tray throughout.
  for (const Entry& entry : winsim::GetJournal().Only({Kind::Window})) {
    EXPECT_EQ(entry.text.find("shown"), std::string::npos) << entry;
  }
}

// With PWM off the radio buttons and the slider are disabled, but the tray
// command still applies its preset, with enable 0.
TEST_F(TrayPresetTest, TrayCommandWorksWhilePwmIsOff) {
  StoreSettings(6, 7, 200, 37);
  ShowPanelThenClearJournal();
  Then([] { user::Click(Item(IDC_PWM_ENABLE)); });
  ClearJournal();
  Then([] {
    user::ChooseMenuItem(ID_TRAY_DUTYCYCLE0);
    SendMessageA(Panel(), WM_TRAYNOTIFY, 1, WM_RBUTTONDOWN);
  });
  Then([] {
    EXPECT_FALSE(Enabled(IDC_DUTY_0));
    EXPECT_TRUE(Checked(IDC_DUTY_0));
    EXPECT_EQ(SliderPosition(), 0);
  });
  RunProgram();
  EXPECT_SEQUENCE((std::vector<Entry>{Call(14, 0, 200, 0), Save(6, 7, 200, 0)}), DeviceAndSettings());
}

// A save finds the key gone: the board still gets both calls, nothing is
// written and the key is not made again.
TEST_F(TrayPresetTest, KeyDeletedWhileRunningSendsButStoresNothing) {
  StoreSettings(6, 7, 200, 99);
  ShowPanelThenClearJournal();
  Then([] {
    DeleteSettingsKey();
    PostMessageA(Panel(), WM_HSCROLL, TB_THUMBPOSITION, reinterpret_cast<LPARAM>(Slider()));
    SendMessageA(Slider(), TBM_SETPOS, TRUE, 100);
  });
  RunProgram();
  EXPECT_SEQUENCE((std::vector<Entry>{Call(14, 1, 200, 100), Call(14, 1, 200, 100)}), DeviceAndSettings());
  EXPECT_FALSE(SettingsKeyExists());
  EXPECT_TRUE(winsim::GetJournal().Only({Kind::MessageBox}).empty());
}

// After a slider stop on a preset the exchange to the controls writes the
// frequency back into the box as a plain number, without running the box's
// own handler.
TEST_F(TrayPresetTest, PresetStopRewritesTheBoxWithoutItsHandler) {
  StoreSettings(0, 0, 100, 24);
  ShowPanelThenClearJournal();
  Then([] {
    SendMessageA(Item(IDC_CUSTOM_FREQ), EM_SETSEL, 0, -1);
    user::Type(Item(IDC_CUSTOM_FREQ), "0100");
  });
  Then([] { EXPECT_EQ(Text(IDC_CUSTOM_FREQ), "0100"); });
  ClearJournal();
  Then([] { user::PressKey(Slider(), VK_RIGHT); });
  Then([] { EXPECT_EQ(Text(IDC_CUSTOM_FREQ), "100"); });
  RunProgram();
  // Two notifications at 25, each sending for the slider and for the preset:
  // no call comes from the box.
  EXPECT_SEQUENCE(Repeat({Call(0, 1, 100, 25), Save(0, 0, 100, 25)}, 4), DeviceAndSettings());
}

}  // namespace
}  // namespace program_test
