// Port list, frequency list, "PWM Enable" and the custom-frequency box: the
// calls and saves of each action, in their order, and what the panel shows.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "decimal.h"
#include "program.h"
#include "pwm_dlg.h"
#include "winsim/environment.h"
#include "winsim/user.h"

namespace program_test {
namespace {

struct ControlCase {
  const char* name;
  StoredSettings stored;
  std::vector<Step> setup;  // before the journal is cleared
  std::vector<Step> steps;
  std::vector<Entry> expected;
  PanelSnapshot shown;
};

// Every change of the box's text runs its handler: save, then send.
std::vector<Entry> BoxChanges(int port, int enable, int freqId, int duty, std::vector<int> frequencies, int portSel) {
  std::vector<Entry> entries;
  for (int freq : frequencies) {
    entries.push_back(Save(portSel, freqId, freq, duty));
    entries.push_back(Call(port, enable, freq, duty));
  }
  return entries;
}

void SelectAllAndType(const std::string& text) {
  SendMessageA(Item(IDC_CUSTOM_FREQ), EM_SETSEL, 0, -1);
  user::Type(Item(IDC_CUSTOM_FREQ), text);
}

void SelectAllAndPaste(const std::string& text) {
  SendMessageA(Item(IDC_CUSTOM_FREQ), EM_SETSEL, 0, -1);
  user::Paste(Item(IDC_CUSTOM_FREQ), text);
}

// Replaces the whole text of a list's edit field, which leaves the list
// without a selection.
void TypeIntoList(int list, const std::string& text) {
  SendMessageA(ComboEdit(list), EM_SETSEL, 0, -1);
  user::Type(ComboEdit(list), text);
}

// F4 drops the list down, and closes it again.
Step PressF4(int list) {
  return [=] { user::PressKey(ComboEdit(list), VK_F4); };
}
// What the list shows: its selection and its text.
Step Shows(int list, int selection, const std::string& text) {
  return [=] {
    EXPECT_EQ(selection, Selection(list));
    EXPECT_EQ(text, Text(list));
  };
}

//                            port  freq  box     box enabled  slider label  preset     PWM   followers
const ControlCase kCases[] = {
    {"FrequencyPresetSavesAndSendsTwice",
     {6, 7, 200, 37},
     {},
     {[] { user::PickListItem(Item(IDC_FREQ_LIST), 5); }},
     {Save(6, 5, 1000, 37), Call(14, 1, 1000, 37), Save(6, 5, 1000, 37), Call(14, 1, 1000, 37)},
     {6, 5, "1000", false, 37, "37%", kNoPreset, true, 9}},
    {"CustomizeAfterAPresetSendsBeforeSaving",
     {6, 7, 200, 37},
     {[] { user::PickListItem(Item(IDC_FREQ_LIST), 5); }},
     {[] { user::PickListItem(Item(IDC_FREQ_LIST), 0); }},
     {Call(14, 1, 1000, 37), Save(6, 0, 1000, 37)},
     {6, 0, "1000", true, 37, "37%", kNoPreset, true, 9}},
    {"TypingSendsEveryPrefix",
     {6, 0, 1234, 37},
     {[] { SelectAllAndType("\b"); }},
     {[] { user::Type(Item(IDC_CUSTOM_FREQ), "1500"); }},
     BoxChanges(14, 1, 0, 37, {1, 15, 150, 1500}, 6),
     {6, 0, "1500", true, 37, "37%", kNoPreset, true, 9}},
    {"DeletingAllDigitsSendsZero",
     {6, 0, 1234, 37},
     {},
     {[] { SelectAllAndType("\b"); }},
     BoxChanges(14, 1, 0, 37, {0}, 6),
     {6, 0, "", true, 37, "37%", kNoPreset, true, 9}},
    {"LeadingZerosAreSentAsAPlainNumber",
     {6, 0, 1234, 37},
     {[] { SelectAllAndType("\b"); }},
     {[] { user::Type(Item(IDC_CUSTOM_FREQ), "0050"); }},
     BoxChanges(14, 1, 0, 37, {0, 0, 5, 50}, 6),
     {6, 0, "0050", true, 37, "37%", kNoPreset, true, 9}},
    {"ClearingPwmEnableSendsEnableZero",
     {6, 7, 200, 37},
     {},
     {[] { user::Click(Item(IDC_PWM_ENABLE)); }},
     {Save(6, 7, 200, 37), Call(14, 0, 200, 37)},
     {6, 7, "200", false, 37, "37%", kNoPreset, false, 0}},
    {"TickingPwmEnableAgainSendsEnableOne",
     {6, 7, 200, 37},
     {[] { user::Click(Item(IDC_PWM_ENABLE)); }},
     {[] { user::Click(Item(IDC_PWM_ENABLE)); }},
     {Save(6, 7, 200, 37), Call(14, 1, 200, 37)},
     {6, 7, "200", false, 37, "37%", kNoPreset, true, 9}},
    {"TypingWhilePwmIsOffSendsEnableZero",
     {6, 0, 1234, 37},
     {[] { user::Click(Item(IDC_PWM_ENABLE)); }},
     {[] { SelectAllAndType("7"); }},
     BoxChanges(14, 0, 0, 37, {7}, 6),
     {6, 0, "7", true, 37, "37%", kNoPreset, false, 0}},
    {"PortPickSendsThePortNumberAndStoresTheIndex",
     {0, 7, 200, 37},
     {},
     {[] { user::PickListItem(Item(IDC_PORT_LIST), 6); }},
     {Save(6, 7, 200, 37), Call(14, 1, 200, 37)},
     {6, 7, "200", false, 37, "37%", kNoPreset, true, 9}},
    {"FrequencyNotificationWithoutSelectionRunsThePresetBranch",
     {6, 12, 300, 37},
     {},
     {[] {
       HWND list = Item(IDC_FREQ_LIST);
       SendMessageA(Panel(), WM_COMMAND, MAKEWPARAM(IDC_FREQ_LIST, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
     }},
     {Save(6, -1, 300, 37), Call(14, 1, 300, 37), Save(6, -1, 300, 37), Call(14, 1, 300, 37)},
     {6, -1, "300", false, 37, "37%", kNoPreset, true, 9}},
    // A paste brings in what typing cannot: a sign before the digits sends
    // and stores 0, not a negative frequency.
    {"PastedSignSendsZero",
     {6, 0, 1234, 37},
     {},
     {[] { SelectAllAndPaste("-5"); }},
     BoxChanges(14, 1, 0, 37, {0}, 6),
     {6, 0, "-5", true, 37, "37%", kNoPreset, true, 9}},
    {"SignPastedBeforeTheDigitsSendsZero",
     {6, 0, 200, 37},
     {},
     {[] {
       SendMessageA(Item(IDC_CUSTOM_FREQ), EM_SETSEL, 0, 0);
       user::Paste(Item(IDC_CUSTOM_FREQ), "-0");
     }},
     BoxChanges(14, 1, 0, 37, {0}, 6),
     {6, 0, "-0200", true, 37, "37%", kNoPreset, true, 9}},
    {"CustomizePickedAgainAfterASignStoresZero",
     {6, 0, 1234, 37},
     {[] { SelectAllAndPaste("-5"); }},
     {[] { user::PickListItem(Item(IDC_FREQ_LIST), 0); }},
     {Call(14, 1, 0, 37), Save(6, 0, 0, 37)},
     {6, 0, "-5", true, 37, "37%", kNoPreset, true, 9}},
    {"PastedLettersEndTheNumber",
     {6, 0, 1234, 37},
     {},
     {[] { SelectAllAndPaste("12a34"); }},
     BoxChanges(14, 1, 0, 37, {12}, 6),
     {6, 0, "12a34", true, 37, "37%", kNoPreset, true, 9}},
    {"PasteBeyondTheLimitIsCut",
     {6, 0, 1234, 37},
     {},
     {[] { SelectAllAndPaste("1234567"); }},
     BoxChanges(14, 1, 0, 37, {12345}, 6),
     {6, 0, "12345", true, 37, "37%", kNoPreset, true, 9}},
    // With the port list's selection typed away, a save stores the entry of
    // the port in use, not -1, so that the next start restores it.
    {"PortListLeftWithoutSelectionByTypingStoresThePortInUse",
     {4, 7, 200, 37},
     {[] { user::Type(ComboEdit(IDC_PORT_LIST), "x"); }},
     {[] { user::Click(Item(IDC_PWM_ENABLE)); }},
     {Save(4, 7, 200, 37), Call(5, 0, 200, 37)},
     {-1, 7, "200", false, 37, "37%", kNoPreset, false, 0}},
    {"TypingAfterAPortPickStoresThePickedPort",
     {3, 7, 200, 37},
     {[] { user::PickListItem(Item(IDC_PORT_LIST), 4); }, [] { user::Type(ComboEdit(IDC_PORT_LIST), "xy"); }},
     {[] { user::Click(Item(IDC_DUTY_75)); }},
     {Call(5, 1, 200, 75), Save(4, 7, 200, 75)},
     {-1, 7, "200", false, 75, "75%", 3, true, 9}},
    // The frequency list's selection typed away is stored as -1: the
    // frequency itself is kept in "Freq".
    {"FrequencyListLeftWithoutSelectionByTypingStoresMinus1",
     {6, 5, 1000, 37},
     {[] { user::Type(ComboEdit(IDC_FREQ_LIST), "x"); }},
     {[] { user::Click(Item(IDC_PWM_ENABLE)); }},
     {Save(6, -1, 1000, 37), Call(14, 0, 1000, 37)},
     {6, -1, "1000", false, 37, "37%", kNoPreset, false, 0}},
    // A list dropping down selects the first entry its typed text starts
    // with, without a selection change; it opens on the entry in use instead,
    // so that the next action does not send the typed entry.
    {"PortListDroppedAfterTypingOpensOnThePortInUse",
     {7, 7, 200, 37},
     {[] { TypeIntoList(IDC_PORT_LIST, "Port 1"); }},
     {[] { user::PressKey(ComboEdit(IDC_PORT_LIST), VK_F4); }, [] { user::PressKey(ComboEdit(IDC_PORT_LIST), VK_F4); },
      [] { user::Click(Item(IDC_DUTY_75)); }},
     {Call(15, 1, 200, 75), Save(7, 7, 200, 75)},
     {7, 7, "200", false, 75, "75%", 3, true, 9}},
    {"FrequencyListDroppedAfterTypingOpensOnTheFrequencyInUse",
     {6, 7, 200, 37},
     {[] { TypeIntoList(IDC_FREQ_LIST, "1"); }},
     {[] { user::PressKey(ComboEdit(IDC_FREQ_LIST), VK_F4); }, [] { user::PressKey(ComboEdit(IDC_FREQ_LIST), VK_F4); },
      [] { user::Click(Item(IDC_DUTY_75)); }},
     {Call(14, 1, 200, 75), Save(6, 7, 200, 75)},
     {6, 7, "200", false, 75, "75%", 3, true, 9}},
    // A save after the typing stores the port in use, and -1 for the
    // frequency list; either list still opens on the entry in use: the
    // frequency list on "Customize" while that is in use, whatever the
    // frequency, and empty when no entry is in use.
    {"PortListDroppedAfterASaveOpensOnThePortInUse",
     {4, 7, 200, 37},
     {[] { TypeIntoList(IDC_PORT_LIST, "Port 1"); }, [] { user::Click(Item(IDC_DUTY_75)); }},
     {PressF4(IDC_PORT_LIST), Shows(IDC_PORT_LIST, 4, "Port 5"), PressF4(IDC_PORT_LIST),
      [] { user::Click(Item(IDC_DUTY_25)); }},
     {Call(5, 1, 200, 25), Save(4, 7, 200, 25)},
     {4, 7, "200", false, 25, "25%", 1, true, 9}},
    {"FrequencyListDroppedAfterASaveOpensOnThePresetInUse",
     {6, 5, 1000, 37},
     {[] { TypeIntoList(IDC_FREQ_LIST, "2"); }, [] { user::Click(Item(IDC_DUTY_75)); }},
     {PressF4(IDC_FREQ_LIST), Shows(IDC_FREQ_LIST, 5, "1 KHz"), PressF4(IDC_FREQ_LIST),
      [] { user::Click(Item(IDC_DUTY_25)); }},
     {Call(14, 1, 1000, 25), Save(6, 5, 1000, 25)},
     {6, 5, "1000", false, 25, "25%", 1, true, 9}},
    {"FrequencyListDroppedAfterASaveOpensOnCustomizeInUse",
     {6, 0, 200, 37},
     {[] { TypeIntoList(IDC_FREQ_LIST, "2"); }, [] { user::Click(Item(IDC_DUTY_75)); }},
     {PressF4(IDC_FREQ_LIST), Shows(IDC_FREQ_LIST, 0, "Customize"), PressF4(IDC_FREQ_LIST),
      [] { user::Click(Item(IDC_DUTY_25)); }},
     {Call(14, 1, 200, 25), Save(6, 0, 200, 25)},
     {6, 0, "200", true, 25, "25%", 1, true, 9}},
    {"FrequencyListWithNoEntryInUseOpensEmpty",
     {6, 12, 300, 37},
     {[] { TypeIntoList(IDC_FREQ_LIST, "1"); }},
     {PressF4(IDC_FREQ_LIST), Shows(IDC_FREQ_LIST, -1, ""), PressF4(IDC_FREQ_LIST),
      [] { user::Click(Item(IDC_DUTY_25)); }},
     {Call(14, 1, 300, 25), Save(6, -1, 300, 25)},
     {6, -1, "300", false, 25, "25%", 1, true, 9}},
    // Typing into a dropped-down list moves its selection to the first
    // entry the text starts with, without a selection change; each move is
    // sent as an arrow key's would be.
    {"TypingIntoTheDroppedPortListSendsEachEntryItReaches",
     {7, 7, 200, 37},
     {[] { user::PressKey(ComboEdit(IDC_PORT_LIST), VK_F4); }},
     {[] { TypeIntoList(IDC_PORT_LIST, "port 3"); }, [] { user::PressKey(ComboEdit(IDC_PORT_LIST), VK_F4); }},
     {Save(0, 7, 200, 37), Call(0, 1, 200, 37), Save(3, 7, 200, 37), Call(3, 1, 200, 37)},
     {3, 7, "200", false, 37, "37%", kNoPreset, true, 9}},
    {"TypingIntoTheDroppedFrequencyListSendsEachEntryItReaches",
     {6, 7, 200, 37},
     {[] { user::PressKey(ComboEdit(IDC_FREQ_LIST), VK_F4); }},
     {[] { TypeIntoList(IDC_FREQ_LIST, "1 K"); }, [] { user::PressKey(ComboEdit(IDC_FREQ_LIST), VK_F4); }},
     {Save(6, 2, 10000, 37), Call(14, 1, 10000, 37), Save(6, 2, 10000, 37), Call(14, 1, 10000, 37),
      Save(6, 5, 1000, 37), Call(14, 1, 1000, 37), Save(6, 5, 1000, 37), Call(14, 1, 1000, 37)},
     {6, 5, "1000", false, 37, "37%", kNoPreset, true, 9}},
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const ControlCase& c, std::ostream* out) { *out << c.name; }

class ControlTest : public ProgramTest, public ::testing::WithParamInterface<ControlCase> {};
class ProgramTestOfPortTyping : public ProgramTest {};

TEST_P(ControlTest, SavesAndSendsInOrder) {
  const ControlCase& c = GetParam();
  StoreSettings(c.stored);
  std::vector<Step> steps = {ShowPanel};
  steps.insert(steps.end(), c.setup.begin(), c.setup.end());
  steps.push_back(ClearJournal);
  steps.insert(steps.end(), c.steps.begin(), c.steps.end());
  steps.push_back([&] { EXPECT_EQ(c.shown, ReadPanel()); });
  RunWithSteps(RunProgram, steps);
  EXPECT_SEQUENCE(c.expected, DeviceAndSettings());
  EXPECT_SEQUENCE(std::vector<Entry>{}, winsim::GetJournal().Only({Kind::MessageBox}));
}

INSTANTIATE_TEST_SUITE_P(Actions, ControlTest, ::testing::ValuesIn(kCases), RowName<ControlCase>);

// Typing into the port list and saving, then a restart: the board gets the
// port it was on, not the -1 of a list without a selection.
TEST_F(ProgramTestOfPortTyping, RestartAfterTypingIntoThePortListSendsThePortInUse) {
  StoreSettings({3, 7, 200, 37});
  RunWithSteps(RunProgram,
               {ShowPanel, [] { user::PickListItem(Item(IDC_PORT_LIST), 4); },
                [] { user::Type(ComboEdit(IDC_PORT_LIST), "xy"); }, [] { user::Click(Item(IDC_DUTY_75)); },
                [] { user::PressEscape(Panel()); }},
               Ending::ByItself);
  EXPECT_EQ(testing_support::ReadSettings(), (StoredSettings{4, 7, 200, 75}));
  winsim::GetJournal().Clear();
  RunWithSteps(RunProgram, {ShowPanel, [] { EXPECT_EQ(Selection(IDC_PORT_LIST), 4); }});
  EXPECT_SEQUENCE(
      (std::vector<Entry>{Init(), Save(4, 7, 200, 75), Call(5, 1, 200, 75), Call(5, 1, 200, 75), Save(4, 7, 200, 75),
                          Call(5, 1, 200, 75), Call(5, 1, 200, 75), Save(4, 7, 200, 75)}),
      DeviceAndSettings());
}

struct DecimalRow {
  const char* name;
  const char* text;
  int value;
};
void PrintTo(const DecimalRow& row, std::ostream* out) { *out << row.name; }

const DecimalRow kDecimals[] = {
    {"empty", "", 0},
    {"letters", "abc", 0},
    {"digits", "1500", 1500},
    {"leading zeros", "0050", 50},
    {"spaces before, letters after", "  42x7", 42},
    {"plus sign", "+5", 5},
    {"minus sign", "-17", -17},
    {"a sign alone", "-", 0},
    {"the largest int", "2147483647", INT_MAX},
    {"one more", "2147483648", INT_MAX},
    {"far more", "99999999999", INT_MAX},
    {"the smallest int", "-2147483648", INT_MIN},
    {"far less", "-99999999999", INT_MIN},
};

class DecimalValueTest : public ::testing::TestWithParam<DecimalRow> {};

// Text to number as atoi reads it, saturating instead of overflowing.
TEST_P(DecimalValueTest, ReadsLeadingDigitsAndSaturates) { EXPECT_EQ(GetParam().value, DecimalValue(GetParam().text)); }

INSTANTIATE_TEST_SUITE_P(Texts, DecimalValueTest, ::testing::ValuesIn(kDecimals), RowName<DecimalRow>);

const DecimalRow kFrequencies[] = {
    {"digits", "1500", 1500},
    {"leading zeros", "00050", 50},
    {"letters after", "12a34", 12},
    {"plus sign", "+7", 7},
    {"minus sign", "-5", 0},
    {"a sign before zeros", "-0200", 0},
    {"empty", "", 0},
    {"the highest five digits", "99999", 99999},
};

class FrequencyValueTest : public ::testing::TestWithParam<DecimalRow> {};

// The box's text as a frequency: never below 0 Hz.
TEST_P(FrequencyValueTest, ReadsTheBoxWithoutANegativeFrequency) {
  EXPECT_EQ(GetParam().value, FrequencyValue(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(Texts, FrequencyValueTest, ::testing::ValuesIn(kFrequencies), RowName<DecimalRow>);

}  // namespace
}  // namespace program_test
