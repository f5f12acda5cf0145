// Random sequences of everything a user, the shell, the power manager and the
// registry can do to the real program, with its promises checked after every
// event (invariants.h). RapidCheck generates each sequence from the model's
// state and shrinks a failing one to a short list of commands, each printed
// in the user's terms.
//
// The seed, the number of sequences and their length come from RC_PARAMS
// (seed=..., max_success=..., max_size=...). At the end the test prints
//   <E> events in <S> sequences: <F> failed
// counting the sequences RapidCheck generated (not the runs of shrinking).
#include <gtest/gtest.h>
#include <rapidcheck/gtest.h>
#include <rapidcheck/state.h>

#include <iostream>

#include "model.h"
#include "program.h"
#include "session.h"
#include "winsim/environment.h"

namespace properties {
namespace {

struct Tally {
  size_t events = 0;
  size_t sequences = 0;
  size_t failed = 0;
};
Tally tally;

void RunSequence() {
  const Model initial;
  const auto commands = *rc::state::gen::commands(initial, &GenCommand);
  // Once a sequence has failed, RapidCheck runs shorter ones to shrink it.
  bool counted = tally.failed == 0;
  if (counted) ++tally.sequences;
  try {
    Session session;
    Model model = initial;
    for (const CommandPtr& command : commands) {
      command->checkPreconditions(model);
      command->run(model, session);
      command->apply(model);
      if (counted) ++tally.events;
    }
    session.End();
  } catch (...) {
    if (counted) ++tally.failed;
    throw;
  }
}

TEST(Properties, RandomSequencesKeepThePromises) {
  winsim::LoadModule(R412_PROGRAM_RES_PATH, program_test::kProgramPath);
  rc::detail::checkGTest(&RunSequence);
  if (tally.failed) std::cout << "failed with seed " << rc::detail::configuration().testParams.seed << std::endl;
  std::cout << tally.events << " events in " << tally.sequences << " sequences: " << tally.failed << " failed"
            << std::endl;
}

}  // namespace
}  // namespace properties
