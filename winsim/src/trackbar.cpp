// The trackbar (msctls_trackbar32): range, position, line and page size, and
// the scroll notifications that keys and mouse drags report to the parent.
// Setting the position from the program notifies nobody.
#include <algorithm>

#include <commctrl.h>

#include "controls.h"
#include "window_manager.h"

using namespace winsim;

namespace {

constexpr int kMargin = 8;  // from the client edge to the ends of the channel
// The thumb covers its centre pixel and 5 on either side, 11 in all.
constexpr int kThumbHalfWidth = 5;
constexpr UINT kReleasedCapture = 0U - 16U;  // NM_RELEASEDCAPTURE

struct TrackbarData : ControlData {
  LONG min = 0;
  LONG max = 100;
  LONG pos = 0;
  LONG line = 1;
  LONG page = 20;
  // A button press sets dragging (on the thumb) or paging (beside it), and the release clears it;
  // the release reports nothing when neither is set.
  bool dragging = false;
  bool paging = false;
};

TrackbarData& DataOf(HWND hwnd) { return ControlDataOf<TrackbarData>(hwnd, "trackbar"); }

// std::clamp needs an upper bound no lower than the lower one, so an inverted range collapses to
// its minimum: with min 10 and max 5, every position becomes 10.
LONG Clamp(const TrackbarData& data, LONG pos) { return std::clamp(pos, data.min, std::max(data.min, data.max)); }

// The channel is at least one pixel wide even in a tiny window, since PositionAt divides by its
// width.
RECT ChannelRect(HWND hwnd) {
  RECT client;
  GetClientRect(hwnd, &client);
  return RECT{kMargin, client.bottom / 2 - 2, std::max<LONG>(kMargin + 1, client.right - kMargin),
              client.bottom / 2 + 2};
}

// Adding half the range rounds to the nearest pixel. In a client area 216 wide the channel runs
// from 8 to 208; with the range 0 to 100, position 25 gives 8 + (25 * 200 + 50) / 100 = 58.
int PixelOf(HWND hwnd, LONG pos) {
  const TrackbarData& data = DataOf(hwnd);
  RECT channel = ChannelRect(hwnd);
  LONG range = std::max<LONG>(1, data.max - data.min);
  LONG width = channel.right - channel.left;
  return channel.left + ((pos - data.min) * width + range / 2) / range;
}

// The inverse of PixelOf, rounded the same way: with that channel and range, pixel 58 gives (50 *
// 100 + 100) / 200 = 25. The clamp keeps a mouse beyond either end of the channel within the
// range.
LONG PositionAt(HWND hwnd, int x) {
  const TrackbarData& data = DataOf(hwnd);
  RECT channel = ChannelRect(hwnd);
  LONG range = std::max<LONG>(1, data.max - data.min);
  LONG width = channel.right - channel.left;
  return Clamp(data, data.min + ((x - channel.left) * range + width / 2) / width);
}

// Sent, not posted, so the parent has handled the notification when this returns. Only the two
// thumb codes carry a position; it is cut to 16 bits.
void Notify(HWND hwnd, WORD code, WORD pos) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  UINT message = (GetWindowLongA(hwnd, GWL_STYLE) & TBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
  SendMessageA(parent, message, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(hwnd));
}

// The new position is stored before the parent is told, so a handler that asks with TBM_GETPOS
// gets it. From 95, a page of 20 stops at 100 and is reported; the next one changes nothing and is
// not.
void MoveTo(HWND hwnd, LONG pos, WORD code) {
  TrackbarData& data = DataOf(hwnd);
  LONG clamped = Clamp(data, pos);
  if (clamped == data.pos) return;  // at the end of the range: nothing to report
  data.pos = clamped;
  InvalidateRect(hwnd, nullptr, FALSE);
  Notify(hwnd, code, 0);
}

void MoveBy(HWND hwnd, LONG delta, WORD code) { MoveTo(hwnd, DataOf(hwnd).pos + delta, code); }

// The header may live on the stack because SendMessageA returns only after the parent has handled
// it.
void NotifyReleasedCapture(HWND hwnd) {
  HWND parent = GetParent(hwnd);
  if (!parent) return;
  NMHDR header{hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd)), kReleasedCapture};
  SendMessageA(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

// These must stay the keys OnKeyDown acts on: their release is what sends TB_ENDTRACK, even when
// the press could not move the thumb.
bool IsNavigationKey(WPARAM key) {
  switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END: return true;
    default: return false;
  }
}

// Right and Down raise the position, Left and Up lower it. Page Down raises it too: with the
// default page, 50 becomes 70.
void OnKeyDown(HWND hwnd, WPARAM key) {
  TrackbarData& data = DataOf(hwnd);
  switch (key) {
    case VK_RIGHT:
    case VK_DOWN: MoveBy(hwnd, data.line, TB_LINEDOWN); break;
    case VK_LEFT:
    case VK_UP: MoveBy(hwnd, -data.line, TB_LINEUP); break;
    case VK_NEXT: MoveBy(hwnd, data.page, TB_PAGEDOWN); break;
    case VK_PRIOR: MoveBy(hwnd, -data.page, TB_PAGEUP); break;
    case VK_HOME: MoveTo(hwnd, data.min, TB_TOP); break;
    case VK_END: MoveTo(hwnd, data.max, TB_BOTTOM); break;
    default: break;
  }
}

