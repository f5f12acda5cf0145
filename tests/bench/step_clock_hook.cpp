// The benchmark's hook library: loaded into the program's process by the
// hook the driver sets on its thread (WH_GETMESSAGE), it notes when the loop
// takes a step's key down and its barrier from the queue (step_clock.h).
#include <windows.h>

#include "step_clock.h"

namespace {

bench::StepClock* Clock() {
  static bench::StepClock* clock = [] {
    HANDLE memory = OpenFileMappingA(FILE_MAP_WRITE, FALSE, bench::kStepClockMemory);
    return memory
               ? static_cast<bench::StepClock*>(MapViewOfFile(memory, FILE_MAP_WRITE, 0, 0, sizeof(bench::StepClock)))
               : nullptr;
  }();
  return clock;
}

LONG64 Now() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now.QuadPart;
}

}  // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK TimeKeySteps(int code, WPARAM wParam, LPARAM lParam) {
  const auto* msg = reinterpret_cast<const MSG*>(lParam);
  bench::StepClock* clock = code == HC_ACTION && wParam == PM_REMOVE ? Clock() : nullptr;
  if (clock && msg->message == WM_KEYDOWN && InterlockedCompareExchange(&clock->armed, 0, 1) == 1) {
    clock->keyDown = Now();
  } else if (clock && msg->message == CB_SETITEMDATA && static_cast<LONG64>(msg->lParam) == clock->marker) {
    clock->barrier = Now();
    InterlockedExchange(&clock->done, 1);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
