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
#include "winsim/environment.h"
#include "winsim/user.h"

namespace program_test {
namespace {

struct DutyCase {
  const char* name;
  StoredSettings stored;
  std::vector<Step> steps;      // run with the panel shown and the journal cleared
  std::vector<Entry> expected;  // device calls and saves
  std::vector<Entry> marks;     // tray menu marks
  PanelSnapshot shown;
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

//                                                      port  freq  box    box enabled  slider label  preset  PWM
//                                                      followers
const DutyCase kCases[] = {
    {"PresetButtonSendsThenSaves",
     {4, 1, 20000, 37},
     {[] { user::Click(Item(IDC_DUTY_50)); }},
     {Call(5, 1, 20000, 50), Save(4, 1, 20000, 50)},
     MenuMarks(2),
     {4, 1, "20000", false, 50, "50%", 2, true, 9}},
    {"CheckedPresetClickedAgainSendsAgain",
     {4, 1, 20000, 25},
     {[] { user::Click(Item(IDC_DUTY_25)); }},
     {Call(5, 1, 20000, 25), Save(4, 1, 20000, 25)},
     MenuMarks(1),
     {4, 1, "20000", false, 25, "25%", 1, true, 9}},
    {"KeyFrom49To50GivesFourCallsAndSaves",
     {6, 7, 200, 49},
     {[] { user::PressKey(Slider(), VK_RIGHT); }},
     Repeat({Call(14, 1, 200, 50), Save(6, 7, 200, 50)}, 4),
     Join({MenuMarks(2), MenuMarks(2)}),
     {6, 7, "200", false, 50, "50%", 2, true, 9}},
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
     {6, 7, "200", false, 23, "23%", kNoPreset, true, 9}},
    {"SliderStopAt100AppliesThePreset",
     {6, 7, 200, 99},
     {[] { user::DragSlider(Slider(), {100}); }},
     Repeat({Call(14, 1, 200, 100), Save(6, 7, 200, 100)}, 8),
     Join({MenuMarks(4), MenuMarks(4), MenuMarks(4), MenuMarks(4)}),
     {6, 7, "200", false, 100, "100%", 4, true, 9}},
    {"MarksStayOnTheLastPresetWhileTheSliderMovesOn",
     {6, 7, 200, 37},
     {[] { user::Click(Item(IDC_DUTY_25)); }, [] { user::DragSlider(Slider(), {30}); }},
     Join({{Call(14, 1, 200, 25), Save(6, 7, 200, 25)}, Repeat({Call(14, 1, 200, 30), Save(6, 7, 200, 30)}, 4)}),
     MenuMarks(1),
     {6, 7, "200", false, 30, "30%", 1, true, 9}},
    {"PresetHandlerWithoutACheckedButtonDoesNothing",
     {6, 7, 200, 37},
     {[] {
       HWND panel = Panel();
       SendMessageA(panel, WM_COMMAND, MAKEWPARAM(IDC_DUTY_0, BN_CLICKED), reinterpret_cast<LPARAM>(Item(IDC_DUTY_0)));
     }},
     {},
     {},
     {6, 7, "200", false, 37, "37%", kNoPreset, true, 9}},
    // Typing into the port list's edit field leaves it without a selection:
    // the port in use is kept, sent, and stored as its list entry.
    {"PortListWithoutSelectionKeepsThePortAndStoresItsEntry",
     {4, 7, 200, 37},
     {[] { user::Type(ComboEdit(IDC_PORT_LIST), "x"); }, [] { user::Click(Item(IDC_DUTY_0)); }},
     {Call(5, 1, 200, 0), Save(4, 7, 200, 0)},
     MenuMarks(0),
     {-1, 7, "200", false, 0, "0%", 0, true, 9}},
    {"ScrollFromAnotherSourceSendsNothing",
     {6, 7, 200, 37},
     {[] {
       HWND panel = Panel();
       SendMessageA(panel, WM_HSCROLL, SB_LINEDOWN, 0);
       SendMessageA(panel, WM_HSCROLL, SB_LINEDOWN, reinterpret_cast<LPARAM>(Item(IDC_CUSTOM_FREQ)));
     }},
     {},
     {},
     {6, 7, "200", false, 37, "37%", kNoPreset, true, 9}},
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const DutyCase& c, std::ostream* out) { *out << c.name; }

class DutyCycleTest : public ProgramTest, public ::testing::WithParamInterface<DutyCase> {};

TEST_P(DutyCycleTest, SendsThenSaves) {
  const DutyCase& c = GetParam();
  StoreSettings(c.stored);
  std::vector<Step> steps = {ShowPanel, ClearJournal};
  steps.insert(steps.end(), c.steps.begin(), c.steps.end());
  steps.push_back([&] { EXPECT_EQ(c.shown, ReadPanel()); });
  RunWithSteps(RunProgram, steps);
  EXPECT_SEQUENCE(c.expected, DeviceAndSettings());
  EXPECT_SEQUENCE(c.marks, winsim::GetJournal().Only({Kind::Menu}));
}

INSTANTIATE_TEST_SUITE_P(Actions, DutyCycleTest, ::testing::ValuesIn(kCases), RowName<DutyCase>);

class TrayPresetTest : public ProgramTest {};

// The tray menu works while the panel stays hidden in the tray.
TEST_F(TrayPresetTest, TrayCommandLeavesWindowHidden) {
  StoreSettings({4, 1, 20000, 37});
  RunWithSteps(RunProgram, {ClearJournal,
                            [] {
                              user::ChooseMenuItem(ID_TRAY_DUTYCYCLE75);
                              user::RightClickTrayIcon();
                            },
                            [] {
                              EXPECT_FALSE(IsWindowVisible(Panel()));
                              EXPECT_EQ((PanelSnapshot{4, 1, "20000", false, 75, "75%", 3, true, 9}), ReadPanel());
                            }});
  EXPECT_SEQUENCE((std::vector<Entry>{Call(5, 1, 20000, 75), Save(4, 1, 20000, 75)}), DeviceAndSettings());
  // As the menu opens, "Start with Windows" shows that there is no logon task.
  std::vector<Entry> menu = {{Kind::Menu, "popup menu opened", {"400", "300"}, {}},
                             {Kind::Menu, "CheckMenuItem", {"32783", "MF_UNCHECKED"}, {}},
                             {Kind::Menu, "popup menu closed", {}, std::to_string(ID_TRAY_DUTYCYCLE75)}};
  for (const Entry& mark : MenuMarks(3)) menu.push_back(mark);
  EXPECT_SEQUENCE(menu, winsim::GetJournal().Only({Kind::Menu}));
  // Nothing was shown: the panel stayed in the tray throughout.
  for (const Entry& entry : winsim::GetJournal().Only({Kind::Window})) EXPECT_NE("shown", entry.call) << entry;
}

// With PWM off the radio buttons and the slider are disabled, but the tray
// command still applies its preset, with enable 0.
TEST_F(TrayPresetTest, TrayCommandWorksWhilePwmIsOff) {
  StoreSettings({6, 7, 200, 37});
  RunWithSteps(RunProgram, {ShowPanel, ClearJournal, [] { user::Click(Item(IDC_PWM_ENABLE)); }, ClearJournal,
                            [] {
                              user::ChooseMenuItem(ID_TRAY_DUTYCYCLE0);
                              SendMessageA(Panel(), WM_TRAYNOTIFY, 1, WM_RBUTTONDOWN);
                            },
                            [] {
                              EXPECT_FALSE(Enabled(IDC_DUTY_0));
                              EXPECT_EQ((PanelSnapshot{6, 7, "200", false, 0, "0%", 0, false, 0}), ReadPanel());
                            }});
  EXPECT_SEQUENCE((std::vector<Entry>{Call(14, 0, 200, 0), Save(6, 7, 200, 0)}), DeviceAndSettings());
}

// A save finds the key gone: the board still gets both calls, nothing is
// written and the key is not made again.
TEST_F(TrayPresetTest, KeyDeletedWhileRunningSendsButStoresNothing) {
  StoreSettings({6, 7, 200, 99});
  RunWithSteps(RunProgram, {ShowPanel, ClearJournal, [] {
                              testing_support::RemoveSettingsKey();
                              PostMessageA(Panel(), WM_HSCROLL, TB_THUMBPOSITION, reinterpret_cast<LPARAM>(Slider()));
                              SendMessageA(Slider(), TBM_SETPOS, TRUE, 100);
                            }});
  EXPECT_SEQUENCE((std::vector<Entry>{KeyDeleted(), Call(14, 1, 200, 100), Call(14, 1, 200, 100)}),
                  DeviceAndSettings());
  EXPECT_FALSE(testing_support::SettingsKeyExists());
  EXPECT_TRUE(winsim::GetJournal().Only({Kind::MessageBox}).empty());
}

// After a slider stop on a preset the exchange to the controls writes the
// frequency back into the box as a plain number, without running the box's
// own handler.
TEST_F(TrayPresetTest, PresetStopRewritesTheBoxWithoutItsHandler) {
  StoreSettings({0, 0, 100, 24});
  RunWithSteps(RunProgram,
               {ShowPanel, ClearJournal,
                [] {
                  SendMessageA(Item(IDC_CUSTOM_FREQ), EM_SETSEL, 0, -1);
                  user::Type(Item(IDC_CUSTOM_FREQ), "0100");
                },
                [] { EXPECT_EQ(Text(IDC_CUSTOM_FREQ), "0100"); }, ClearJournal,
                [] { user::PressKey(Slider(), VK_RIGHT); }, [] { EXPECT_EQ(Text(IDC_CUSTOM_FREQ), "100"); }});
  // Two notifications at 25, each sending for the slider and for the preset:
  // no call comes from the box.
  EXPECT_SEQUENCE(Repeat({Call(0, 1, 100, 25), Save(0, 0, 100, 25)}, 4), DeviceAndSettings());
}

}  // namespace
}  // namespace program_test
