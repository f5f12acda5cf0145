/*
 * Plays a case step by step: RunCase performs the step's action, then compares the SDK log, the
 * observed state and the settings key with what the step expects. Expectations accumulate in Run,
 * so each step is checked against the whole log since the case began. A check adds text to the
 * step's report when it fails, and the first step with a report ends the case.
 */
#include "scenario.h"

#include "sdk_log.h"
#include "settings_report.h"
#include "side_by_side.h"
#include "unready_taskbar.h"

namespace e2e {

namespace {

// Once the log holds as many lines as expected (or the deadline has passed),
// and the program has handled all that was posted, the log is complete.
bool CheckLog(Run& run, const Step& step, std::string& report) {
  // Waiting for at least the expected number lets surplus lines end the wait too; the comparison
  // below then shows them.
  WaitUntil([&] { return ReadLog(run.log).size() >= run.expectedLog.size() || !Running(run.program); });
  if (step.action.settles) Settle(run.program);
  std::vector<std::string> actual = ReadLog(run.log);
  if (actual == run.expectedLog) return true;
  report += "  SDK log after this step:\n" + testing_support::SideBySide(run.expectedLog, actual);
  return false;
}

// First what the step brings about, watched for; then, once the program has
// handled everything, the steady claims, each looked at once.
bool CheckExpectations(Run& run, const Step& step, std::string& report) {
  bool ok = true;
  auto fail = [&](const Expect& expect, const std::string& seen) {
    report += "  expected " + expect.wanted + ", found " + seen + "\n";
    ok = false;
  };
  for (const Expect& expect : step.expect) {
    if (expect.steady) continue;
    std::string seen;
    // seen keeps the latest observation, so a failure reports the state at the deadline.
    if (!WaitUntil([&] { return (seen = expect.observe(run.program)) == expect.wanted; })) fail(expect, seen);
  }
  if (step.action.settles) Settle(run.program);
  for (const Expect& expect : step.expect) {
    if (!expect.steady) continue;
    std::string seen = expect.observe(run.program);
    if (seen != expect.wanted) fail(expect, seen);
  }
  return ok;
}

bool CheckSettings(Run& run, const Step& step, std::string& report) {
  // A step that names no settings expects those of the step before it.
  if (step.stored) run.expectedStored = step.stored;
  std::string wanted = DescribeSettings(run.expectedStored);
  std::string seen = DescribeSettingsKey();
  if (seen == wanted) return true;
  report += "  HKCU\\" + std::string(kSettingsKey) + ": expected " + wanted + ", found " + seen + "\n";
  return false;
}

}  // namespace

bool RunCase(const Options& options, const Case& c, int index, std::string& report) {
  Run run{options, options.workFolder + "\\case" + std::to_string(index) + "-sdk.log", {}, {}, c.before};
  RemoveLog(run.log);
  testing_support::RemoveSettingsKey();
  if (c.before) testing_support::WriteSettings(*c.before);

  bool ok = true;
  for (size_t i = 0; ok && i < c.steps.size(); ++i) {
    const Step& step = c.steps[i];
    std::string stepReport;
    std::string error;
    run.expectedLog.insert(run.expectedLog.end(), step.calls.begin(), step.calls.end());
    // A failed action leaves nothing meaningful to compare, so its error replaces the three
    // checks.
    if (!step.action.perform(run, error)) {
      stepReport = "  " + error + "\n";
    } else {
      // The results are not needed: all three checks run, and a failure shows as text in
      // stepReport.
      CheckLog(run, step, stepReport);
      CheckExpectations(run, step, stepReport);
      CheckSettings(run, step, stepReport);
    }
    if (!stepReport.empty()) {
      report += " step " + std::to_string(i + 1) + " (" + step.what + "):\n" + stepReport;
      ok = false;
    }
  }
  // Reached after a failed step as well, so the next case doesn't meet this one's program.
  Stop(run.program);
  StopUnreadyTaskbar();
  return ok;
}

}  // namespace e2e
