#include "program_icons.h"

#include <winapp.h>

#include "resource.h"

HICON LoadProgramIcon(UINT id, IconSize size) {
  int cx = GetSystemMetrics(size == IconSize::Small ? SM_CXSMICON : SM_CXICON);
  int cy = GetSystemMetrics(size == IconSize::Small ? SM_CYSMICON : SM_CYICON);
  return static_cast<HICON>(::LoadImageW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_ICON, cx, cy, LR_SHARED));
}

void ShowProgramIcon(HWND window) {
  ::SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(LoadProgramIcon(IDR_MAINFRAME, IconSize::Big)));
  ::SendMessageA(window, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(LoadProgramIcon(IDR_MAINFRAME, IconSize::Small)));
}
