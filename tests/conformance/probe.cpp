#include "probe.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform.h"

namespace probe {

namespace {

struct RegisteredProbe {
  const char* group;
  const char* name;
  ProbeFunction function;
};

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

void Fail(const char* file, int line, const std::string& what) {
  ++failures;
  const char* base = std::strrchr(file, '/');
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

CaseScope::CaseScope(const std::string& name) : saved_(currentCase) { currentCase = name; }
CaseScope::~CaseScope() { currentCase = saved_; }

int RunProbes(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--helper") == 0) {
    HelperFunction helper = FindHelper(argv[2]);
    return helper ? helper(argv[3]) : 2;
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
  if (run == 0) {
    std::printf("no probe in the groups asked for\n");
    return 2;
  }
  std::printf("%d of %d probes failed\n", failed, run);
  return failed ? 1 : 0;
}

}  // namespace probe

int main(int argc, char** argv) { return probe::RunProbes(argc, argv); }
