// The benchmark's driver (scripts/bench): times the program's start-up and
// the arrow-key steps of its slider, beside a bare Win32 program that makes
// the same device calls and saves, and beside another build of the program
// when one is named. In every round the programs start one after the other,
// then take turns key by key, so that a machine whose load changes moves them
// alike; each figure is the median of the rounds' medians, each ratio the
// median of the rounds' ratios.
//
//   r412_bench --program EXE --bare EXE --work DIR [--vs EXE] [--keys N] [--rounds N]
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <resource.h>

#include "program.h"
#include "settings_key.h"
#include "step_clock.h"

namespace {

struct Contender {
  std::string name;
  std::string exe;
  std::vector<double> startMs;  // one a run
  std::vector<double> keyMs;    // a run's quick step (its tenth percentile)
  std::vector<double> peakMb;   // peak working set, one a run
  // The bare program's figures of the same runs.
  std::vector<double> bareStartMs;
  std::vector<double> bareKeyMs;
};

struct Options {
  std::vector<Contender> contenders;  // the program, the other build, the bare program (last)
  std::string work;
  int keys = 100;
  int rounds = 5;
};

double Now() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1000.0 / frequency;
}

// The value a tenth of the values lie below: on a busy machine, a step that
// no other process interrupted.
double Quick(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 10];
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

LPARAM NextMarker() {
  static LPARAM marker = 0x6E00;
  return ++marker;
}

// Posted messages are handled in order: once the list's first entry holds
// the item data a posted CB_SETITEMDATA carries, everything posted before it
// has been handled. Neither program reads item data.
bool AwaitBarrier(HWND list, LPARAM expected) {
  for (const double deadline = Now() + e2e::kDeadlineMs;;) {
    DWORD_PTR data = 0;
    if (!SendMessageTimeoutA(list, CB_GETITEMDATA, 0, 0, SMTO_NORMAL, e2e::kDeadlineMs, &data)) return false;
    if (static_cast<LPARAM>(data) == expected) return true;
    if (Now() > deadline) return false;
    // A poll is a message the program answers: few of them, not a spin.
    Sleep(1);
  }
}

bool PostBarrier(HWND list, LPARAM marker) { return PostMessageA(list, CB_SETITEMDATA, 0, marker) != FALSE; }

bool Barrier(HWND list) {
  const LPARAM marker = NextMarker();
  return PostBarrier(list, marker) && AwaitBarrier(list, marker);
}

// The step clock the hook library keeps inside each program's thread.
struct Hook {
  bench::StepClock* clock = nullptr;
  HMODULE library = nullptr;
  HOOKPROC procedure = nullptr;
  double ticksPerMs = 0;
};
Hook hook;

bool PrepareHook() {
  HANDLE memory = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(bench::StepClock),
                                     bench::kStepClockMemory);
  hook.clock =
      memory ? static_cast<bench::StepClock*>(MapViewOfFile(memory, FILE_MAP_WRITE, 0, 0, sizeof(bench::StepClock)))
             : nullptr;
  hook.library = LoadLibraryA(bench::kStepClockLibrary);
  hook.procedure = hook.library ? reinterpret_cast<HOOKPROC>(
                                      reinterpret_cast<void*>(GetProcAddress(hook.library, bench::kStepClockProcedure)))
                                : nullptr;
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  hook.ticksPerMs = static_cast<double>(frequency.QuadPart) / 1000.0;
  return hook.clock && hook.procedure;
}

// Steps of 20 keys to the right, then 20 to the left, and so on: from 50 %
// to 70 % and back.
UINT KeyOf(int step) { return (step / 20) % 2 ? VK_LEFT : VK_RIGHT; }

bool Fail(const std::string& what) {
  std::printf("FAIL: %s\n", what.c_str());
  std::fflush(stdout);
  return false;
}

// A program of the round, started and shown.
struct Running {
  Contender* contender;
  size_t slot;  // its place in the round, which names its SDK log
  e2e::Program program;
  HWND slider = nullptr;
  HWND list = nullptr;
  std::vector<double> steps;
  HHOOK hook = nullptr;
};

