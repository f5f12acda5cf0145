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

using testing_support::RowName;
using winsim::Entry;
using winsim::Kind;
namespace user = winsim::user;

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
    {"PortListLeftWithoutSelectionByTypingStoresMinus1",
     {4, 7, 200, 37},
     {[] { user::Type(ComboEdit(IDC_PORT_LIST), "x"); }},
     {[] { user::Click(Item(IDC_PWM_ENABLE)); }},
     {Save(-1, 7, 200, 37), Call(5, 0, 200, 37)},
     {-1, 7, "200", false, 37, "37%", kNoPreset, false, 0}},
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const ControlCase& c, std::ostream* out) { *out << c.name; }

class ControlTest : public ProgramTest, public ::testing::WithParamInterface<ControlCase> {};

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

struct LongFrequency {
  const char* name;
  int duty;
  size_t messages;  // the box's handler runs twice; a preset duty adds the preset handler's exchange
  std::vector<Entry> expected;
};
void PrintTo(const LongFrequency& row, std::ostream* out) { *out << row.name; }

const LongFrequency kLongFrequencies[] = {
    {"duty 37",
     37,
     2,
     {Init(), Save(1, 0, 123456, 37), Call(1, 1, 123456, 37), Call(1, 1, 123456, 37), Save(1, 0, 123456, 37),
      Call(1, 1, 123456, 37)}},
    {"duty 50, a preset",
     50,
     3,
     {Init(), Save(1, 0, 123456, 50), Call(1, 1, 123456, 50), Call(1, 1, 123456, 50), Save(1, 0, 123456, 50),
      Call(1, 1, 123456, 50), Call(1, 1, 123456, 50), Save(1, 0, 123456, 50)}},
};

class LongFrequencyTest : public ProgramTest, public ::testing::WithParamInterface<LongFrequency> {};

// A stored frequency of six digits is used in full; every exchange from the
// controls during start-up warns about its length, and start-up goes on.
TEST_P(LongFrequencyTest, StoredSixDigitFrequencyIsUsedWithTheLengthMessage) {
  const LongFrequency& row = GetParam();
  const Entry message{Kind::MessageBox,
                      "MessageBoxA",
                      {"Enter no more than 5 characters.", "R412_PWM_Utility", "MB_ICONEXCLAMATION"},
                      {}};
  StoreSettings({1, 0, 123456, row.duty});
  RunWithSteps(RunProgram, {[] { EXPECT_EQ(Text(IDC_CUSTOM_FREQ), "123456"); }});
  EXPECT_SEQUENCE(row.expected, DeviceAndSettings());
  EXPECT_SEQUENCE(std::vector<Entry>(row.messages, message), winsim::GetJournal().Only({Kind::MessageBox}));
}

INSTANTIATE_TEST_SUITE_P(Duties, LongFrequencyTest, ::testing::ValuesIn(kLongFrequencies), RowName<LongFrequency>);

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

}  // namespace
}  // namespace program_test
