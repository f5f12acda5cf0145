// winsim: the common controls the program uses (the trackbar) and their
// registration.
#pragma once

#include "windef.h"
#include "winuser.h"

extern "C" {

// Set dwSize to the size of this struct before the call; dwICC takes ICC_ flags joined with OR.
typedef struct tagINITCOMMONCONTROLSEX {
  DWORD dwSize;
  DWORD dwICC;
} INITCOMMONCONTROLSEX, *LPINITCOMMONCONTROLSEX;

#define ICC_BAR_CLASSES 0x00000004
// Includes the bar classes: 0xFF & 0x04 is 0x04, so either flag covers the trackbar.
#define ICC_WIN95_CLASSES 0x000000FF

BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce);

#define TRACKBAR_CLASSA "msctls_trackbar32"

#define TBS_AUTOTICKS 0x0001
#define TBS_VERT 0x0002
#define TBS_HORZ 0x0000
// Same bit as TBS_LEFT; TBS_VERT decides which side it means. The zero styles cannot be tested
// with &.
#define TBS_TOP 0x0004
#define TBS_BOTTOM 0x0000
#define TBS_LEFT 0x0004
#define TBS_RIGHT 0x0000
#define TBS_BOTH 0x0008
#define TBS_NOTICKS 0x0010
#define TBS_ENABLESELRANGE 0x0020
#define TBS_FIXEDLENGTH 0x0040
#define TBS_NOTHUMB 0x0080

// Numbers from WM_USER up mean what the receiving window class makes of them: TBM_GETRANGEMIN
// equals WM_TRAYNOTIFY (WM_USER + 1), so send these only to a trackbar.
#define TBM_GETPOS (WM_USER)
#define TBM_GETRANGEMIN (WM_USER + 1)
#define TBM_GETRANGEMAX (WM_USER + 2)
#define TBM_SETPOS (WM_USER + 5)
#define TBM_SETRANGE (WM_USER + 6)
#define TBM_SETRANGEMIN (WM_USER + 7)
#define TBM_SETRANGEMAX (WM_USER + 8)
#define TBM_SETPAGESIZE (WM_USER + 21)
#define TBM_GETPAGESIZE (WM_USER + 22)
#define TBM_SETLINESIZE (WM_USER + 23)
#define TBM_GETLINESIZE (WM_USER + 24)
#define TBM_GETTHUMBRECT (WM_USER + 25)
#define TBM_GETCHANNELRECT (WM_USER + 26)

#define TB_LINEUP 0
#define TB_LINEDOWN 1
#define TB_PAGEUP 2
#define TB_PAGEDOWN 3
#define TB_THUMBPOSITION 4
#define TB_THUMBTRACK 5
#define TB_TOP 6
#define TB_BOTTOM 7
#define TB_ENDTRACK 8

#define NM_FIRST (0U - 0U)
// Unsigned, so 0 - 12 wraps to 0xFFFFFFF4; compare it with an unsigned code.
#define NM_CUSTOMDRAW (NM_FIRST - 12)

#define CDDS_PREPAINT 0x00000001
#define CDRF_DODEFAULT 0x00000000

typedef struct tagNMCUSTOMDRAWINFO {
  NMHDR hdr;
  DWORD dwDrawStage;
  HDC hdc;
  RECT rc;
  DWORD_PTR dwItemSpec;
  UINT uItemState;
  LPARAM lItemlParam;
} NMCUSTOMDRAW, *LPNMCUSTOMDRAW;

}  // extern "C"
