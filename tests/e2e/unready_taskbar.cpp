/*
 * Runs a decoy taskbar window on its own thread and takes it down again. Start and stop share the
 * variables below, so one decoy exists at a time; the event tells the starter that the window
 * attempt is over.
 */
#include "unready_taskbar.h"

#include <windows.h>

#include "program.h"

namespace e2e {

namespace {

HANDLE thread = nullptr;
DWORD threadId = 0;
HANDLE ready = nullptr;
HWND window = nullptr;

LRESULT CALLBACK RefuseIcons(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Shell_NotifyIcon delivers its request as WM_COPYDATA, and FALSE reports it as refused.
  if (message == WM_COPYDATA) return FALSE;
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

DWORD WINAPI RunTaskbar(LPVOID) {
  WNDCLASSA windowClass{};
  windowClass.lpfnWndProc = RefuseIcons;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "Shell_TrayWnd";
  RegisterClassA(&windowClass);
  window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, "Shell_TrayWnd", nullptr, WS_POPUP, 0, 0, 0, 0, nullptr,
                           nullptr, windowClass.hInstance, nullptr);
  // Signalled even when creation failed, so the starter need not wait out its deadline.
  SetEvent(ready);
  if (!window) return 1;
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
  UnregisterClassA("Shell_TrayWnd", windowClass.hInstance);
  return 0;
}

}  // namespace

bool StartUnreadyTaskbar() {
  StopUnreadyTaskbar();
  ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  thread = CreateThread(nullptr, 0, RunTaskbar, nullptr, 0, &threadId);
  if (!thread || WaitForSingleObject(ready, kDeadlineMs) != WAIT_OBJECT_0) return false;
  return window && FindWindowA("Shell_TrayWnd", nullptr) == window;
}

void StopUnreadyTaskbar() {
  if (thread) {
    // A window can be destroyed only by its own thread, so the close is posted; WM_QUIT also ends
    // the loop when there is no window.
    if (window) PostMessageA(window, WM_CLOSE, 0, 0);
    PostThreadMessageA(threadId, WM_QUIT, 0, 0);
    WaitForSingleObject(thread, kDeadlineMs);
    CloseHandle(thread);
  }
  if (ready) CloseHandle(ready);
  thread = nullptr;
  threadId = 0;
  ready = nullptr;
  window = nullptr;
}

}  // namespace e2e
