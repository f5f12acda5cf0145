// Hooks: SetWindowsHookExA's chain, called most recent first. Only the CBT
// hook is simulated, which the class library uses to see window creation.
#include "hooks.h"

#include <algorithm>

#include "processes.h"

namespace winsim {

namespace {

// Runs the first hook of `kind` from index `from` on; 0 when there is none.
LRESULT RunFrom(size_t from, int kind, int code, WPARAM wParam, LPARAM lParam) {
  HookChain& chain = TheHookChain();
  for (size_t i = from; i < chain.hooks.size(); ++i) {
    const Hook& hook = chain.hooks[i].second;
    if (hook.kind != kind || hook.process != TheProcesses().current) continue;
    size_t saved = chain.running;
    chain.running = i;
    LRESULT result = chain.hooks[i].second.proc(code, wParam, lParam);
    TheHookChain().running = saved;
    return result;
  }
  return 0;
}

}  // namespace

LRESULT CallHooks(int kind, int code, WPARAM wParam, LPARAM lParam) { return RunFrom(0, kind, code, wParam, lParam); }

}  // namespace winsim

using namespace winsim;

extern "C" {

HHOOK WINAPI SetWindowsHookExA(int idHook, HOOKPROC lpfn, HINSTANCE, DWORD) {
  if (idHook != WH_CBT) Fatal("SetWindowsHookExA: only WH_CBT hooks are simulated");
  HookChain& chain = TheHookChain();
  HHOOK hook = reinterpret_cast<HHOOK>(chain.nextHook);
  chain.nextHook += 4;
  chain.hooks.insert(chain.hooks.begin(), {hook, Hook{idHook, lpfn, TheProcesses().current}});
  return hook;
}

BOOL WINAPI UnhookWindowsHookEx(HHOOK hhk) {
  auto& hooks = TheHookChain().hooks;
  auto it = std::find_if(hooks.begin(), hooks.end(), [&](const auto& entry) { return entry.first == hhk; });
  if (it == hooks.end()) return FALSE;
  hooks.erase(it);
  return TRUE;
}

LRESULT WINAPI CallNextHookEx(HHOOK, int nCode, WPARAM wParam, LPARAM lParam) {
  HookChain& chain = TheHookChain();
  int kind = chain.running < chain.hooks.size() ? chain.hooks[chain.running].second.kind : WH_CBT;
  return RunFrom(chain.running + 1, kind, nCode, wParam, lParam);
}

}  // extern "C"
