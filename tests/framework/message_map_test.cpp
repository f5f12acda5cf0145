// Message maps: every kind of entry routes its message to the handler with
// the message's parameters and result, a derived map is searched before the
// map it chains to, and what no entry handles gets the default processing.
#include <optional>
#include <string>
#include <vector>

#include "fixture.h"
#include "test_dialog.h"

namespace {

// What the handlers answer, so that a result shows which code produced it.
const LRESULT kCustomDrawResult = 0x10;  // CDRF_NOTIFYITEMDRAW
HCURSOR const kDragIcon = reinterpret_cast<HCURSOR>(static_cast<INT_PTR>(0x4D2));

// The header is filled in as a full NMCUSTOMDRAW even for rows that use another code, because the
// trackbar's handler casts the NMHDR back to that structure and reads its draw stage. The
// structure lives on this stack frame, so the message must be sent: a posted one would be handled
// after the pointer had gone stale.
LRESULT SendNotify(TestDialog& dialog, int id, UINT code) {
  NMCUSTOMDRAW draw{};
  draw.hdr = NMHDR{dialog.Item(id), static_cast<UINT_PTR>(id), code};
  // CDDS_PREPAINT is 1, which is where the 1 in the expected "OnSliderCustomDraw 1" comes from.
  draw.dwDrawStage = CDDS_PREPAINT;
  return dialog.SendMessage(WM_NOTIFY, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&draw));
}

// One row of the routing table. An empty result means that only the log is compared, so an act
// that posts a message or plays user input can return 0 without that number being checked.
struct Route {
  const char* name;
  // Runs while the dialog is shown; returns the result of a message it sent.
  std::function<LRESULT(TestDialog&)> act;
  // What reached the handlers once the queue has drained.
  std::vector<std::string> log;
  // The result, for a row whose act sends its message.
  std::optional<LRESULT> result;
};

// These two strings must stay above kRoutes: objects of one source file are initialized in the
// order of their definitions, and the rows below build their expected entries from them.
const std::string kClose = std::to_string(SC_CLOSE);
const std::string kSlider = std::to_string(IDC_SLIDER);

