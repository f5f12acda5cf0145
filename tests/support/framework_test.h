// The desktop fixture for tests that run framework windows: the end checks
// also fail the test when a window object still holds its window (handles
// are reused on the next desktop).
#pragma once

#include "desktop_test.h"

namespace testing_support {

class FrameworkDesktopTest : public DesktopTest {
 protected:
  using DesktopTest::DesktopTest;
  void CheckNothingLeft() override;
};

}  // namespace testing_support
