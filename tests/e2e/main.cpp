// Drives the real R412_PWM_Utility.exe as its user and the shell would, and
// checks the stand-in SDK's log and the settings key after every step.
//
//   r412_e2e --program <exe> --pwmctl <exe> --work <folder> [--group <name>]...
//   r412_e2e --program <exe> --work <folder> --screenshots <folder>
//
// Paths are Windows paths (under Wine, Z: is the Unix root). The program's
// settings key in HKEY_CURRENT_USER is reset before every case.
#include <windows.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cases.h"

namespace {

struct Arguments {
  e2e::Options options;
  std::vector<std::string> groups;
  bool valid = true;
};

Arguments Parse(int argc, char** argv) {
  Arguments arguments;
  for (int i = 1; i < argc; ++i) {
    std::string name = argv[i];
    if (i + 1 >= argc) {
      arguments.valid = false;
      break;
    }
    std::string value = argv[++i];
    if (name == "--program") {
      arguments.options.exe = value;
    } else if (name == "--pwmctl") {
      arguments.options.pwmctl = value;
    } else if (name == "--work") {
      arguments.options.workFolder = value;
    } else if (name == "--group") {
      arguments.groups.push_back(value);
    } else if (name == "--screenshots") {
      arguments.options.screenshotFolder = value;
    } else {
      arguments.valid = false;
    }
  }
  if (arguments.options.exe.empty() || arguments.options.workFolder.empty()) arguments.valid = false;
  return arguments;
}

bool Wanted(const Arguments& arguments, const e2e::Case& c) {
  if (arguments.groups.empty()) return true;
  for (const std::string& group : arguments.groups) {
    if (group == c.group) return true;
  }
  return false;
}

// The build runs each group of R412_E2E_GROUPS as a test of its own: a group
// missing there would never run, one listed without cases would fail.
std::string GroupsDisagreement(const std::vector<e2e::Case>& cases) {
  std::set<std::string> listed;
  std::istringstream words(R412_E2E_GROUPS);
  for (std::string group; words >> group;) listed.insert(group);
  std::set<std::string> found;
  for (const e2e::Case& c : cases) found.insert(c.group);
  std::string text;
  for (const std::string& group : found) {
    if (!listed.count(group)) text += " " + group + " (not in the build's list)";
  }
  for (const std::string& group : listed) {
    if (!found.count(group)) text += " " + group + " (no cases)";
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments arguments = Parse(argc, argv);
  if (!arguments.valid) {
    std::fprintf(stderr,
                 "usage: r412_e2e --program <exe> [--pwmctl <exe>] --work <folder> [--group <name>]... "
                 "[--screenshots <folder>]\n");
    return 2;
  }
  CreateDirectoryA(arguments.options.workFolder.c_str(), nullptr);

  std::vector<e2e::Case> all = e2e::AllCases(arguments.options);
  const std::string disagreement = GroupsDisagreement(all);
  if (!disagreement.empty()) {
    std::printf("the case groups differ from the build's list (R412_E2E_GROUPS):%s\n", disagreement.c_str());
    return 2;
  }

  std::vector<e2e::Case> cases;
  if (!arguments.options.screenshotFolder.empty()) {
    cases.push_back(e2e::ScreenshotWalk());
  } else {
    for (e2e::Case& c : all) {
      if (Wanted(arguments, c)) cases.push_back(std::move(c));
    }
  }

  if (!e2e::WaitForNotificationArea()) {
    std::printf("the notification area takes no icons\n0 passed, %zu failed\n", cases.size());
    return 1;
  }

  int passed = 0;
  int failed = 0;
  for (size_t i = 0; i < cases.size(); ++i) {
    const e2e::Case& c = cases[i];
    DWORD start = GetTickCount();
    std::string report;
    bool ok = e2e::RunCase(arguments.options, c, static_cast<int>(i), report);
    double seconds = (GetTickCount() - start) / 1000.0;
    std::printf("%s %s: %s (%.1f s)\n%s", ok ? "ok  " : "FAIL", c.group.c_str(), c.name.c_str(), seconds,
                report.c_str());
    std::fflush(stdout);
    (ok ? passed : failed)++;
  }
  if (cases.empty()) std::printf("no case matches\n");
  std::printf("%d passed, %d failed\n", passed, failed);
  return failed == 0 && !cases.empty() ? 0 : 1;
}
