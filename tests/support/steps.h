// Running a message loop with the test's steps: what the user, the shell and
// the test itself do each time the program waits for input.
#pragma once

#include <functional>
#include <type_traits>
#include <vector>

namespace testing_support {

using Step = std::function<void()>;

// How the loop is to end once the steps have run.
enum class Ending {
  StillWaiting,  // after the last step it waited for input again (winsim then ended it)
  ByItself,      // it ended after the last step without waiting again
};

// The bookkeeping of RunWithSteps.
class StepRun {
 public:
  explicit StepRun(std::vector<Step> steps);
  StepRun(const StepRun&) = delete;
  StepRun& operator=(const StepRun&) = delete;
  // Checks that every step ran and that the loop ended as `ending` says.
  void Finish(Ending ending);

 private:
  void Next();

  std::vector<Step> steps_;
  size_t next_ = 0;
  bool waitedAfterLast_ = false;
};

// Runs `loop` (the program, a dialog's DoModal, a loop of the test's own)
// with `steps` queued: each runs the next time a message loop finds its queue
// empty, so everything the previous step caused has been handled. Fails the
// test when the loop ends before every step has run, or ends otherwise than
// `ending` says. Returns what the loop returns.
template <typename Loop>
auto RunWithSteps(Loop&& loop, std::vector<Step> steps, Ending ending = Ending::StillWaiting) {
  StepRun run(std::move(steps));
  if constexpr (std::is_void_v<std::invoke_result_t<Loop&>>) {
    loop();
    run.Finish(ending);
  } else {
    auto result = loop();
    run.Finish(ending);
    return result;
  }
}

}  // namespace testing_support