// Starts the program (timed), shows its panel (out of the tray, where it
// went) and moves the slider a few steps away and back.
bool StartAndShow(const Options& options, Running& run) {
  Contender& contender = *run.contender;
  std::string error;
  const std::string log = options.work + "\\sdk-" + std::to_string(run.slot) + ".log";
  DeleteFileA(log.c_str());
  const double start = Now();
  if (!e2e::Start(run.program, contender.exe, log, error)) return Fail(contender.name + ": " + error);
  contender.startMs.push_back(Now() - start);
  run.hook = SetWindowsHookExA(WH_GETMESSAGE, hook.procedure, hook.library, run.program.process.dwThreadId);
  if (!run.hook) return Fail(contender.name + ": cannot hook its thread");
  run.slider = GetDlgItem(run.program.panel, IDC_DUTY_SLIDER);
  run.list = GetDlgItem(run.program.panel, IDC_PORT_LIST);
  bool ok = run.slider && run.list && Barrier(run.list);
  if (ok && !IsWindowVisible(run.program.panel)) {
    PostMessageA(run.program.panel, e2e::kTrayNotify, e2e::kTrayIconId, WM_LBUTTONDBLCLK);
    ok = e2e::WaitUntil([&] { return IsWindowVisible(run.program.panel) != FALSE; }) && Barrier(run.list);
  }
  // Side by side, neither covering the other: both paint every step.
  SetWindowPos(run.program.panel, nullptr, 20 + 620 * static_cast<int>(run.slot), 100, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ok = ok && Barrier(run.list);
  for (UINT key : {VK_RIGHT, VK_RIGHT, VK_RIGHT, VK_LEFT, VK_LEFT, VK_LEFT}) {
    if (!ok) break;
    e2e::PostKeyDown(run.slider, key);
    e2e::PostKeyUp(run.slider, key);
    ok = Barrier(run.list);
  }
  if (!ok) return Fail(contender.name + ": the panel did not come up with its slider");
  return true;
}

// One arrow-key step: pressed, released, and handled, timed inside the
// program's thread from taking the key down to taking the barrier behind the
// release.
bool Step(Running& run, int step) {
  const LPARAM marker = NextMarker();
  hook.clock->marker = marker;
  InterlockedExchange(&hook.clock->done, 0);
  InterlockedExchange(&hook.clock->armed, 1);
  // The three messages wait in the queue together: the program's thread is
  // held while they are posted, so that the time is that of handling them,
  // not of the posting or of waking a thread on a busy machine.
  HANDLE thread = run.program.process.hThread;
  bool held = SuspendThread(thread) != static_cast<DWORD>(-1);
  e2e::PostKeyDown(run.slider, KeyOf(step));
  e2e::PostKeyUp(run.slider, KeyOf(step));
  bool posted = PostBarrier(run.list, marker);
  if (held) ResumeThread(thread);
  if (!held) return Fail(run.contender->name + ": cannot hold its thread");
  if (!posted || !AwaitBarrier(run.list, marker) || hook.clock->done != 1 || hook.clock->armed != 0) {
    return Fail(run.contender->name + ": a key step was not handled, or not seen by the hook, in time");
  }
  run.steps.push_back(static_cast<double>(hook.clock->barrier - hook.clock->keyDown) / hook.ticksPerMs);
  return true;
}

bool End(Running& run) {
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  if (GetProcessMemoryInfo(run.program.process.hProcess, &memory, sizeof memory)) {
    run.contender->peakMb.push_back(static_cast<double>(memory.PeakWorkingSetSize) / (1024.0 * 1024.0));
  }
  UnhookWindowsHookEx(run.hook);
  e2e::PostKeyDown(run.program.panel, VK_ESCAPE);
  bool ended = WaitForSingleObject(run.program.process.hProcess, e2e::kDeadlineMs) == WAIT_OBJECT_0;
  e2e::Stop(run.program);
  if (!ended) return Fail(run.contender->name + ": Escape did not end it");
  run.contender->keyMs.push_back(Quick(run.steps));
  return true;
}

// A run: the program and the bare program started one after the other, then
// their slider steps in turn, key by key, then their ends. (Two builds of the
// program cannot run side by side: a second copy hands over to the first.)
bool RunBeside(const Options& options, Contender& contender, Contender& bare, bool bareFirst) {
  // Every start finds the same stored setting, the first start's.
  if (!testing_support::WriteSettings(kDefaultSettings)) return Fail("cannot write the settings key");
  std::vector<Running> runs;
  runs.push_back(Running{&contender, 0, {}, nullptr, nullptr, {}, nullptr});
  runs.push_back(Running{&bare, 1, {}, nullptr, nullptr, {}, nullptr});
  if (bareFirst) std::swap(runs[0], runs[1]);
  bool ok = true;
  for (Running& run : runs) ok = ok && StartAndShow(options, run);
  for (int step = 0; step < options.keys && ok; ++step) {
    for (size_t i = 0; i < runs.size() && ok; ++i) ok = Step(runs[(i + step) % runs.size()], step);
  }
  for (Running& run : runs) {
    if (ok) {
      ok = End(run);
    } else {
      if (run.hook) UnhookWindowsHookEx(run.hook);
      e2e::Stop(run.program);
    }
  }
  if (ok) {
    contender.bareStartMs.push_back(bare.startMs.back());
    contender.bareKeyMs.push_back(bare.keyMs.back());
    std::printf("  %-24s start-up %6.0f ms, per key %6.2f ms; beside it the bare program %6.0f ms, %6.2f ms\n",
                contender.name.c_str(), contender.startMs.back(), contender.keyMs.back(), bare.startMs.back(),
                bare.keyMs.back());
  }
  return ok;
}

std::string Absolute(const std::string& path) {
  char full[MAX_PATH] = "";
  return GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr) ? full : path;
}

