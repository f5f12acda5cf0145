// Buttons: automatic radio buttons and their group, the automatic check box,
// BM_SETCHECK, and clicks on a disabled button.
#include "probe.h"
#include "probe_window.h"

#include <commctrl.h>

namespace {

using probe::ControlItem;

constexpr DWORD kRadio = WS_VISIBLE | BS_AUTORADIOBUTTON;
constexpr int kRadioIds[] = {1000, 1001, 1008, 1009, 1020};
constexpr int kCheckBoxId = 1023;

// The program's duty group (radio buttons opened by WS_GROUP, a trackbar among
// them, closed by a static with WS_GROUP), then a radio button of the next
// group and the "PWM Enable" check box.
std::vector<WORD> ButtonDialog() {
  return probe::BuildTemplate(probe::kDialogStyle, "button probe",
                              {
                                  ControlItem{"Button", kRadio | WS_GROUP | WS_TABSTOP, 1000, "0%", 10, 10, 35, 10, 0},
                                  ControlItem{"Button", kRadio, 1001, "25%", 50, 10, 35, 10, 0},
                                  ControlItem{"Button", kRadio, 1008, "50%", 90, 10, 35, 10, 0},
                                  ControlItem{TRACKBAR_CLASSA, WS_VISIBLE | TBS_BOTH | TBS_NOTICKS | WS_TABSTOP, 1018,
                                              "", 10, 30, 180, 12, WS_EX_STATICEDGE},
                                  ControlItem{"Button", kRadio, 1009, "75%", 130, 10, 35, 10, 0},
                                  ControlItem{"Static", WS_VISIBLE | SS_CENTER | WS_BORDER | WS_GROUP, 1019, "100%", 10,
                                              50, 38, 11, WS_EX_STATICEDGE},
                                  ControlItem{"Button", kRadio, 1020, "next group", 60, 50, 60, 10, 0},
                                  ControlItem{"Button", WS_VISIBLE | BS_AUTOCHECKBOX | WS_TABSTOP, kCheckBoxId,
                                              "PWM Enable", 10, 70, 55, 10, 0},
                              });
}

std::string Checks(HWND dialog) {
  std::string marks = "checks";
  for (int id : kRadioIds) marks += " " + std::to_string(SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0));
  marks += " box " + std::to_string(SendDlgItemMessageA(dialog, kCheckBoxId, BM_GETCHECK, 0, 0));
  return marks;
}

void Check(HWND dialog, const std::vector<int>& ids) {
  for (int id : ids) SendDlgItemMessageA(dialog, id, BM_SETCHECK, BST_CHECKED, 0);
}

// A button of the group the keyboard cannot reach: hidden, or disabled.
void MakeUnusable(const probe::ProbeDialog& dialog, int id, bool hidden) {
  if (!id) return;
  if (hidden) {
    ShowWindow(dialog.Item(id), SW_HIDE);
  } else {
    EnableWindow(dialog.Item(id), FALSE);
  }
}

}  // namespace

PROBE(button, ClickOnAutoRadioClearsItsGroupFirst) {
  struct Case {
    const char* name;
    std::vector<int> checked;
    int clicked;
    std::vector<std::string> expected;
    int unusable = 0;  // a button disabled, or hidden
    bool hidden = false;
  };
  // Checks are listed in the order 1000, 1001, 1008, 1009 (the group), 1020
  // (the next group), then the check box.
  const Case kCases[] = {
      {"another button of the group", {1000}, 1008, {"BN_CLICKED 1008 [checks 0 0 1 0 0 box 0]"}},
      {"past the trackbar", {1001}, 1009, {"BN_CLICKED 1009 [checks 0 0 0 1 0 box 0]"}},
      {"back over the trackbar", {1009}, 1000, {"BN_CLICKED 1000 [checks 1 0 0 0 0 box 0]"}},
      {"the checked button again", {1000}, 1000, {"BN_CLICKED 1000 [checks 1 0 0 0 0 box 0]"}},
      {"the next group leaves this one", {1001, 1020}, 1020, {"BN_CLICKED 1020 [checks 0 1 0 0 1 box 0]"}},
      {"the group leaves the next one", {1001, 1020}, 1008, {"BN_CLICKED 1008 [checks 0 0 1 0 1 box 0]"}},
      // Disabled and hidden buttons of the group keep their check.
      {"a disabled button of the group", {1001}, 1008, {"BN_CLICKED 1008 [checks 0 1 1 0 0 box 0]"}, 1001, false},
      {"a hidden button of the group", {1001}, 1008, {"BN_CLICKED 1008 [checks 0 1 1 0 0 box 0]"}, 1001, true},
  };
  for (const Case& c : kCases) {
    probe::CaseScope scope(c.name);
    probe::ProbeDialog dialog(ButtonDialog());
    HWND hwnd = dialog.hwnd();
    Check(hwnd, c.checked);
    MakeUnusable(dialog, c.unusable, c.hidden);
    probe::StartRecording([hwnd] { return Checks(hwnd); });
    SendMessageA(dialog.Item(c.clicked), BM_CLICK, 0, 0);
    probe::Pump();
    CHECK_SEQUENCE(c.expected, probe::Recorded());
  }
}

