/*
 * Drops the temporary window objects, then expects no permanent ones before the base checks run.
 */
#include "framework_test.h"

#include <afxstate.h>
#include <wnd.h>

namespace testing_support {

void FrameworkDesktopTest::CheckNothingLeft() {
  AfxDeleteTempMap();
  EXPECT_TRUE(AfxGetState().permanentWindows.empty()) << "a window object still holds its window";
  DesktopTest::CheckNothingLeft();
}

}  // namespace testing_support
