/*
 * Loads the program's icons at the system's current icon sizes, owns their handles and puts them
 * on windows. AtDisplaySizes keeps the sizes it asked for, so that FitTheDisplay can compare them
 * with the system's later. Windows only borrow the handles: after a change of size,
 * ShowProgramIconsInstead has to run while both sets are alive, before the old one is destroyed or
 * assigned over.
 */
#include "program_icons.h"

#include <utility>

#include <winapp.h>

#include "resource.h"

namespace {

SIZE SystemSize(int width, int height) { return SIZE{GetSystemMetrics(width), GetSystemMetrics(height)}; }

// Without LR_SHARED the handle belongs to the caller, which is why Destroy may free it; null when
// loading fails.
HICON Load(UINT id, SIZE size) {
  return static_cast<HICON>(
      ::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_ICON, size.cx, size.cy, 0));
}

bool Same(SIZE a, SIZE b) { return a.cx == b.cx && a.cy == b.cy; }

constexpr WPARAM kIconKinds[] = {ICON_BIG, ICON_SMALL};

HICON IconOf(HWND window, WPARAM kind) { return reinterpret_cast<HICON>(::SendMessageA(window, WM_GETICON, kind, 0)); }

void SetIcon(HWND window, WPARAM kind, HICON icon) {
  ::SendMessageA(window, WM_SETICON, kind, reinterpret_cast<LPARAM>(icon));
}

struct Replacement {
  const ProgramIcons& old;
  const ProgramIcons& fresh;
};

BOOL CALLBACK ReplaceIcons(HWND window, LPARAM lParam) {
  const auto& replacement = *reinterpret_cast<const Replacement*>(lParam);
  for (WPARAM kind : kIconKinds) {
    if (HICON icon = replacement.fresh.Counterpart(replacement.old, IconOf(window, kind))) SetIcon(window, kind, icon);
  }
  return TRUE;
}

}  // namespace

ProgramIcons::~ProgramIcons() { Destroy(); }

// The members start out null, so the assignment's Destroy finds nothing to free.
ProgramIcons::ProgramIcons(ProgramIcons&& other) noexcept { *this = std::move(other); }

ProgramIcons& ProgramIcons::operator=(ProgramIcons&& other) noexcept {
  // Without this check, a set moved onto itself would destroy its own icons.
  if (this == &other) return *this;
  Destroy();
  m_hSmall = std::exchange(other.m_hSmall, nullptr);
  m_hOff = std::exchange(other.m_hOff, nullptr);
  m_hBig = std::exchange(other.m_hBig, nullptr);
  m_small = std::exchange(other.m_small, SIZE{0, 0});
  m_big = std::exchange(other.m_big, SIZE{0, 0});
  return *this;
}

ProgramIcons ProgramIcons::AtDisplaySizes() {
  ProgramIcons icons;
  icons.m_small = SystemSize(SM_CXSMICON, SM_CYSMICON);
  icons.m_big = SystemSize(SM_CXICON, SM_CYICON);
  icons.m_hSmall = Load(IDR_MAINFRAME, icons.m_small);
  icons.m_hOff = Load(IDI_PWM_OFF, icons.m_small);
  icons.m_hBig = Load(IDR_MAINFRAME, icons.m_big);
  return icons;
}

bool ProgramIcons::FitTheDisplay() const {
  return Same(m_small, SystemSize(SM_CXSMICON, SM_CYSMICON)) && Same(m_big, SystemSize(SM_CXICON, SM_CYICON));
}

HICON ProgramIcons::Counterpart(const ProgramIcons& other, HICON icon) const {
  // A null must not match an icon of `other` that is null too, as in an empty set.
  if (!icon) return nullptr;
  if (icon == other.m_hSmall) return m_hSmall;
  if (icon == other.m_hOff) return m_hOff;
  if (icon == other.m_hBig) return m_hBig;
  return nullptr;
}

void ProgramIcons::Destroy() {
  for (HICON* icon : {&m_hSmall, &m_hOff, &m_hBig}) {
    if (*icon) ::DestroyIcon(*icon);
    *icon = nullptr;
  }
}

void ShowProgramIcons(HWND window, const ProgramIcons& icons) {
  SetIcon(window, ICON_BIG, icons.Big());
  SetIcon(window, ICON_SMALL, icons.Small());
}

// A window without an owner keeps its icons.
void ShowOwnersIcons(HWND window) {
  HWND owner = ::GetWindow(window, GW_OWNER);
  if (!owner) return;
  for (WPARAM kind : kIconKinds) SetIcon(window, kind, IconOf(owner, kind));
}

void ShowProgramIconsInstead(const ProgramIcons& old, const ProgramIcons& fresh) {
  // The enumeration ends before this function returns, so the callback may use a pointer to a
  // local.
  Replacement replacement{old, fresh};
  ::EnumThreadWindows(::GetCurrentThreadId(), ReplaceIcons, reinterpret_cast<LPARAM>(&replacement));
}
