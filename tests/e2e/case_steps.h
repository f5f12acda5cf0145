// A case is a table of steps: what the user, the shell or another program
// does, the SDK calls that this adds to the log, how the windows look
// afterwards and what the settings key holds. These are the words of the
// tables; scenario.h plays them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "program.h"
#include "settings_key.h"

namespace e2e {

struct Options {
  std::string exe;
  std::string pwmctl;  // pwmctl.exe of the same build
  std::string workFolder;
  std::string screenshotFolder;  // empty: no screenshots
};

struct Run {
  const Options& options;
  std::string log;
  Program program;
  std::vector<std::string> expectedLog;
  std::optional<StoredSettings> expectedStored;
};

struct Action {
  using Perform = std::function<bool(Run&, std::string& error)>;
  Action(Perform perform, bool settles = true) : perform(std::move(perform)), settles(settles) {}

  Perform perform;
  // Whether the runner waits for the program to handle what was posted.
  // Not while a popup menu is open: its own loop holds the program.
  bool settles;
};

// An expectation says what it wants and observes what is there, in the same
// words, so that a failure prints both. What a step brings about is watched
// for until it shows or the deadline passes. A steady claim (something that
// already held before the step and must still hold after it) is checked once,
// after the program has handled all the step caused: watched for, it would
// pass at the first moment it holds.
struct Expect {
  std::string wanted;
  std::function<std::string(const Program&)> observe;
  bool steady = false;
};

struct Step {
  Step(std::string what, Action action, std::vector<std::string> calls, std::vector<Expect> expect,
       std::optional<StoredSettings> stored = std::nullopt)
      : what(std::move(what)),
        action(std::move(action)),
        calls(std::move(calls)),
        expect(std::move(expect)),
        stored(stored) {}

  std::string what;
  Action action;
  std::vector<std::string> calls;  // the lines this step adds to the SDK log
  std::vector<Expect> expect;
  std::optional<StoredSettings> stored;  // the key afterwards; unset: as before the step
};

struct Case {
  std::string group;
  std::string name;
  std::optional<StoredSettings> before;  // unset: no key, a first start
  std::vector<Step> steps;
};

}  // namespace e2e
