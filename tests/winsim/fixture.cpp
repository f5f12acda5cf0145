/*
 * Gives each test a desktop with recording switched on, a modeless dialog built from template 100,
 * and a message loop to drive it.
 */
#include "fixture.h"

namespace winsim_tests {

WinsimTest::WinsimTest() : DesktopTest(WINSIM_TEST_RES, "C:\\tests\\winsim_tests.exe") {}

void WinsimTest::SetUp() {
  DesktopTest::SetUp();
  testing_support::StartRecording();
}

// Undoes SetUp in reverse and removes the test's dialog handler, so that it cannot reach the next
// test.
void WinsimTest::TearDown() {
  testing_support::StopRecording();
  testing_support::SetDialogHandler(nullptr);
  DesktopTest::TearDown();
}

HWND WinsimTest::CreateTestDialog() {
  INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
  InitCommonControlsEx(&classes);
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(100), RT_DIALOG);
  auto* dialogTemplate = static_cast<LPCDLGTEMPLATEA>(LockResource(LoadResource(module, found)));
  dialog_ = CreateDialogIndirectParamA(module, dialogTemplate, nullptr, testing_support::RecordingDialogProc, 0);
  return dialog_;
}

void WinsimTest::RunLoop() {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0)) {
    // IsDialogMessageA dispatches what it handles itself; dispatching again would deliver it
    // twice.
    if (!IsDialogMessageA(dialog_, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

}  // namespace winsim_tests
