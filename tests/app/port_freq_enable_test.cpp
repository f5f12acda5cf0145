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
#include "sequence.h"
#include "winsim/environment.h"
#include "winsim/user.h"

namespace program_test {
namespace {

using winsim::Entry;
using winsim::Kind;
namespace user = winsim::user;

const int kEnableFollowers[] = {IDC_DUTY_0,      IDC_DUTY_25,    IDC_DUTY_50,   IDC_DUTY_75,  IDC_DUTY_100,
                                IDC_DUTY_SLIDER, IDC_DUTY_LABEL, IDC_FREQ_LIST, IDC_PORT_LIST};

struct Stored {
  int port, freqId, freq, duty;
};

struct Shown {
  bool boxEnabled;
  std::string boxText;
  bool pwmOn;  // the enable box ticked and the nine controls enabled
};

struct ControlCase {
  const char* name;
  Stored stored;
  std::vector<std::function<void()>> setup;  // before the journal is cleared
  std::vector<std::function<void()>> steps;
  std::vector<Entry> expected;
  Shown shown;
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

const ControlCase kCases[] = {
    {"FrequencyPresetSavesAndSendsTwice",
     {6, 7, 200, 37},
     {},
     {[] { user::PickListItem(Item(IDC_FREQ_LIST), 5); }},
     {Save(6, 5, 1000, 37), Call(14, 1, 1000, 37), Save(6, 5, 1000, 37), Call(14, 1, 1000, 37)},
     {false, "1000", true}},
    {"CustomizeAfterAPresetSendsBeforeSaving",
     {6, 7, 200, 37},
     {[] { user::PickListItem(Item(IDC_FREQ_LIST), 5); }},
     {[] { user::PickListItem(Item(IDC_FREQ_LIST), 0); }},
     {Call(14, 1, 1000, 37), Save(6, 0, 1000, 37)},
     {true, "1000", true}},
    {"TypingSendsEveryPrefix",
     {6, 0, 1234, 37},
     {[] { SelectAllAndType("\b"); }},
     {[] { user::Type(Item(IDC_CUSTOM_FREQ), "1500"); }},
     BoxChanges(14, 1, 0, 37, {1, 15, 150, 1500}, 6),
     {true, "1500", true}},
    {"DeletingAllDigitsSendsZero",
     {6, 0, 1234, 37},
     {},
     {[] { SelectAllAndType("\b"); }},
     BoxChanges(14, 1, 0, 37, {0}, 6),
     {true, "", true}},
    {"LeadingZerosAreSentAsAPlainNumber",
     {6, 0, 1234, 37},
     {[] { SelectAllAndType("\b"); }},
     {[] { user::Type(Item(IDC_CUSTOM_FREQ), "0050"); }},
     BoxChanges(14, 1, 0, 37, {0, 0, 5, 50}, 6),
     {true, "0050", true}},
    {"ClearingPwmEnableSendsEnableZero",
     {6, 7, 200, 37},
     {},
     {[] { user::Click(Item(IDC_PWM_ENABLE)); }},
     {Save(6, 7, 200, 37), Call(14, 0, 200, 37)},
     {false, "200", false}},
    {"TickingPwmEnableAgainSendsEnableOne",
     {6, 7, 200, 37},
     {[] { user::Click(Item(IDC_PWM_ENABLE)); }},
     {[] { user::Click(Item(IDC_PWM_ENABLE)); }},
     {Save(6, 7, 200, 37), Call(14, 1, 200, 37)},
     {false, "200", true}},
    {"TypingWhilePwmIsOffSendsEnableZero",
     {6, 0, 1234, 37},
     {[] { user::Click(Item(IDC_PWM_ENABLE)); }},
     {[] { SelectAllAndType("7"); }},
     BoxChanges(14, 0, 0, 37, {7}, 6),
     {true, "7", false}},
    {"PortPickSendsThePortNumberAndStoresTheIndex",
     {0, 7, 200, 37},
     {},
     {[] { user::PickListItem(Item(IDC_PORT_LIST), 6); }},
     {Save(6, 7, 200, 37), Call(14, 1, 200, 37)},
     {false, "200", true}},
    {"FrequencyNotificationWithoutSelectionRunsThePresetBranch",
     {6, 12, 300, 37},
     {},
     {[] {
       HWND list = Item(IDC_FREQ_LIST);
       SendMessageA(Panel(), WM_COMMAND, MAKEWPARAM(IDC_FREQ_LIST, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
     }},
     {Save(6, -1, 300, 37), Call(14, 1, 300, 37), Save(6, -1, 300, 37), Call(14, 1, 300, 37)},
     {false, "300", true}},
    {"PortListLeftWithoutSelectionByTypingStoresMinus1",
     {4, 7, 200, 37},
     {[] { user::Type(ComboEdit(IDC_PORT_LIST), "x"); }},
     {[] { user::Click(Item(IDC_PWM_ENABLE)); }},
     {Save(-1, 7, 200, 37), Call(5, 0, 200, 37)},
     {false, "200", false}},
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const ControlCase& c, std::ostream* out) { *out << c.name; }

class ControlTest : public ProgramTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(ControlTest, SavesAndSendsInOrder) {
  const ControlCase& c = GetParam();
  StoreSettings(c.stored.port, c.stored.freqId, c.stored.freq, c.stored.duty);
  Then([] { user::DoubleClickTrayIcon(); });
  for (const auto& step : c.setup) Then(step);
  ClearJournal();
  for (const auto& step : c.steps) Then(step);
  Then([&] {
    EXPECT_EQ(Enabled(IDC_CUSTOM_FREQ), c.shown.boxEnabled);
    EXPECT_EQ(Text(IDC_CUSTOM_FREQ), c.shown.boxText);
    EXPECT_EQ(Checked(IDC_PWM_ENABLE), c.shown.pwmOn);
    for (int id : kEnableFollowers) EXPECT_EQ(Enabled(id), c.shown.pwmOn) << "control " << id;
  });
  RunProgram();
  EXPECT_SEQUENCE(c.expected, DeviceAndSettings());
  EXPECT_TRUE(winsim::GetJournal().Only({Kind::MessageBox}).empty());
}

INSTANTIATE_TEST_SUITE_P(Actions, ControlTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

class LongFrequencyTest : public ProgramTest {};

// A stored frequency of six digits is used in full; every exchange from the
// controls during start-up warns about its length, and start-up goes on.
TEST_F(LongFrequencyTest, StoredSixDigitFrequencyIsUsedWithTheLengthMessage) {
  struct Row {
    int duty;
    size_t messages;  // the box's handler runs twice; a preset duty adds the preset handler's exchange
    std::vector<Entry> expected;
  };
  const Entry message{Kind::MessageBox,
                      "MessageBoxA \"Enter no more than 5 characters.\" caption \"R412_PWM_Utility\" "
                      "MB_ICONEXCLAMATION"};
  const Row rows[] = {
      {37,
       2,
       {Init(), Save(1, 0, 123456, 37), Call(1, 1, 123456, 37), Call(1, 1, 123456, 37), Save(1, 0, 123456, 37),
        Call(1, 1, 123456, 37)}},
      {50,
       3,
       {Init(), Save(1, 0, 123456, 50), Call(1, 1, 123456, 50), Call(1, 1, 123456, 50), Save(1, 0, 123456, 50),
        Call(1, 1, 123456, 50), Call(1, 1, 123456, 50), Save(1, 0, 123456, 50)}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("duty " + std::to_string(row.duty));
    winsim::Reset();
    SetUp();
    StoreSettings(1, 0, 123456, row.duty);
    Then([] { EXPECT_EQ(Text(IDC_CUSTOM_FREQ), "123456"); });
    RunProgram();
    EXPECT_SEQUENCE(row.expected, DeviceAndSettings());
    EXPECT_SEQUENCE(std::vector<Entry>(row.messages, message), winsim::GetJournal().Only({Kind::MessageBox}));
  }
}

// Text to number as atoi reads it, saturating instead of overflowing.
TEST(DecimalValueTest, ReadsLeadingDigitsAndSaturates) {
  const struct {
    const char* text;
    int value;
  } rows[] = {
      {"", 0},
      {"abc", 0},
      {"1500", 1500},
      {"0050", 50},
      {"  42x7", 42},
      {"+5", 5},
      {"-17", -17},
      {"-", 0},
      {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},
      {"99999999999", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-99999999999", INT_MIN},
  };
  for (const auto& row : rows) EXPECT_EQ(DecimalValue(row.text), row.value) << '"' << row.text << '"';
}

}  // namespace
}  // namespace program_test
