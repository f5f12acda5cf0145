// What the driver and its hook library (window_icons_hook.cpp) share to ask a
// window of the program for its icons. Under Wine, WM_GETICON sent from
// another process gets no answer, and an icon handle of another process
// cannot be read; so the question is put inside the program's process: the
// driver hooks the program's thread with the library, posts the question to
// the window, and the hook answers into shared memory.
#pragma once

#include <windows.h>

namespace e2e {

// The question, posted to the window: wParam is an icon handle of the program
// whose size is wanted too (the tray's), or 0.
constexpr char kIconQuestion[] = "R412 e2e: the window's icons";
// The memory the answer goes to, made by the driver before it asks.
constexpr char kIconAnswerMemory[] = "Local\\R412 e2e: icon answer";
// The hook procedure the library exports.
constexpr char kIconHookProcedure[] = "AnswerIconQuestion";
constexpr char kIconHookLibrary[] = "r412_e2e_hook.dll";

// The window's big and small icons (WM_GETICON) and the icon asked about, each
// with its side in pixels (0 when it is no icon).
struct IconAnswer {
  LONG answered;
  UINT64 big;
  UINT64 small;
  UINT64 asked;
  INT32 bigSide;
  INT32 smallSide;
  INT32 askedSide;
};

}  // namespace e2e
