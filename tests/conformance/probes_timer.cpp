// Window timers, which the tray dialog retries its icon with: WM_TIMER comes
// only when nothing else is queued, periods that went by unseen give one
// message, and KillTimer stops it.
#include "platform.h"
#include "probe.h"
#include "probe_window.h"

namespace {

constexpr UINT_PTR kTimer = 7;
constexpr UINT kElapse = 100;
constexpr UINT kPosted = WM_APP + 5;

// What the thread's queue holds for `window` now, as lines, taken from it.
std::vector<std::string> TakeQueued(HWND window) {
  std::vector<std::string> lines;
  MSG msg;
  while (PeekMessageA(&msg, window, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_TIMER) lines.push_back("WM_TIMER " + std::to_string(msg.wParam));
    if (msg.message == kPosted) lines.push_back("posted");
  }
  return lines;
}

}  // namespace

PROBE(timer, TimerComesAfterWhatIsQueuedAndOncePerWait) {
  probe::ProbeDialog window(probe::BuildTemplate(probe::kDialogStyle & ~WS_VISIBLE, "timer probe", {}));
  probe::Pump();
  CHECK_EQ(kTimer, SetTimer(window.hwnd(), kTimer, kElapse, nullptr));

  // Three periods go by while something else is posted.
  PostMessageA(window.hwnd(), kPosted, 0, 0);
  platform::LetTimePass(3 * kElapse + kElapse / 2);
  CHECK_SEQUENCE((std::vector<std::string>{"posted", "WM_TIMER 7"}), TakeQueued(window.hwnd()));

  // And again, once the next period is over.
  platform::LetTimePass(kElapse + kElapse / 2);
  CHECK_SEQUENCE((std::vector<std::string>{"WM_TIMER 7"}), TakeQueued(window.hwnd()));

  CHECK(KillTimer(window.hwnd(), kTimer));
  platform::LetTimePass(2 * kElapse);
  CHECK_SEQUENCE(std::vector<std::string>{}, TakeQueued(window.hwnd()));
  CHECK(!KillTimer(window.hwnd(), kTimer));
}

PROBE(timer, SettingATimerAgainStartsItAfresh) {
  probe::ProbeDialog window(probe::BuildTemplate(probe::kDialogStyle & ~WS_VISIBLE, "timer probe", {}));
  probe::Pump();
  CHECK_EQ(kTimer, SetTimer(window.hwnd(), kTimer, 10 * kElapse, nullptr));
  platform::LetTimePass(6 * kElapse);
  // The same id again replaces the timer: its period starts now.
  CHECK_EQ(kTimer, SetTimer(window.hwnd(), kTimer, 10 * kElapse, nullptr));
  platform::LetTimePass(6 * kElapse);
  CHECK_SEQUENCE(std::vector<std::string>{}, TakeQueued(window.hwnd()));
  platform::LetTimePass(6 * kElapse);
  CHECK_SEQUENCE((std::vector<std::string>{"WM_TIMER 7"}), TakeQueued(window.hwnd()));
  CHECK(KillTimer(window.hwnd(), kTimer));
}

PROBE(timer, TimerGoesWithItsWindow) {
  HWND hwnd = nullptr;
  {
    probe::ProbeDialog window(probe::BuildTemplate(probe::kDialogStyle & ~WS_VISIBLE, "timer probe", {}));
    hwnd = window.hwnd();
    CHECK_EQ(kTimer, SetTimer(hwnd, kTimer, kElapse, nullptr));
  }
  platform::LetTimePass(2 * kElapse);
  MSG msg;
  CHECK(!PeekMessageA(&msg, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
  CHECK(!KillTimer(hwnd, kTimer));
}

// The clock a program measures a wait with moves on as time passes.
PROBE(timer, TickCountMovesOnAsTimePasses) {
  const DWORD start = GetTickCount();
  platform::LetTimePass(10 * kElapse);
  const DWORD passed = GetTickCount() - start;
  // The tick count moves in steps of up to a sixtieth of a second.
  CHECK(passed >= 10 * kElapse - 20);
  CHECK(passed < 100 * kElapse);
}
