// The soak's random actions on the real program: everything a user and the
// system do, each where it can happen (a hidden panel takes no click, an open
// About box holds the panel), with how often the soak picks it.
#pragma once

#include <optional>
#include <random>
#include <string>

#include "scenario.h"

namespace e2e {

using Random = std::mt19937;

// Where the program is between two actions.
enum class Where { Hidden, Shown, About, Anywhere };
Where Locate(const Program& program);

// One action, drawn: what it does in words, and the doing.
struct Drawn {
  std::string what;
  Action action;
};

// The session tells when the program's icon came or went. On this desktop
// the notification area moves the foreground around a little after that,
// and real keys typed meanwhile would land elsewhere: the actions that type
// them first wait until the desktop has settled.
void NoteTrayChange();

// Runs of real keys that never reached the program, though it was in front
// and read the next key.
long LostKeyRuns();

// Draws an action that can happen where the program is.
Drawn DrawAction(const Program& program, Random& random, std::string& kind);

}  // namespace e2e
