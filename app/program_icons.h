// The program's icons at the sizes the display asks for: the small one for
// the tray and the title bars, the big one for Alt+Tab, and the small image
// of the output switched off for the tray. Each is loaded once, as an image of
// its own (never through the system's shared cache, which hands out the first
// image it cached of a resource whatever the size asked), kept while windows
// and the tray show it, and destroyed with the set.
#pragma once

#include <windows.h>

class ProgramIcons {
 public:
  // None loaded.
  ProgramIcons() = default;
  ~ProgramIcons();
  ProgramIcons(ProgramIcons&& other) noexcept;
  ProgramIcons& operator=(ProgramIcons&& other) noexcept;
  ProgramIcons(const ProgramIcons&) = delete;
  ProgramIcons& operator=(const ProgramIcons&) = delete;

  // The three icons at the system's small (SM_CXSMICON) and big (SM_CXICON)
  // sizes of the moment, which grow with the display's scale: 16 and 32
  // pixels at 100 %, 24 and 48 at 150 %.
  static ProgramIcons AtDisplaySizes();
  // Whether the set is loaded at the sizes the system gives now.
  bool FitTheDisplay() const;

  // The tray's icon: the program's small icon while the output is on, the
  // grey one while it is off.
  HICON Tray(BOOL enable) const { return enable ? m_hSmall : m_hOff; }
  HICON Small() const { return m_hSmall; }
  HICON Big() const { return m_hBig; }
  // `icon`, one of `other`'s, as this set holds it (the same image at this
  // set's size); null for an icon `other` does not hold.
  HICON Counterpart(const ProgramIcons& other, HICON icon) const;

 private:
  void Destroy();

  HICON m_hSmall = nullptr;
  HICON m_hOff = nullptr;
  HICON m_hBig = nullptr;
  SIZE m_small{0, 0};
  SIZE m_big{0, 0};
};

// Gives the window these icons, big and small (WM_SETICON), for its title
// bar, its taskbar button and Alt+Tab.
void ShowProgramIcons(HWND window, const ProgramIcons& icons);
// Gives the window the icons its owner shows: the About box those of the
// panel it opens over, which the panel keeps while the box is open.
void ShowOwnersIcons(HWND window);
// Every window of the program's thread that shows one of `old`'s icons (the
// panel, an open About box) shows its counterpart in `fresh` instead.
void ShowProgramIconsInstead(const ProgramIcons& old, const ProgramIcons& fresh);
