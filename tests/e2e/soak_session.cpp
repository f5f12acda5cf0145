#include "soak.h"

#include <windows.h>

#include <cstdio>
#include <deque>
#include <map>
#include <utility>
#include <vector>

#include "process_meter.h"
#include "sdk_log.h"
#include "settings_key.h"
#include "soak_actions.h"
#include "soak_watch.h"

namespace e2e {

namespace {

// Kernel handles, commit charge and the settings key are sampled this often.
// The first sample is the baseline, once every kind of action has had its
// chance to load what it needs for good (the About box, the clipboard, the
// drag).
constexpr long kSampleEvery = 1000;
// A leak shows as growth with the number of actions; Wine itself keeps a
// few handles for a while.
constexpr long kHandleSlack = 4;
constexpr long long kCommitSlack = 1 << 20;
// Actions listed with a failure, most recent last.
constexpr size_t kRecentActions = 25;

// "exit code 0x..." of a program that has ended.
std::string ExitCode(const Program& program) {
  DWORD exitCode = 0;
  GetExitCodeProcess(program.process.hProcess, &exitCode);
  char text[32];
  std::snprintf(text, sizeof text, "exit code 0x%lx", static_cast<unsigned long>(exitCode));
  return text;
}

// What the program should have done with the action just performed: still
// running, its new SDK calls in range, the panel showing the last one, and
// hidden exactly while its icon is in the tray.
std::string Check(const Run& run, LogWatch& watch) {
  if (!Running(run.program)) return "the program ended with " + ExitCode(run.program);
  std::string problem;
  if (!watch.Update(problem)) return problem;
  if (watch.LastCall()) {
    problem = PanelDisagrees(run.program, *watch.LastCall());
    if (!problem.empty()) return problem;
  }
  return TrayDisagrees(run.program);
}

std::string Failure(const SoakOptions& options, long index, const std::string& problem,
                    const std::deque<std::string>& recent) {
  std::string text = "  action " + std::to_string(index) + " of seed " + std::to_string(options.seed) + ": " + problem +
                     "\n  the last actions:\n";
  for (const std::string& line : recent) text += "    " + line + "\n";
  text += "  to repeat: --part session --seed " + std::to_string(options.seed) + " --actions " + std::to_string(index) +
          "\n";
  return text;
}

// Whether the samples after the baseline stay within the slack of it.
std::string Growth(const std::vector<std::pair<long, ProcessUse>>& samples) {
  const ProcessUse& base = samples.front().second;
  if (base.handles < 0 || base.commit < 0) return "the program's handles or memory could not be read";
  std::string problems;
  for (const auto& [at, use] : samples) {
    if (use.handles > base.handles + kHandleSlack || use.commit > base.commit + kCommitSlack) {
      problems += "  after " + std::to_string(at) + " actions: " + Describe(use) + ", from " + Describe(base) + "\n";
    }
  }
  return problems;
}

bool StartAndWatch(Run& run, LogWatch& watch, std::string& error) {
  RemoveLog(run.log);
  watch = LogWatch(run.log);
  const bool started = Start(run.program, run.options.exe, run.log, error);
  NoteTrayChange();
  return started;
}

// A restart sends the port, frequency and duty of the last call, enabled.
std::string RestartProblem(const SoakOptions& options, const DeviceCall& last) {
  Run run{options.run, options.run.workFolder + "\\soak-restart-sdk.log", {}, {}, std::nullopt};
  LogWatch watch(run.log);
  std::string error;
  if (!StartAndWatch(run, watch, error)) return "the restart: " + error;
  std::string problem;
  WaitUntil([&] { return !watch.Update(problem) || watch.LastCall(); });
  const std::optional<DeviceCall> first = watch.LastCall();
  if (!problem.empty()) {
    error = "the restart: " + problem;
  } else if (!first) {
    error = "the restart sent nothing";
  } else if (first->port != last.port || first->enable != 1 || first->freq != last.freq || first->duty != last.duty) {
    error = "the restart sent " + Describe(*first) + " after the last call " + Describe(last);
  } else if (!EndByEscape(run, error)) {
    error = "the restart: " + error;
  }
  Stop(run.program);
  return error;
}

}  // namespace

bool SoakSession(const SoakOptions& options, std::string& report) {
  Run run{options.run, options.run.workFolder + "\\soak-sdk.log", {}, {}, std::nullopt};
  testing_support::RemoveSettingsKey();
  LogWatch watch(run.log);
  std::string error;
  if (!StartAndWatch(run, watch, error)) {
    report = "  start: " + error + "\n";
    return false;
  }

  Random random(options.seed);
  std::deque<std::string> recent;
  std::map<std::string, long> kinds;
  std::vector<std::pair<long, ProcessUse>> samples;
  const DWORD began = GetTickCount();
  for (long i = 1; i <= options.actions; ++i) {
    const Where before = Locate(run.program);
    std::string kind;
    Drawn drawn = DrawAction(run.program, random, kind);
    ++kinds[kind];
    recent.push_back(std::to_string(i) + ": " + drawn.what);
    if (recent.size() > kRecentActions) recent.pop_front();

    std::string problem;
    if (drawn.action.perform(run, problem)) {
      if (drawn.action.settles) Settle(run.program);
      problem = Check(run, watch);
      if ((before == Where::Hidden) != (Locate(run.program) == Where::Hidden)) NoteTrayChange();
    }
    if (!problem.empty()) {
      report = Failure(options, i, problem, recent);
      Stop(run.program);
      return false;
    }
    if (i % kSampleEvery == 0 || i == options.actions) {
      if (const std::string stored = StoredSettingsProblem(); !stored.empty()) {
        report = Failure(options, i, "the settings key: " + stored, recent);
        Stop(run.program);
        return false;
      }
      samples.emplace_back(i, MeasureProcess(run.program.process.hProcess, run.program.process.dwProcessId));
      std::printf("  %ld actions, %ld calls, %s (%.0f s)\n", i, watch.Calls(), Describe(samples.back().second).c_str(),
                  (GetTickCount() - began) / 1000.0);
      std::fflush(stdout);
    }
  }

  std::string kindsText;
  for (const auto& [kind, count] : kinds)
    kindsText += (kindsText.empty() ? "" : ", ") + kind + " " + std::to_string(count);
  std::printf("  actions by kind: %s\n", kindsText.c_str());
  std::printf("  runs of real keys lost on the way: %ld\n", LostKeyRuns());

  bool ok = true;
  auto fail = [&](const std::string& text) {
    report += "  " + text + "\n";
    ok = false;
  };
  if (samples.size() < 2) {
    std::printf("  too few actions to tell whether handles or memory grow\n");
  } else if (const std::string growth = Growth(samples); !growth.empty()) {
    fail("the program's handles or commit charge grew:\n" + growth);
  }
  if (!EndByEscape(run, error)) fail("the end: " + error);
  std::string problem;
  if (!watch.Update(problem)) fail(problem);
  Stop(run.program);
  const std::string stored = StoredSettingsProblem();
  if (!stored.empty()) fail("the settings key: " + stored);
  if (!watch.LastCall()) {
    fail("the session made no call");
  } else if (ok) {
    const std::string restart = RestartProblem(options, *watch.LastCall());
    if (!restart.empty()) fail(restart);
  }
  return ok;
}

bool EndByEscape(Run& run, std::string& error) {
  // Just started, the program has yet to handle its own move into the tray.
  Settle(run.program);
  const Where where = Locate(run.program);
  if (where == Where::About &&
      (!AboutOk().perform(run, error) || !WaitUntil([&] { return Locate(run.program) != Where::About; }))) {
    if (error.empty()) error = "the About box stayed";
    return false;
  }
  if (where == Where::Hidden && !TrayDoubleClick().perform(run, error)) return false;
  if (!WaitUntil([&] { return !Running(run.program) || IsWindowVisible(run.program.panel); })) {
    error = "the panel did not show";
    return false;
  }
  if (!PanelKey(VK_ESCAPE).perform(run, error)) return false;
  if (WaitForSingleObject(run.program.process.hProcess, kDeadlineMs) != WAIT_OBJECT_0) {
    error = "the program did not end on Escape";
    return false;
  }
  DWORD exitCode = 0;
  GetExitCodeProcess(run.program.process.hProcess, &exitCode);
  if (exitCode == 0) return true;
  error = "the program ended with " + ExitCode(run.program);
  return false;
}

}  // namespace e2e
