// The hook library of the driver: loaded into the program's process by the
// hook the driver sets on its thread, it answers the driver's question about
// a window's icons there (window_icons.h).
#include <windows.h>

#include "window_icons.h"

namespace {

// The width of the icon's image: 0 when the handle is no icon.
INT32 Side(HICON icon) {
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return 0;
  BITMAP bitmap{};
  GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return bitmap.bmWidth;
}

void Answer(HWND window, HICON asked) {
  HANDLE memory = OpenFileMappingA(FILE_MAP_WRITE, FALSE, e2e::kIconAnswerMemory);
  if (!memory) return;
  auto* answer = static_cast<e2e::IconAnswer*>(MapViewOfFile(memory, FILE_MAP_WRITE, 0, 0, sizeof(e2e::IconAnswer)));
  if (answer) {
    auto big = reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_BIG, 0));
    auto small = reinterpret_cast<HICON>(SendMessageA(window, WM_GETICON, ICON_SMALL, 0));
    answer->big = reinterpret_cast<UINT_PTR>(big);
    answer->small = reinterpret_cast<UINT_PTR>(small);
    answer->asked = reinterpret_cast<UINT_PTR>(asked);
    answer->bigSide = Side(big);
    answer->smallSide = Side(small);
    answer->askedSide = Side(asked);
    InterlockedExchange(&answer->answered, 1);
    UnmapViewOfFile(answer);
  }
  CloseHandle(memory);
}

}  // namespace

// WH_GETMESSAGE: runs as the program's thread takes a message from its queue.
extern "C" __declspec(dllexport) LRESULT CALLBACK AnswerIconQuestion(int code, WPARAM wParam, LPARAM lParam) {
  static const UINT question = RegisterWindowMessageA(e2e::kIconQuestion);
  const MSG* message = reinterpret_cast<const MSG*>(lParam);
  if (code == HC_ACTION && wParam == PM_REMOVE && message->message == question) {
    Answer(message->hwnd, reinterpret_cast<HICON>(message->wParam));
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}
