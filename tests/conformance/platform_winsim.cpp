// The platform for probes on the host: winsim, reset before every probe; the
// test's answer for a popup menu, a denied registry key, real input and other
// processes are winsim's knobs.
#include "platform.h"

#include "probe.h"
#include "recording_dialog.h"
#include "winsim/environment.h"
#include "winsim/tasks.h"
#include "winsim/threads.h"
#include "winsim/user.h"

namespace platform {

void BeforeProbe() { winsim::Reset(); }
void AfterProbe() {}

namespace {
bool menuReady = true;
}

// winsim's menu waits once, before the answer: `when` must hold then.
void AnswerNextPopupMenu(int position, UINT command, std::function<bool()> when) {
  menuReady = true;
  if (when) {
    winsim::user::LookAtNextPopupMenu([when](HMENU) {
      if (!when()) menuReady = false;
    });
  }
  if (position < 0) {
    winsim::user::DismissMenu();
  } else {
    winsim::user::ChooseMenuItem(command);
  }
}

bool PopupMenuAnswered() { return menuReady; }

bool LookAtSystemMenu(HWND window, const std::function<void(HMENU menu)>& look) {
  bool looked = false;
  winsim::user::LookAtNextPopupMenu([&](HMENU menu) {
    look(menu);
    looked = true;
    winsim::user::DismissMenu();
  });
  winsim::user::OpenSystemMenu(window);
  testing_support::Pump();
  return looked;
}

bool SetClipboardText(const char* text) {
  winsim::SetClipboardText(text);
  return true;
}

bool DenyRegistryWrites(const char* subKey) {
  winsim::DenyRegistryWrite(subKey);
  return true;
}

void LookAtNextMessageBox(const char*, const std::function<void()>& look) { winsim::user::LookAtNextMessageBox(look); }

void EndDialogAfter(HWND, UINT, INT_PTR) {}

void PressKeys(const std::vector<UINT>& virtualKeys) { winsim::user::PressKeys(virtualKeys); }
void TurnMouseWheel(int delta) { winsim::user::TurnMouseWheel(delta); }
void ClickOver(HWND window) { winsim::user::Click(window); }

// The helper runs as a process of its own, on a thread of its own, until it
// waits for something; a window it leaves behind when it ends lives on in the
// simulated desktop until it is closed.
bool StartHelper(const char* role, const std::string& argument, Helper& helper) {
  probe::HelperFunction function = probe::FindHelper(role);
  if (!function) return false;
  helper = Helper{};
  helper.processId = winsim::NewProcess();
  helper.process =
      winsim::StartProcess(helper.processId, [function, argument] { return static_cast<DWORD>(function(argument)); });
  winsim::LetOthersRun();
  return true;
}

// Handles what was posted meanwhile (a WM_CLOSE for the helper's window),
// and waits for the helper's end.
int FinishHelper(Helper& helper) {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  if (!helper.process) return helper.exitCode;
  WaitForSingleObject(helper.process, INFINITE);
  DWORD code = 0;
  GetExitCodeThread(helper.process, &code);
  CloseHandle(helper.process);
  helper.process = nullptr;
  helper.exitCode = static_cast<int>(code);
  return helper.exitCode;
}

void HoldThread(DWORD) { winsim::StopAnswering(GetCurrentProcessId()); }

void RunHelperLoop(HWND) {}

bool SetShellReady(bool ready) {
  winsim::SetShellReady(ready);
  return true;
}

void RunElevated() { winsim::SetElevated(GetCurrentProcessId(), true); }

bool StartTaskService() {
  winsim::tasks::SetServiceRunning(true);
  return true;
}

int IconSide(HICON icon) { return winsim::IconSize(icon).cx; }

bool ChangeDisplayDpi(int) {
  winsim::user::SystemSettingChanges();
  return true;
}

bool UnderWine() { return false; }

void LetTimePass(UINT milliseconds) { winsim::PassTime(milliseconds); }

// The condition is looked at again each time the other threads have run
// until they wait.
bool WaitFor(const std::function<bool()>& condition) {
  for (;;) {
    if (condition()) return true;
    if (!winsim::LetOthersRun()) return condition();
  }
}

}  // namespace platform
