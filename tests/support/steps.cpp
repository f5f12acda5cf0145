#include "steps.h"

#include <gtest/gtest.h>

#include "winsim/environment.h"

namespace testing_support {

StepRun::StepRun(std::vector<Step> steps) : steps_(std::move(steps)) {
  EXPECT_EQ(0u, winsim::PendingIdleSteps()) << "steps were queued outside RunWithSteps";
  winsim::ForgetIdleSteps();
  winsim::WhenIdle([this] { Next(); });
}

// Queued again before the step runs: a loop the step itself starts (a modal
// box opened by a message it sends) takes the next step.
void StepRun::Next() {
  if (next_ == steps_.size()) {
    waitedAfterLast_ = true;
    return;
  }
  winsim::WhenIdle([this] { Next(); });
  steps_[next_++]();
}

void StepRun::Finish(Ending ending) {
  winsim::ForgetIdleSteps();
  EXPECT_EQ(steps_.size(), next_) << "the loop ended after " << next_ << " of " << steps_.size() << " steps";
  if (next_ != steps_.size()) return;
  if (ending == Ending::StillWaiting) {
    EXPECT_TRUE(waitedAfterLast_) << "the loop ended after the last step instead of waiting for input";
  } else {
    EXPECT_FALSE(waitedAfterLast_) << "the loop was still waiting for input after the last step";
  }
}

}  // namespace testing_support