PROBE(button, ClickOnAutoCheckBoxTogglesFirst) {
  probe::ProbeDialog dialog(ButtonDialog());
  HWND hwnd = dialog.hwnd();
  probe::StartRecording([hwnd] { return Checks(hwnd); });
  SendMessageA(dialog.Item(kCheckBoxId), BM_CLICK, 0, 0);
  SendMessageA(dialog.Item(kCheckBoxId), BM_CLICK, 0, 0);
  probe::Pump();
  CHECK_SEQUENCE((std::vector<std::string>{"BN_CLICKED 1023 [checks 0 0 0 0 0 box 1]",
                                           "BN_CLICKED 1023 [checks 0 0 0 0 0 box 0]"}),
                 probe::Recorded());
}

// BM_SETCHECK is the program's check: it tells the parent nothing. Checking an
// automatic radio button clears the rest of its group as a click does, past
// the trackbar, but not a disabled or hidden button, nor the next group: the
// button of common controls 6 (the classic one left the group alone).
PROBE(button, SetCheckNotifiesNothing) {
  struct Case {
    const char* name;
    std::vector<int> checked;
    int id;
    WPARAM state;
    const char* after;
    int unusable = 0;  // a button disabled, or hidden
    bool hidden = false;
  };
  const Case kCases[] = {
      {"a radio button clears its group", {1000}, 1001, BST_CHECKED, "checks 0 1 0 0 0 box 0"},
      {"past the trackbar", {1001}, 1009, BST_CHECKED, "checks 0 0 0 1 0 box 0"},
      {"a disabled button keeps its check", {1001}, 1008, BST_CHECKED, "checks 0 1 1 0 0 box 0", 1001, false},
      {"a hidden button keeps its check", {1001}, 1008, BST_CHECKED, "checks 0 1 1 0 0 box 0", 1001, true},
      {"the next group leaves this one", {1000}, 1020, BST_CHECKED, "checks 1 0 0 0 1 box 0"},
      {"the checked button again", {1000}, 1000, BST_CHECKED, "checks 1 0 0 0 0 box 0"},
      {"unchecking a radio button", {1000}, 1000, BST_UNCHECKED, "checks 0 0 0 0 0 box 0"},
      {"the check box", {}, kCheckBoxId, BST_CHECKED, "checks 0 0 0 0 0 box 1"},
  };
  for (const Case& c : kCases) {
    probe::CaseScope scope(c.name);
    probe::ProbeDialog dialog(ButtonDialog());
    Check(dialog.hwnd(), c.checked);
    MakeUnusable(dialog, c.unusable, c.hidden);
    probe::StartRecording();
    SendMessageA(dialog.Item(c.id), BM_SETCHECK, c.state, 0);
    probe::Pump();
    CHECK_SEQUENCE(std::vector<std::string>{}, probe::Recorded());
    CHECK_EQ(std::string(c.after), Checks(dialog.hwnd()));
  }
}

// BM_CLICK is the program's click, not the user's: a disabled button takes it.
// (A disabled radio button is left out: Wine 8 does not return from that one.)
PROBE(button, ClickMessageReachesADisabledButton) {
  probe::ProbeDialog dialog(ButtonDialog());
  HWND hwnd = dialog.hwnd();
  EnableWindow(dialog.Item(kCheckBoxId), FALSE);
  probe::StartRecording([hwnd] { return Checks(hwnd); });
  SendMessageA(dialog.Item(kCheckBoxId), BM_CLICK, 0, 0);
  probe::Pump();
  CHECK_SEQUENCE(std::vector<std::string>{"BN_CLICKED 1023 [checks 0 0 0 0 0 box 1]"}, probe::Recorded());
}