void Paint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  HWND parent = GetParent(hwnd);
  if (parent) {
    // The parent is notified between BeginPaint and EndPaint, while the device context it receives
    // is valid; its answer is not used.
    NMCUSTOMDRAW draw{};
    draw.hdr = NMHDR{hwnd, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd)), NM_CUSTOMDRAW};
    draw.dwDrawStage = CDDS_PREPAINT;
    draw.hdc = dc;
    draw.rc = ps.rcPaint;
    SendMessageA(parent, WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID(hwnd)), reinterpret_cast<LPARAM>(&draw));
  }
  EndPaint(hwnd, &ps);
}

}  // namespace

namespace winsim {

// Lets the simulated user aim the mouse with the same geometry the control uses to read it.
int TrackbarPixelOf(HWND trackbar, int position) { return PixelOf(trackbar, position); }

LRESULT CALLBACK TrackbarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: DataOf(hwnd); return 0;
    case TBM_GETPOS: return DataOf(hwnd).pos;
    case TBM_SETPOS: {
      TrackbarData& data = DataOf(hwnd);
      // Written directly rather than through MoveTo, which would notify the parent.
      data.pos = Clamp(data, static_cast<LONG>(lParam));
      if (wParam) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case TBM_GETRANGEMIN: return DataOf(hwnd).min;
    case TBM_GETRANGEMAX: return DataOf(hwnd).max;
    case TBM_SETRANGE:
    case TBM_SETRANGEMIN:
    case TBM_SETRANGEMAX: {
      TrackbarData& data = DataOf(hwnd);
      if (message == TBM_SETRANGE) {
        // Both halves are signed 16-bit values: 0xFFF6 means -10. Wider ranges need
        // TBM_SETRANGEMIN and TBM_SETRANGEMAX.
        data.min = static_cast<short>(LOWORD(lParam));
        data.max = static_cast<short>(HIWORD(lParam));
      } else if (message == TBM_SETRANGEMIN) {
        data.min = static_cast<LONG>(lParam);
      } else {
        data.max = static_cast<LONG>(lParam);
      }
      // A smaller range pulls the position along without a notification: 80 becomes 50 when the
      // range shrinks to 0 to 50.
      data.pos = Clamp(data, data.pos);
      if (wParam) InvalidateRect(hwnd, nullptr, FALSE);
      return 0;
    }
    case TBM_SETLINESIZE: {
      LONG old = DataOf(hwnd).line;
      DataOf(hwnd).line = static_cast<LONG>(lParam);
      return old;
    }
    case TBM_GETLINESIZE: return DataOf(hwnd).line;
    case TBM_SETPAGESIZE: {
      LONG old = DataOf(hwnd).page;
      DataOf(hwnd).page = static_cast<LONG>(lParam);
      return old;
    }
    case TBM_GETPAGESIZE: return DataOf(hwnd).page;
    case TBM_GETCHANNELRECT: *reinterpret_cast<RECT*>(lParam) = ChannelRect(hwnd); return 0;
    // The right edge of a RECT is exclusive, hence the extra pixel: a thumb centred on 58 gives 53
    // to 64.
    case TBM_GETTHUMBRECT: {
      RECT client;
      GetClientRect(hwnd, &client);
      int x = PixelOf(hwnd, DataOf(hwnd).pos);
      *reinterpret_cast<RECT*>(lParam) = RECT{x - kThumbHalfWidth, 0, x + kThumbHalfWidth + 1, client.bottom};
      return 0;
    }
    // Without this a dialog would take the arrow keys to move the focus between its controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_KEYDOWN: OnKeyDown(hwnd, wParam); return 0;
    case WM_KEYUP:
      if (IsNavigationKey(wParam)) Notify(hwnd, TB_ENDTRACK, 0);
      return 0;
    case WM_LBUTTONDOWN: {
      TrackbarData& data = DataOf(hwnd);
      SetFocus(hwnd);
      SetCapture(hwnd);
      int x = static_cast<short>(LOWORD(lParam));
      int thumb = PixelOf(hwnd, data.pos);
      // With the thumb at 58, pixels 53 to 63 start a drag. A press elsewhere moves one page
      // towards the mouse, not to the mouse itself.
      if (x >= thumb - kThumbHalfWidth && x <= thumb + kThumbHalfWidth) {
        data.dragging = true;
      } else {
        data.paging = true;
        MoveBy(hwnd, x < thumb ? -data.page : data.page, x < thumb ? TB_PAGEUP : TB_PAGEDOWN);
      }
      return 0;
    }
    case WM_MOUSEMOVE: {
      TrackbarData& data = DataOf(hwnd);
      if (!data.dragging) return 0;
      // The signed cast matters here: with the mouse captured, x is negative to the left of the
      // window.
      LONG pos = PositionAt(hwnd, static_cast<short>(LOWORD(lParam)));
      // Neighbouring pixels can stand for the same position; only a change is reported.
      if (pos != data.pos) {
        data.pos = pos;
        InvalidateRect(hwnd, nullptr, FALSE);
        Notify(hwnd, TB_THUMBTRACK, static_cast<WORD>(pos));
      }
      return 0;
    }
    case WM_LBUTTONUP: {
      TrackbarData& data = DataOf(hwnd);
      if (GetCapture() == hwnd) ReleaseCapture();
      if (data.dragging) {
        // Cleared before the parent is told, so a mouse move handled during the notification no
        // longer drags.
        data.dragging = false;
        Notify(hwnd, TB_THUMBPOSITION, static_cast<WORD>(data.pos));
      } else if (!data.paging) {
        return 0;
      }
      data.paging = false;
      // Measured under Wine: the release reports the end twice.
      Notify(hwnd, TB_ENDTRACK, 0);
      Notify(hwnd, TB_ENDTRACK, 0);
      NotifyReleasedCapture(hwnd);
      return 0;
    }
    case WM_PAINT: Paint(hwnd); return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace winsim