// The logs are compared unfiltered, so a row must also list what its act sets off indirectly: the
// arrow key on the trackbar ends with a custom draw entry after the two scroll entries.
const Route kRoutes[] = {
    {"WM_SYSCOMMAND, whose default processing sends WM_CLOSE",
     [](TestDialog& d) { return d.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 7); },
     {"OnSysCommand " + kClose + " 7", "OnClose"},
     std::nullopt},
    {"WM_PAINT", [](TestDialog& d) { return d.SendMessage(WM_PAINT); }, {"OnPaint"}, std::nullopt},
    {"WM_QUERYDRAGICON answers the handler's icon",
     [](TestDialog& d) { return d.SendMessage(WM_QUERYDRAGICON); },
     {"OnQueryDragIcon"},
     reinterpret_cast<LRESULT>(kDragIcon)},
    {"WM_CLOSE, handled instead of ending the dialog",
     [](TestDialog& d) { return d.SendMessage(WM_CLOSE); },
     {"OnClose"},
     std::nullopt},
    {"WM_HSCROLL from an arrow key on the trackbar, with the trackbar as its source",
     [](TestDialog& d) {
       // One key press makes two notifications, the line step and the end of tracking. Both carry
       // position 0, since only the thumb codes of a trackbar send a position.
       winsim::user::PressKey(d.Item(IDC_SLIDER), VK_RIGHT);
       return 0;
     },
     {"OnHScroll " + std::to_string(TB_LINEDOWN) + " 0 from " + kSlider,
      "OnHScroll " + std::to_string(TB_ENDTRACK) + " 0 from " + kSlider, "OnSliderCustomDraw 1"},
     std::nullopt},
    {"WM_POWERBROADCAST with its event, the handler's answer returned",
     [](TestDialog& d) { return d.SendMessage(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC); },
     {"OnPowerBroadcast " + std::to_string(PBT_APMRESUMEAUTOMATIC) + " 0"},
     TRUE},
    {"a message by number: wParam and lParam in, the handler's LRESULT out",
     [](TestDialog& d) { return d.SendMessage(WM_TEST_MESSAGE, 3, 4); },
     {"OnTestMessage 3 4"},
     7},
    {"a registered message, by the number it was given",
     [](TestDialog& d) { return d.SendMessage(WM_TEST_REGISTERED, 5, 6); },
     {"OnTestRegistered 5 6"},
     9},
    {"a menu command",
     [](TestDialog& d) {
       // Posted, so the command passes through the modal loop after this step has returned. A zero
       // high word in wParam and a zero lParam mark it as a menu command and not a control's
       // notification.
       d.PostMessage(WM_COMMAND, ID_TEST_FIRST, 0);
       return 0;
     },
     {"OnTestCommand"},
     std::nullopt},
    {"the item chosen in a popup menu, as a menu command",
     [](TestDialog& d) {
       CMenu menu;
       menu.LoadMenu(IDR_TEST_MENU);
       // The choice is arranged first because TrackPopupMenu does not return until the popup has
       // closed.
       winsim::user::ChooseMenuItem(ID_TEST_FIRST);
       // Without TPM_RETURNCMD the result only says whether the call succeeded, hence TRUE in the
       // row. The chosen id reaches the owner window, here the dialog, as a WM_COMMAND.
       return static_cast<LRESULT>(menu.GetSubMenu(0)->TrackPopupMenu(TPM_RIGHTBUTTON, 10, 20, &d));
     },
     {"OnTestCommand"},
     TRUE},
    {"BN_CLICKED from the check box",
     [](TestDialog& d) {
       winsim::user::Click(d.Item(IDC_CHECK));
       return 0;
     },
     {"OnCheckClicked 1"},
     std::nullopt},
    {"CBN_SELCHANGE from the combo box",
     [](TestDialog& d) {
       // Index 2 is there to pick because OnInitDialog adds three strings.
       winsim::user::PickListItem(d.Item(IDC_COMBO), 2);
       return 0;
     },
     {"OnComboSelChange 2"},
     std::nullopt},
    {"EN_CHANGE from the edit, once for each typed character",
     [](TestDialog& d) {
       winsim::user::Type(d.Item(IDC_EDIT), "42");
       return 0;
     },
     {"OnEditChange 4", "OnEditChange 42"},
     std::nullopt},
    {"WM_NOTIFY NM_CUSTOMDRAW from the trackbar, the handler's result cell returned",
     [](TestDialog& d) { return SendNotify(d, IDC_SLIDER, NM_CUSTOMDRAW); },
     {"OnSliderCustomDraw 1"},
     kCustomDrawResult},

    // Nothing in the maps: the default processing, and no handler runs.
    {"a menu command without an entry",
     [](TestDialog& d) {
       d.PostMessage(WM_COMMAND, ID_TEST_UNHANDLED, 0);
       return 0;
     },
     {},
     std::nullopt},
    {"another registered message",
     [](TestDialog& d) { return d.SendMessage(RegisterWindowMessageA("R412 framework test: another"), 5, 6); },
     {},
     0},
    {"a click on a control whose id has no entry",
     [](TestDialog& d) {
       // The only BN_CLICKED entry is for IDC_CHECK, so this click leaves the log empty.
       winsim::user::Click(d.Item(IDC_RADIO_B));
       return 0;
     },
     {},
     std::nullopt},
    {"WM_NOTIFY with a code that has no entry for the control",
     [](TestDialog& d) { return SendNotify(d, IDC_SLIDER, NM_CUSTOMDRAW - 4); },
     {},
     0},
    {"WM_NOTIFY NM_CUSTOMDRAW from a control that has no entry",
     [](TestDialog& d) { return SendNotify(d, IDC_COMBO, NM_CUSTOMDRAW); },
     {},
     0},
    {"WM_SETTEXT, stored by the default processing",
     [](TestDialog& d) {
       // The text is read back through GetWindowText, so the row's TRUE stands for the stored
       // title and not for what WM_SETTEXT itself returned.
       d.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Renamed"));
       CString text;
       d.GetWindowText(text);
       return static_cast<LRESULT>(text == "Renamed");
     },
     {},
     TRUE},
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the same namespace
// as Route.
void PrintTo(const Route& route, std::ostream* out) { *out << route.name; }

