// Registered window messages: the number a name gets is the same in every
// process of the session, and a message broadcast to the top-level windows
// reaches a hidden one, as the shell's "TaskbarCreated" must reach a program
// hidden in the tray.
#include "platform.h"
#include "probe.h"
#include "probe_window.h"

namespace {

constexpr char kShellMessage[] = "TaskbarCreated";
constexpr char kBroadcastMessage[] = "R412 probe: broadcast";

}  // namespace

// Registers the name given; the number is the exit code.
PROBE_HELPER(register) { return static_cast<int>(RegisterWindowMessageA(argument.c_str())); }

PROBE(registered, SameNumberInAnotherProcess) {
  const UINT here = RegisterWindowMessageA(kShellMessage);
  CHECK(here >= 0xC000 && here <= 0xFFFF);
  CHECK_EQ(here, RegisterWindowMessageA(kShellMessage));
  CHECK_EQ(here, RegisterWindowMessageA("taskbarcreated"));
  CHECK(RegisterWindowMessageA(kBroadcastMessage) != here);

  platform::Helper helper;
  CHECK(platform::StartHelper("register", kShellMessage, helper));
  CHECK_EQ(static_cast<int>(here), platform::FinishHelper(helper));
}

PROBE(registered, BroadcastReachesAHiddenTopLevelWindow) {
  static UINT broadcast;
  broadcast = RegisterWindowMessageA(kBroadcastMessage);
  probe::ProbeDialog hidden(probe::BuildTemplate(probe::kDialogStyle & ~WS_VISIBLE, "broadcast probe", {}));
  probe::SetDialogHandler([](HWND, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
    if (message == broadcast) probe::Record("received, wParam " + std::to_string(wParam));
    return FALSE;
  });
  // An elevated program lets the message through from a shell that is not.
  CHECK(ChangeWindowMessageFilterEx(hidden.hwnd(), broadcast, MSGFLT_ALLOW, nullptr));

  probe::StartRecording();
  CHECK(PostMessageA(HWND_BROADCAST, broadcast, 7, 0));
  CHECK(platform::WaitFor([] {
    probe::Pump();
    return !probe::Recorded().empty();
  }));
  CHECK(!IsWindowVisible(hidden.hwnd()));
  CHECK_SEQUENCE((std::vector<std::string>{"received, wParam 7"}), probe::Recorded());
}
