// Real keyboard and mouse-wheel input after a hidden window was made the
// foreground window for a popup menu, as the tray does on a right-click: the
// window stays the foreground window when the menu closes, and input goes to
// the control that has the focus inside it, hidden as it is. The mouse wheel
// does not reach it. A click on a disabled control goes to the dialog.
#include "platform.h"
#include "probe.h"
#include "probe_window.h"

#include <commctrl.h>

namespace {

using probe::ControlItem;

constexpr int kEdit = 1025;
constexpr int kSlider = 1018;
constexpr int kButton = 1012;

std::vector<ControlItem> Controls() {
  return {
      ControlItem{"Edit", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, kEdit, "", 10, 10, 100, 13, 0},
      ControlItem{TRACKBAR_CLASSA, WS_VISIBLE | TBS_BOTH | TBS_NOTICKS | WS_TABSTOP, kSlider, "", 10, 30, 180, 12, 0},
  };
}

std::string KeyName(WPARAM key) {
  switch (key) {
    case VK_RIGHT: return "Right";
    case VK_ESCAPE: return "Escape";
    case VK_SHIFT: return "Shift";
    default: return std::string(1, static_cast<char>(key));
  }
}

std::string WindowName(HWND dialog, HWND hwnd) {
  if (hwnd == dialog) return "the dialog";
  return probe::ClassOf(hwnd) + " " + std::to_string(GetDlgCtrlID(hwnd));
}

std::string Describe(HWND dialog, const MSG& msg) {
  std::string to = " to " + WindowName(dialog, msg.hwnd);
  switch (msg.message) {
    case WM_KEYDOWN: return "WM_KEYDOWN " + KeyName(msg.wParam) + to;
    case WM_KEYUP: return "WM_KEYUP " + KeyName(msg.wParam) + to;
    case WM_CHAR: return "WM_CHAR " + KeyName(msg.wParam) + to;
    case WM_MOUSEWHEEL: return "WM_MOUSEWHEEL " + std::to_string(static_cast<short>(HIWORD(msg.wParam))) + to;
    case WM_LBUTTONDOWN: return "WM_LBUTTONDOWN" + to;
    case WM_LBUTTONUP: return "WM_LBUTTONUP" + to;
    default: return "message " + std::to_string(msg.message) + to;
  }
}

bool IsInput(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) || message == WM_MOUSEWHEEL || message == WM_LBUTTONDOWN ||
         message == WM_LBUTTONUP;
}

// Dispatches what is queued through IsDialogMessageA, as a dialog's loop
// does, recording each keyboard and wheel message with the window it is for.
// True once the release of `lastKey` has come.
bool PumpRecordingInput(HWND dialog, WPARAM lastKey) {
  bool last = false;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (IsInput(msg.message)) probe::Record(Describe(dialog, msg));
    if (msg.message == WM_KEYUP && msg.wParam == lastKey) last = true;
    if (!IsDialogMessageA(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  return last;
}

}  // namespace

PROBE(input, KeysAfterAPopupMenuGoToTheHiddenForegroundWindow) {
  // The user worked in the edit, then the window was hidden.
  probe::ProbeDialog dialog(probe::BuildTemplate(probe::kDialogStyle, "input probe", Controls()));
  HWND hwnd = dialog.hwnd();
  SetForegroundWindow(hwnd);
  SetFocus(dialog.Item(kEdit));
  ShowWindow(hwnd, SW_HIDE);
  probe::Pump();

  // A right-click on the tray icon: the hidden window is made the foreground
  // window, the menu opens and is closed without a choice.
  HMENU popup = CreatePopupMenu();
  AppendMenuA(popup, MF_STRING, 32778, "Duty Cycle 0%");
  SetForegroundWindow(hwnd);
  platform::AnswerNextPopupMenu(-1, 0);
  TrackPopupMenu(popup, TPM_RIGHTBUTTON, 100, 100, 0, hwnd, nullptr);
  PostMessageA(hwnd, WM_NULL, 0, 0);
  probe::Pump();
  DestroyMenu(popup);
  CHECK(platform::PopupMenuAnswered());
  CHECK(!IsWindowVisible(hwnd));
  CHECK_EQ(WindowName(hwnd, hwnd), WindowName(hwnd, GetForegroundWindow()));
  CHECK_EQ(WindowName(hwnd, dialog.Item(kEdit)), WindowName(hwnd, GetFocus()));

  probe::StartRecording();
  platform::PressKeys({VK_RIGHT, '7', VK_ESCAPE});
  CHECK(platform::WaitFor([&] { return PumpRecordingInput(hwnd, VK_ESCAPE); }));
  CHECK_SEQUENCE((std::vector<std::string>{
                     "WM_KEYDOWN Right to Edit 1025",
                     "WM_KEYUP Right to Edit 1025",
                     "WM_KEYDOWN 7 to Edit 1025",
                     "WM_CHAR 7 to Edit 1025",
                     "EN_UPDATE 1025",
                     "EN_CHANGE 1025",
                     "WM_KEYUP 7 to Edit 1025",
                     "WM_KEYDOWN Escape to Edit 1025",
                     "WM_COMMAND 2 code 0 (no control)",
                     "WM_KEYUP Escape to Edit 1025",
                 }),
                 probe::Recorded());
  CHECK_EQ(std::string("7"), probe::TextOf(dialog.Item(kEdit)));

  // The wheel goes to the window under the cursor, never to a hidden one;
  // a key after it marks the end.
  probe::StartRecording();
  platform::TurnMouseWheel(-WHEEL_DELTA);
  platform::PressKeys({VK_SHIFT});
  CHECK(platform::WaitFor([&] { return PumpRecordingInput(hwnd, VK_SHIFT); }));
  CHECK_SEQUENCE((std::vector<std::string>{
                     "WM_KEYDOWN Shift to Edit 1025",
                     "WM_KEYUP Shift to Edit 1025",
                 }),
                 probe::Recorded());
}

PROBE(input, AClickOnADisabledControlGoesToTheDialog) {
  std::vector<ControlItem> controls = {
      ControlItem{"Button", WS_VISIBLE | BS_PUSHBUTTON | WS_TABSTOP, kButton, "0%", 10, 10, 40, 14, 0},
      ControlItem{"Edit", WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, kEdit, "", 10, 40, 100, 13, 0},
  };
  probe::ProbeDialog dialog(probe::BuildTemplate(probe::kDialogStyle, "input probe", controls));
  HWND hwnd = dialog.hwnd();
  SetForegroundWindow(hwnd);
  SetFocus(dialog.Item(kEdit));
  probe::Pump();

  struct Row {
    bool enabled;
    const char* receiver;
  };
  for (Row row : {Row{true, "Button 1012"}, Row{false, "the dialog"}}) {
    EnableWindow(dialog.Item(kButton), row.enabled);
    SetFocus(dialog.Item(kEdit));
    probe::StartRecording();
    platform::ClickOver(dialog.Item(kButton));
    platform::PressKeys({VK_SHIFT});
    CHECK(platform::WaitFor([&] { return PumpRecordingInput(hwnd, VK_SHIFT); }));
    std::vector<std::string> clicks;
    for (const std::string& seen : probe::Recorded()) {
      if (seen.rfind("WM_LBUTTON", 0) == 0) clicks.push_back(seen);
    }
    CHECK_SEQUENCE((std::vector<std::string>{std::string("WM_LBUTTONDOWN to ") + row.receiver,
                                             std::string("WM_LBUTTONUP to ") + row.receiver}),
                   clicks);
  }
}
