/*
 * Starts the program again and again, shows it from the tray, ends it with Escape and judges each
 * run by its icon, its exit and the last call in its log. StartOnce carries one flag through its
 * steps, so the first failure keeps its message and the later checks are skipped. SoakStarts goes
 * on after a failed start and gathers the errors in the report.
 */
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "sdk_log.h"
#include "settings_key.h"
#include "soak.h"
#include "soak_actions.h"
#include "soak_watch.h"

namespace e2e {

namespace {

// What every start sends: the first writes the defaults, and nothing
// changes them.
const DeviceCall kDefaults{*promises::PortOfEntry(promises::kDefaultPortEntry), 1, promises::kDefaultFreq,
                           promises::kDefaultDuty};

// One start as a user makes it: the program comes up in the tray, a
// double-click shows it, Escape ends it.
bool StartOnce(const SoakOptions& options, std::string& error) {
  Run run{options.run, options.run.workFolder + "\\soak-starts-sdk.log", {}, {}, std::nullopt};
  // Otherwise calls logged by the previous start could pass for this one's.
  RemoveLog(run.log);
  LogWatch watch(run.log);
  bool ok = Start(run.program, run.options.exe, run.log, error);
  if (ok && !WaitUntil([&] { return !Running(run.program) || Locate(run.program) == Where::Hidden; })) {
    error = "the panel did not go to the tray";
    ok = false;
  }
  if (ok) {
    error = TrayDisagrees(run.program);
    ok = error.empty() && EndByEscape(run, error);
  }
  // Read after the program has ended, when its log is complete.
  if (ok && !watch.Update(error)) ok = false;
  if (ok && (!watch.LastCall() || *watch.LastCall() != kDefaults)) {
    error = "the start did not send the defaults it stored (" +
            (watch.LastCall() ? Describe(*watch.LastCall()) : std::string("no call")) + ")";
    ok = false;
  }
  // Reached on every path, a failed start included.
  Stop(run.program);
  return ok;
}

}  // namespace

bool SoakStarts(const SoakOptions& options, std::string& report) {
  testing_support::RemoveSettingsKey();
  std::vector<DWORD> times;
  int failed = 0;
  for (int i = 1; i <= options.starts; ++i) {
    const DWORD began = GetTickCount();
    std::string error;
    if (StartOnce(options, error)) {
      times.push_back(GetTickCount() - began);
    } else {
      report += "  start " + std::to_string(i) + ": " + error + "\n";
      ++failed;
    }
    if (i % 50 == 0) {
      std::printf("  %d starts, %d failed\n", i, failed);
      std::fflush(stdout);
    }
  }
  if (!times.empty()) {
    std::sort(times.begin(), times.end());
    // The middle is the upper one for an even count: of four times, the third.
    std::printf("  start to end: %.2f s at least, %.2f s in the middle, %.2f s at most\n", times.front() / 1000.0,
                times[times.size() / 2] / 1000.0, times.back() / 1000.0);
  }
  return failed == 0;
}

}  // namespace e2e
