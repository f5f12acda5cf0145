// The platform for probes on the host: winsim, reset before every probe; the
// test's answer for a popup menu and a denied registry key are winsim's knobs.
#include "platform.h"

#include "recording_dialog.h"
#include "winsim/environment.h"
#include "winsim/user.h"

namespace platform {

void BeforeProbe() { winsim::Reset(); }
void AfterProbe() {}

void AnswerNextPopupMenu(int position, UINT command) {
  if (position < 0) {
    winsim::user::DismissMenu();
  } else {
    winsim::user::ChooseMenuItem(command);
  }
}

bool PopupMenuAnswered() { return true; }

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

void EndDialogAfter(HWND, UINT, INT_PTR) {}

}  // namespace platform