bool ReadOptions(int argc, char** argv, Options& options) {
  std::string program, vs, bare;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string name = argv[i];
    std::string value = argv[i + 1];
    if (name == "--program") {
      program = Absolute(value);
    } else if (name == "--vs") {
      vs = Absolute(value);
    } else if (name == "--bare") {
      bare = Absolute(value);
    } else if (name == "--work") {
      options.work = Absolute(value);
    } else if (name == "--keys") {
      options.keys = std::atoi(value.c_str());
    } else if (name == "--rounds") {
      options.rounds = std::atoi(value.c_str());
    } else {
      return false;
    }
  }
  if (program.empty() || bare.empty() || options.work.empty() || options.keys < 1 || options.rounds < 1) return false;
  auto add = [&](const char* name, const std::string& exe) {
    Contender contender;
    contender.name = name;
    contender.exe = exe;
    options.contenders.push_back(contender);
  };
  add("this build", program);
  if (!vs.empty()) add("the other build (--vs)", vs);
  add("bare Win32", bare);
  return true;
}

// The median of the rounds' ratios a / b.
double RatioOf(const std::vector<double>& a, const std::vector<double>& b) {
  std::vector<double> ratios;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) ratios.push_back(a[i] / b[i]);
  return Median(ratios);
}

void Report(const Options& options) {
  std::printf(
      "\n%d rounds; in a round each build of the program runs beside the bare program: both started, "
      "their panels shown side by side, then %d arrow-key steps of each one's slider, key by key in turn, "
      "then Escape.\n",
      options.rounds, options.keys);
  std::printf(
      "Per key: a key step timed inside the program's thread, from taking the key down from its queue "
      "to taking a barrier posted behind the key's release (the thread held while the three are "
      "posted); a run's figure is its tenth-percentile step, one no other process interrupted, and the "
      "table gives the median of the runs. Start-up: from the launch to the message loop. A ratio to "
      "the bare program is the median of the runs' ratios to the bare program beside it.\n\n");
  std::printf("%-24s %9s %9s %9s %10s %9s\n", "", "start-up", "per key", "key/bare", "start/bare", "peak WS");
  for (size_t i = 0; i < options.contenders.size(); ++i) {
    const Contender& c = options.contenders[i];
    const bool isBare = i + 1 == options.contenders.size();
    std::printf("%-24s %6.0f ms %6.2f ms %9.2f %10.2f %6.1f MB\n", c.name.c_str(), Median(c.startMs), Median(c.keyMs),
                isBare ? 1.0 : RatioOf(c.keyMs, c.bareKeyMs), isBare ? 1.0 : RatioOf(c.startMs, c.bareStartMs),
                Median(c.peakMb));
  }
  if (options.contenders.size() == 3) {
    // Each build's ratio to the bare program beside it, round by round.
    const Contender& mine = options.contenders[0];
    const Contender& other = options.contenders[1];
    std::vector<double> keys, starts;
    for (size_t r = 0; r < mine.keyMs.size() && r < other.keyMs.size(); ++r) {
      keys.push_back((mine.keyMs[r] / mine.bareKeyMs[r]) / (other.keyMs[r] / other.bareKeyMs[r]));
      starts.push_back((mine.startMs[r] / mine.bareStartMs[r]) / (other.startMs[r] / other.bareStartMs[r]));
    }
    std::printf(
        "\nthis build / the other build, each against the bare program beside it: per key %.2f, "
        "start-up %.2f\n",
        Median(keys), Median(starts));
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ReadOptions(argc, argv, options)) {
    std::printf("usage: r412_bench --program EXE --bare EXE --work DIR [--vs EXE] [--keys N] [--rounds N]\n");
    return 2;
  }
  CreateDirectoryA(options.work.c_str(), nullptr);
  if (!PrepareHook()) return Fail(std::string("cannot load ") + bench::kStepClockLibrary) ? 0 : 1;
  if (!e2e::WaitForNotificationArea()) return Fail("the notification area takes no icon") ? 0 : 1;
  Contender& bare = options.contenders.back();
  for (int round = 0; round < options.rounds; ++round) {
    std::vector<Contender*> order;
    for (size_t i = 0; i + 1 < options.contenders.size(); ++i) order.push_back(&options.contenders[i]);
    if (round % 2) std::reverse(order.begin(), order.end());
    for (Contender* contender : order) {
      if (!RunBeside(options, *contender, bare, round % 2 != 0)) return 1;
    }
    std::printf("round %d of %d done\n", round + 1, options.rounds);
    std::fflush(stdout);
  }
  Report(options);
  return 0;
}
