#include "fixture.h"

#include "afxstate.h"

void FrameworkTest::TearDown() {
  // Window handles are reused after a reset: no object may still hold one.
  AfxDeleteTempMap();
  EXPECT_TRUE(AfxGetState().permanentWindows.empty()) << "a window object still holds its window";
}
