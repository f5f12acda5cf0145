// The one simulated desktop, its reset, and helpers the other files share.
#include <cctype>
#include <cstdio>

#include "state.h"

namespace winsim {

namespace {
// The holder starts out empty; S() fills it on first use and Reset() swaps its content. As a
// function-local static it is constructed on the first call, whichever file makes it.
std::unique_ptr<Sim>& Instance() {
  static std::unique_ptr<Sim> sim;
  return sim;
}

// The sim must already be in Instance() when this runs: RegisterSystemClasses takes no argument,
// and an S() call made while the holder is empty would create another Sim and come back here.
void InitSim(Sim& sim) {
  sim.currentUser = std::make_shared<RegistryKey>();
  sim.currentUser->path = "HKCU";
  RegisterSystemClasses();
}
}  // namespace

void Fatal(const std::string& what) {
  std::fprintf(stderr, "winsim: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

Sim& S() {
  auto& sim = Instance();
  if (!sim) {
    sim = std::make_unique<Sim>();
    InitSim(*sim);
  }
  return *sim;
}

void Reset() {
  auto& sim = Instance();
  // The old desktop stays alive in this local until the function returns, so its parts can be
  // moved across, and S() already answers with the new desktop when the old one is destroyed.
  std::unique_ptr<Sim> old = std::move(sim);
  sim = std::make_unique<Sim>();
  if (old) {
    sim->resources = std::move(old->resources);
    sim->moduleFileName = old->moduleFileName;
    // A program keeps the number of a message it registered once.
    sim->registeredMessages = std::move(old->registeredMessages);
    // The counter has to travel with the map: restarted at 0xC000, it would hand a new name a
    // number that a kept name already has.
    sim->nextRegisteredMessage = old->nextRegisteredMessage;
  }
  InitSim(*sim);
}

Journal& GetJournal() { return S().journal; }

void WhenIdle(std::function<void()> step) { S().idleSteps.push_back(std::move(step)); }
size_t PendingIdleSteps() { return S().idleSteps.size(); }

void SetSystemMetric(int index, int value) { S().metrics[index] = value; }

void FailNextShellNotifyIcon() { S().failShell = true; }
void FailNextRegistryOpen(LSTATUS error) {
  S().failRegistryOpen = true;
  S().registryOpenError = error;
}
void FailNextGetCursorPos() { S().failCursor = true; }

bool LetsThrough(HWND hwnd, UINT message) {
  Window* window = FindWindowObject(hwnd);
  return window && window->letThrough.count(message) != 0;
}

// A destroyed window may still have its entry in the map, but counts as no window here. The map
// keeps ownership of the object returned.
Window* FindWindowObject(HWND hwnd) {
  auto& windows = S().windows;
  auto it = windows.find(hwnd);
  if (it == windows.end() || it->second->destroyed) return nullptr;
  return it->second.get();
}

Window& WindowOrDie(HWND hwnd, const char* caller) {
  Window* window = FindWindowObject(hwnd);
  if (!window) Fatal(std::string(caller) + ": not a window");
  return *window;
}

std::string Upper(const std::string& text) {
  std::string result = text;
  // The cast to unsigned char matters because toupper is undefined for the negative values a plain
  // char can hold.
  for (char& c : result) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

std::string Narrow(const std::u16string& text) {
  std::string result;
  for (char16_t c : text) result += c < 0x100 ? static_cast<char>(c) : '?';
  return result;
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

HWND TopLevelOf(HWND hwnd) {
  Window* window = FindWindowObject(hwnd);
  // Climbs until a window is not WS_CHILD or has no parent. If a parent on the way is gone or
  // destroyed, the lookup gives null and so does the function, even for a live child.
  while (window && (window->style & WS_CHILD) && window->parent) {
    hwnd = window->parent;
    window = FindWindowObject(hwnd);
  }
  return window ? hwnd : nullptr;
}

bool IsDialogWindow(HWND hwnd) {
  Window* window = FindWindowObject(hwnd);
  return window && window->dialog;
}

// The frame is taken off the window rectangle by style. A top-level window of 200 by 100 with
// WS_CAPTION loses 19 for the caption and 6 each way for the frame, leaving 194 by 75. WS_CAPTION
// is WS_BORDER and WS_DLGFRAME together, so both bits must be set before the caption is counted.
SIZE ClientSize(const Window& window) {
  SIZE size{window.rect.right - window.rect.left, window.rect.bottom - window.rect.top};
  if (!(window.style & WS_CHILD)) {
    // A caption and a thin frame, as a dialog frame has.
    if ((window.style & WS_CAPTION) == WS_CAPTION) size.cy -= 19;
    if (window.style & (WS_DLGFRAME | WS_BORDER)) {
      size.cx -= 6;
      size.cy -= 6;
    }
  } else if (window.style & WS_BORDER) {
    size.cx -= 2;
    size.cy -= 2;
  }
  if (size.cx < 0) size.cx = 0;
  if (size.cy < 0) size.cy = 0;
  return size;
}

}  // namespace winsim

extern "C" {

DWORD WINAPI GetLastError(void) { return winsim::S().lastError; }
void WINAPI SetLastError(DWORD dwErrCode) { winsim::S().lastError = dwErrCode; }

}  // extern "C"
