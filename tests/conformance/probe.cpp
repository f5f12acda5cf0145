/*
 * Gathers the probes and helpers that static registrars announce before main, then runs those
 * asked for. RunProbes either hands over to a single helper, whose result becomes the exit code,
 * or checks the groups against the build's list and runs each wanted probe between BeforeProbe and
 * AfterProbe. Fail just counts and prints, so a probe carries on after a failed check and is
 * judged by whether the shared count grew.
 */
#include "probe.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <utility>

#include "platform.h"

namespace probe {

namespace {

struct RegisteredProbe {
  const char* group;
  const char* name;
  ProbeFunction function;
};

// A static inside a function is built at first use; registrars in other source files may run
// before this file's own globals are initialised.
std::vector<RegisteredProbe>& Probes() {
  static std::vector<RegisteredProbe> probes;
  return probes;
}

std::vector<std::pair<std::string, HelperFunction>>& Helpers() {
  static std::vector<std::pair<std::string, HelperFunction>> helpers;
  return helpers;
}

int failures = 0;
std::string currentCase;

const char*& BuildGroups() {
  static const char* groups = nullptr;
  return groups;
}

// A group missing from the build's list would never run; one listed without
// probes would fail.
std::string GroupsDisagreement() {
  // Without a BuildGroupsRegistrar there is no list and nothing to compare.
  if (!BuildGroups()) return "";
  std::set<std::string> listed;
  std::istringstream words(BuildGroups());
  for (std::string group; words >> group;) listed.insert(group);
  std::set<std::string> found;
  for (const RegisteredProbe& entry : Probes()) found.insert(entry.group);
  // With "a b" listed and probes in b and c, the text names c as not in the list and a as having
  // no probes.
  std::string text;
  for (const std::string& group : found) {
    if (!listed.count(group)) text += " " + group + " (not in the build's list)";
  }
  for (const std::string& group : listed) {
    if (!found.count(group)) text += " " + group + " (no probes)";
  }
  return text;
}

bool Wanted(const char* group, int argc, char** argv) {
  if (argc < 2) return true;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], group) == 0) return true;
  }
  return false;
}

}  // namespace

ProbeRegistrar::ProbeRegistrar(const char* group, const char* name, ProbeFunction function) {
  Probes().push_back({group, name, function});
}

BuildGroupsRegistrar::BuildGroupsRegistrar(const char* groups) { BuildGroups() = groups; }

void Fail(const char* file, int line, const std::string& what) {
  ++failures;
  const char* base = std::strrchr(file, '/');
  // The temporary string behind c_str() lives until the whole printf call ends.
  std::printf("%s:%d: %s%s\n", base ? base + 1 : file, line,
              currentCase.empty() ? "" : ("[" + currentCase + "] ").c_str(), what.c_str());
  std::fflush(stdout);
}

HelperRegistrar::HelperRegistrar(const char* role, HelperFunction function) { Helpers().emplace_back(role, function); }

HelperFunction FindHelper(const std::string& role) {
  for (const auto& [name, function] : Helpers()) {
    if (name == role) return function;
  }
  return nullptr;
}

// The outer name is saved and put back, so scopes can nest.
CaseScope::CaseScope(const std::string& name) : saved_(currentCase) { currentCase = name; }
CaseScope::~CaseScope() { currentCase = saved_; }

int RunProbes(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--helper") == 0) {
    HelperFunction helper = FindHelper(argv[2]);
    // Exit code 2 marks a run that could not start properly, here an unknown role; 1 is kept for
    // failed probes.
    return helper ? helper(argv[3]) : 2;
  }
  const std::string disagreement = GroupsDisagreement();
  if (!disagreement.empty()) {
    std::printf("the probe groups differ from the build's list:%s\n", disagreement.c_str());
    return 2;
  }
  int run = 0;
  int failed = 0;
  for (const RegisteredProbe& entry : Probes()) {
    if (!Wanted(entry.group, argc, argv)) continue;
    platform::BeforeProbe();
    int before = failures;
    entry.function();
    platform::AfterProbe();
    ++run;
    bool passed = failures == before;
    if (!passed) ++failed;
    std::printf("%s %s.%s\n", passed ? "pass" : "FAIL", entry.group, entry.name);
    std::fflush(stdout);
  }
  // A misspelt group must not pass as a success with nothing run.
  if (run == 0) {
    std::printf("no probe in the groups asked for\n");
    return 2;
  }
  std::printf("%d of %d probes failed\n", failed, run);
  return failed ? 1 : 0;
}

}  // namespace probe

int main(int argc, char** argv) { return probe::RunProbes(argc, argv); }