using MessageMapTest = FrameworkTest;
using RouteTest = FrameworkTableTest<Route>;

// Runs one row against a fresh dialog. The answers are set before DoModal, because the trackbar
// may already ask for its custom draw result while the dialog is being shown.
TEST_P(RouteTest, EachKindOfEntryRoutesToItsHandler) {
  const Route& route = GetParam();
  TestDialog dialog;
  dialog.m_customDrawResult = kCustomDrawResult;
  dialog.m_dragIcon = kDragIcon;
  LRESULT result = 0;
  std::vector<std::string> log;

  // The first step drops the entries made by creation, then acts. The log is copied in a second
  // step, so that posted messages have been handled by then, and before the closing dialog adds
  // its own OnDestroy.
  INT_PTR ended = RunWithSteps([&] { return dialog.DoModal(); }, {[&] {
                                                                    dialog.m_log.clear();
                                                                    result = route.act(dialog);
                                                                  },
                                                                  [&] { log = dialog.m_log; }});

  EXPECT_SEQUENCE(route.log, log);
  if (route.result) {
    EXPECT_EQ(*route.result, result);
  }
  EXPECT_EQ(-1, ended) << "winsim ended the loop once the steps were used up";
}

INSTANTIATE_TEST_SUITE_P(Entries, RouteTest, ::testing::ValuesIn(kRoutes), RowName<Route>);

// A dialog whose map overrides one of its base's entries and one of the
// framework dialog's, two levels up.
class DerivedDialog : public TestDialog {
 protected:
  // This is picked by the map and not by a virtual call. For the parameters 3 and 4 the base's
  // handler would return 3 + 4 = 7, so a result of -5 proves which one ran.
  LRESULT OnTestMessageHere(WPARAM, LPARAM) {
    Log("DerivedDialog::OnTestMessage");
    return -5;
  }
  // It does not end the dialog, so Escape leaves it open for the Enter of the second step.
  void OnCancelHere() { Log("DerivedDialog::OnCancelHere"); }
  DECLARE_MESSAGE_MAP()
};

// The second argument names the map to search next: WM_CLOSE has no entry here and is found in
// TestDialog's map, and IDOK is found further up in the framework dialog's.
BEGIN_MESSAGE_MAP(DerivedDialog, TestDialog)
ON_MESSAGE(WM_TEST_MESSAGE, &DerivedDialog::OnTestMessageHere)
ON_COMMAND(IDCANCEL, &DerivedDialog::OnCancelHere)
END_MESSAGE_MAP()

TEST_F(MessageMapTest, DerivedEntriesAreFoundBeforeTheMapsTheyChainTo) {
  DerivedDialog dialog;
  LRESULT result = 0;

  INT_PTR ended = RunWithSteps([&] { return dialog.DoModal(); },
                               {[&] {
                                  dialog.m_log.clear();
                                  result = dialog.SendMessage(WM_TEST_MESSAGE, 3, 4);
                                  dialog.SendMessage(WM_CLOSE);       // the base's entry
                                  winsim::user::PressEscape(dialog);  // the derived IDCANCEL entry
                                },
                                [&] { winsim::user::PressEnter(dialog); }},  // the framework dialog's IDOK entry
                               Ending::ByItself);

  EXPECT_EQ(IDOK, ended);
  EXPECT_EQ(-5, result);
  const std::vector<std::string> expected = {"DerivedDialog::OnTestMessage", "OnClose", "DerivedDialog::OnCancelHere",
                                             "exchange from the controls", "OnDestroy"};
  // This log is read after DoModal has returned, so unlike in the table test it includes the
  // exchange made by Enter and the OnDestroy entry.
  EXPECT_SEQUENCE(expected, WithoutPainting(dialog.m_log));
}

}  // namespace
