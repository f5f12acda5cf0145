// What the benchmark's driver and its hook library (step_clock_hook.cpp)
// share to time a key step inside the program's own thread: from the moment
// its loop takes the key down from the queue to the moment it takes the
// driver's barrier, posted behind the key's release. The driver's own waits
// (and how soon a loaded machine wakes it) stay out of the figure.
#pragma once

#include <windows.h>

namespace bench {

constexpr char kStepClockMemory[] = "Local\\R412 bench: step clock";
constexpr char kStepClockProcedure[] = "TimeKeySteps";
constexpr char kStepClockLibrary[] = "r412_bench_hook.dll";

struct StepClock {
  LONG armed;      // set by the driver before a step, cleared by the hook at the key down
  LONG64 keyDown;  // QueryPerformanceCounter when the key down was taken
  LONG64 barrier;  // and when the barrier was
  LONG64 marker;   // the barrier's item data (CB_SETITEMDATA)
  LONG done;       // the hook has taken the barrier
};

}  // namespace bench
