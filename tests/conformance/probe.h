// A tiny harness for the Win32 probes: probes register themselves by group,
// CHECK macros report a failure with its place and values and carry on, and
// the runner returns nonzero when any check failed. Built on the host against
// winsim and for Windows against the real API, so it uses nothing else.
#pragma once

#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "side_by_side.h"

namespace probe {

using ProbeFunction = void (*)();

struct ProbeRegistrar {
  ProbeRegistrar(const char* group, const char* name, ProbeFunction function);
};

// Runs the probes of the groups named on the command line (all without one).
// `--helper <role> <argument>` runs a helper instead (see PROBE_HELPER).
int RunProbes(int argc, char** argv);

// A helper is a part of the probe program that a probe runs as another
// process of the same session (platform::StartHelper): it gets one argument,
// and what it returns is the process's exit code.
using HelperFunction = int (*)(const std::string& argument);
struct HelperRegistrar {
  HelperRegistrar(const char* role, HelperFunction function);
};
HelperFunction FindHelper(const std::string& role);

// A program whose groups the build runs as tests of their own names the
// build's list of them (space-separated) once; the runner then refuses to run
// while its probes' groups differ from that list.
struct BuildGroupsRegistrar {
  explicit BuildGroupsRegistrar(const char* groups);
};

// Failure reporting; the case name, when set, prefixes every failure.
void Fail(const char* file, int line, const std::string& what);
class CaseScope {
 public:
  explicit CaseScope(const std::string& name);
  ~CaseScope();

 private:
  std::string saved_;
};

template <typename T>
std::string Show(const T& value) {
  std::ostringstream out;
  out << value;
  return out.str();
}
inline std::string Show(const std::string& value) { return "\"" + value + "\""; }
inline std::string Show(const char* value) { return value ? "\"" + std::string(value) + "\"" : "(null)"; }

using testing_support::SideBySide;

}  // namespace probe

#define PROBE_JOIN2(a, b) a##b
#define PROBE_JOIN(a, b) PROBE_JOIN2(a, b)
#define PROBE(group, name)                                                                             \
  static void PROBE_JOIN(Probe_, PROBE_JOIN(group, PROBE_JOIN(_, name)))();                            \
  static const ::probe::ProbeRegistrar PROBE_JOIN(registrar_, PROBE_JOIN(group, PROBE_JOIN(_, name)))( \
      #group, #name, &PROBE_JOIN(Probe_, PROBE_JOIN(group, PROBE_JOIN(_, name))));                     \
  static void PROBE_JOIN(Probe_, PROBE_JOIN(group, PROBE_JOIN(_, name)))()

#define PROBE_HELPER(role)                                                                                      \
  static int PROBE_JOIN(Helper_, role)(const std::string& argument);                                            \
  static const ::probe::HelperRegistrar PROBE_JOIN(helper_registrar_, role)(#role, &PROBE_JOIN(Helper_, role)); \
  static int PROBE_JOIN(Helper_, role)(const std::string& argument)

#define CHECK(condition) ((condition) ? (void)0 : ::probe::Fail(__FILE__, __LINE__, "CHECK(" #condition ") failed"))

#define CHECK_EQ(expected, actual)                                                                                   \
  do {                                                                                                               \
    const auto& probe_expected = (expected);                                                                         \
    const auto& probe_actual = (actual);                                                                             \
    if (!(probe_expected == probe_actual)) {                                                                         \
      ::probe::Fail(__FILE__, __LINE__,                                                                              \
                    #actual ": expected " + ::probe::Show(probe_expected) + ", got " + ::probe::Show(probe_actual)); \
    }                                                                                                                \
  } while (0)

// Compares a recorded sequence of events with the expected one.
#define CHECK_SEQUENCE(expected, actual)                                                            \
  do {                                                                                              \
    const std::vector<std::string> probe_expected = (expected);                                     \
    const std::vector<std::string> probe_actual = (actual);                                         \
    if (probe_expected != probe_actual) {                                                           \
      ::probe::Fail(__FILE__, __LINE__,                                                             \
                    "the sequences differ:\n" + ::probe::SideBySide(probe_expected, probe_actual)); \
    }                                                                                               \
  } while (0)
