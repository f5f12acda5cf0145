/*
 * Resets winsim around each test and loads the test's resources, if it has any, as the module. The
 * end checks come before the closing reset, so they count what the test itself left.
 */
#include "desktop_test.h"

#include "winsim/environment.h"

namespace testing_support {

DesktopTest::DesktopTest(std::string resources, std::string fileName)
    : resources_(std::move(resources)), fileName_(std::move(fileName)) {}

void DesktopTest::SetUp() {
  winsim::Reset();
  if (!resources_.empty()) winsim::LoadModule(resources_, fileName_);
}

void DesktopTest::TearDown() {
  CheckNothingLeft();
  winsim::Reset();
}

// EXPECT rather than ASSERT lets the later checks run after one has failed.
void DesktopTest::CheckNothingLeft() {
  EXPECT_EQ(0u, winsim::OpenRegistryHandles()) << "a registry handle was left open";
  EXPECT_EQ(0u, winsim::OpenKernelHandles()) << "an event or mutex handle was left open";
  EXPECT_EQ(0u, winsim::LiveIcons()) << "an icon was loaded and never destroyed";
  EXPECT_EQ(0u, winsim::PendingIdleSteps()) << "a step was queued and never run";
}

}  // namespace testing_support
