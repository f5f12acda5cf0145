// Dialog data exchange: UpdateData in both directions over the radio group,
// the control bindings and the edit; the length check's limit; and control
// notifications held back while an exchange runs.
#include <set>
#include <string>
#include <vector>

#include "fixture.h"
#include "test_dialog.h"

namespace {

using DataExchangeTest = FrameworkTest;

const int kRadios[] = {IDC_RADIO_A, IDC_RADIO_B, IDC_RADIO_C, IDC_RADIO_OTHER};

std::set<int> CheckedRadios(const TestDialog& dialog) {
  std::set<int> checked;
  for (int id : kRadios) {
    if (::SendMessageA(dialog.Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED) checked.insert(id);
  }
  return checked;
}

void Check(const TestDialog& dialog, const std::set<int>& ids) {
  for (int id : kRadios) ::SendMessageA(dialog.Item(id), BM_SETCHECK, ids.count(id) ? BST_CHECKED : BST_UNCHECKED, 0);
}

// Runs `body` once while the dialog is shown.
void WithDialog(TestDialog& dialog, const Step& body) {
  RunWithSteps([&] { return dialog.DoModal(); }, {body});
}

struct ToControls {
  const char* name;
  int value;
  std::set<int> checked;
};
void PrintTo(const ToControls& row, std::ostream* out) { *out << row.name; }

// The group opened by A: A, B and C are places 0, 1 and 2, the trackbar
// between B and C is passed over, and the walk stops at the label that opens
// the next group, so the radio button after it is never touched.
const ToControls kToControls[] = {
    {"place 0", 0, {IDC_RADIO_A, IDC_RADIO_OTHER}},
    {"place 1", 1, {IDC_RADIO_B, IDC_RADIO_OTHER}},
    {"place 2", 2, {IDC_RADIO_C, IDC_RADIO_OTHER}},
    {"none", -1, {IDC_RADIO_OTHER}},
    {"3, past the group", 3, {IDC_RADIO_OTHER}},
    {"100", 100, {IDC_RADIO_OTHER}},
    {"minus 7", -7, {IDC_RADIO_OTHER}},
};

using RadioToControlsTest = FrameworkTableTest<ToControls>;

TEST_P(RadioToControlsTest, RadioGroupToTheControls) {
  const ToControls& row = GetParam();
  TestDialog dialog;
  BOOL ok = FALSE;
  std::set<int> checked;
  WithDialog(dialog, [&] {
    Check(dialog, {IDC_RADIO_A, IDC_RADIO_B, IDC_RADIO_C, IDC_RADIO_OTHER});
    dialog.m_nChoice = row.value;
    ok = dialog.UpdateData(FALSE);
    checked = CheckedRadios(dialog);
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(row.checked, checked);
}

INSTANTIATE_TEST_SUITE_P(Values, RadioToControlsTest, ::testing::ValuesIn(kToControls), RowName<ToControls>);

struct FromControls {
  const char* name;
  std::set<int> checked;
  int value;
};
void PrintTo(const FromControls& row, std::ostream* out) { *out << row.name; }

const FromControls kFromControls[] = {
    {"A checked", {IDC_RADIO_A}, 0},
    {"B checked", {IDC_RADIO_B}, 1},
    {"C checked", {IDC_RADIO_C}, 2},
    {"none checked", {}, -1},
    {"only the next group's button checked", {IDC_RADIO_OTHER}, -1},
};

using RadioFromControlsTest = FrameworkTableTest<FromControls>;

TEST_P(RadioFromControlsTest, RadioGroupFromTheControls) {
  const FromControls& row = GetParam();
  TestDialog dialog;
  BOOL ok = FALSE;
  WithDialog(dialog, [&] {
    Check(dialog, row.checked);
    dialog.m_nChoice = 55;
    ok = dialog.UpdateData(TRUE);
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(row.value, dialog.m_nChoice);
}

INSTANTIATE_TEST_SUITE_P(Checks, RadioFromControlsTest, ::testing::ValuesIn(kFromControls), RowName<FromControls>);

struct TextCase {
  const char* name;
  const char* inEdit;
  const char* member;
  int writes;  // WM_SETTEXT reaching the edit
};
void PrintTo(const TextCase& row, std::ostream* out) { *out << row.name; }

const TextCase kTexts[] = {
    {"same text: not written", "12", "12", 0},
    {"both empty: not written", "", "", 0},
    {"different text: written", "12", "345", 1},
    {"empty member: the edit emptied", "12", "", 1},
};

// To the controls the edit is written only when its text differs; from the
// controls the member takes the edit's whole text.
using TextTest = FrameworkTableTest<TextCase>;

TEST_P(TextTest, TextIsWrittenOnlyWhenItDiffers) {
  const TextCase& row = GetParam();
  TestDialog dialog;
  int writes = -1;
  CString fromControls;
  WithDialog(dialog, [&] {
    ::SetWindowTextA(dialog.Item(IDC_EDIT), row.inEdit);
    dialog.m_edit.m_nSetText = 0;
    dialog.m_strText = row.member;
    EXPECT_TRUE(dialog.UpdateData(FALSE));
    writes = dialog.m_edit.m_nSetText;
    dialog.GetDlgItem(IDC_EDIT)->GetWindowText(fromControls);
    ::SetWindowTextA(dialog.Item(IDC_EDIT), "9");
    EXPECT_TRUE(dialog.UpdateData(TRUE));
  });
  EXPECT_EQ(row.writes, writes);
  EXPECT_EQ(row.member, fromControls.str());
  EXPECT_EQ("9", dialog.m_strText.str());
}

INSTANTIATE_TEST_SUITE_P(Texts, TextTest, ::testing::ValuesIn(kTexts), RowName<TextCase>);

// The first exchange binds the control members to their controls; what they
// do then reaches the controls.
TEST_F(DataExchangeTest, TheFirstExchangeBindsTheControlMembers) {
  TestDialog dialog;
  WithDialog(dialog, [&] {
    EXPECT_EQ(dialog.Item(IDC_SLIDER), dialog.m_slider.m_hWnd);
    EXPECT_EQ(dialog.Item(IDC_COMBO), dialog.m_combo.m_hWnd);
    EXPECT_EQ(dialog.Item(IDC_EDIT), dialog.m_edit.m_hWnd);
    EXPECT_EQ(3, dialog.m_combo.GetCount());
    dialog.m_slider.SetPos(30);
    EXPECT_TRUE(dialog.UpdateData(FALSE));
    EXPECT_EQ(dialog.Item(IDC_SLIDER), dialog.m_slider.m_hWnd);
    EXPECT_EQ(30, ::SendMessageA(dialog.Item(IDC_SLIDER), TBM_GETPOS, 0, 0));
  });
  EXPECT_EQ(nullptr, dialog.m_slider.m_hWnd) << "released with the dialog's window";
}

// DDV_MaxChars limits what the user can type, in both directions of the
// exchange; text the program sets is not limited.
TEST_F(DataExchangeTest, TheLengthCheckLimitsTyping) {
  TestDialog dialog;
  HWND edit = nullptr;
  RunWithSteps([&] { return dialog.DoModal(); }, {[&] {
                                                    edit = dialog.Item(IDC_EDIT);
                                                    EXPECT_EQ(5, ::SendMessageA(edit, EM_GETLIMITTEXT, 0, 0))
                                                        << "limited by OnInitDialog's exchange";
                                                    ::SendMessageA(edit, EM_LIMITTEXT, 0, 0);
                                                    EXPECT_TRUE(dialog.UpdateData(TRUE));
                                                    winsim::user::Type(edit, "1234567");
                                                  },
                                                  [&] {
                                                    CString text;
                                                    dialog.GetDlgItem(IDC_EDIT)->GetWindowText(text);
                                                    EXPECT_EQ("12345", text.str());
                                                    ::SetWindowTextA(edit, "1234567");
                                                    dialog.GetDlgItem(IDC_EDIT)->GetWindowText(text);
                                                    EXPECT_EQ("1234567", text.str());
                                                  }});
  EXPECT_NE(nullptr, edit);
}

// A combo box exchanged as text is limited the same way: its edit field.
TEST_F(DataExchangeTest, TheLengthCheckLimitsAComboBoxToo) {
  TestDialog dialog;
  LRESULT limit = 0;
  WithDialog(dialog, [&] {
    CString text;
    CDataExchange dx(&dialog, FALSE);
    DDX_Text(&dx, IDC_COMBO, text);
    DDV_MaxChars(&dx, text, 3);
    limit = ::SendMessageA(::GetWindow(dialog.Item(IDC_COMBO), GW_CHILD), EM_GETLIMITTEXT, 0, 0);
  });
  EXPECT_EQ(3, limit);
}

struct Notification {
  const char* name;
  void (*act)(TestDialog& dialog);
  std::string handled;  // the log entry of its handler
};
void PrintTo(const Notification& row, std::ostream* out) { *out << row.name; }

const Notification kNotifications[] = {
    {"EN_CHANGE from text set into the edit", [](TestDialog& d) { ::SetWindowTextA(d.Item(IDC_EDIT), "7"); },
     "OnEditChange 7"},
    {"BN_CLICKED from the check box",
     [](TestDialog& d) {
       ::SendMessageA(d.Item(IDC_CHECK), BM_SETCHECK, BST_UNCHECKED, 0);
       ::SendMessageA(d.Item(IDC_CHECK), BM_CLICK, 0, 0);
     },
     "OnCheckClicked 1"},
    {"WM_NOTIFY from the trackbar",
     [](TestDialog& d) {
       NMCUSTOMDRAW draw{};
       draw.hdr = NMHDR{d.Item(IDC_SLIDER), IDC_SLIDER, NM_CUSTOMDRAW};
       draw.dwDrawStage = CDDS_PREPAINT;
       d.SendMessage(WM_NOTIFY, IDC_SLIDER, reinterpret_cast<LPARAM>(&draw));
     },
     "OnSliderCustomDraw 1"},
};

// While an exchange runs, in either direction, control notifications to the
// dialog reach no handler; before and after it they do, also after an
// exchange that failed its length check.
using NotificationTest = FrameworkTableTest<Notification>;

TEST_P(NotificationTest, NotificationsAreHeldBackOnlyDuringAnExchange) {
  const Notification& row = GetParam();
  TestDialog dialog;
  std::vector<std::vector<std::string>> logs;
  auto during = [&](BOOL direction, const char* text) {
    ::SetWindowTextA(dialog.Item(IDC_EDIT), text);
    dialog.m_log.clear();
    dialog.m_duringExchange = row.act;
    dialog.UpdateData(direction);
    dialog.m_duringExchange = nullptr;
    logs.push_back(dialog.m_log);
    dialog.m_log.clear();
    row.act(dialog);
    logs.push_back(dialog.m_log);
  };
  WithDialog(dialog, [&] {
    during(FALSE, "");
    during(TRUE, "");
    during(TRUE, "123456");
  });
  const std::vector<std::vector<std::string>> expected = {
      {"exchange to the controls"},   {row.handled},  // held back, then delivered
      {"exchange from the controls"}, {row.handled},  //
      {"exchange from the controls"}, {row.handled},  // the exchange failed before the act
  };
  EXPECT_EQ(expected, logs);
}

INSTANTIATE_TEST_SUITE_P(Notifications, NotificationTest, ::testing::ValuesIn(kNotifications), RowName<Notification>);

}  // namespace
