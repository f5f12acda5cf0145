// The hook chain: SetWindowsHookExA's hooks, most recent first.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <windows.h>

#include "desktop.h"

namespace winsim {

struct Hook {
  int kind = 0;
  HOOKPROC proc = nullptr;
  DWORD process = 1;  // a hook sees the windows of its own process only
};

struct HookChain {
  std::vector<std::pair<HHOOK, Hook>> hooks;  // most recent first
  uintptr_t nextHook = 0x20010;
  size_t running = 0;  // index of the hook running now, for CallNextHookEx
};

// Runs the chain of hooks of that kind, most recent first.
LRESULT CallHooks(int kind, int code, WPARAM wParam, LPARAM lParam);

}  // namespace winsim
