// The trackbar: its fresh state, TBM_SETPOS, and what keys, drags and the
// wheel report.
#include "probe.h"
#include "probe_window.h"

#include <commctrl.h>

namespace {

using probe::ControlItem;

// The template gives the trackbar this id and the constructor finds its window by it.
constexpr int kSliderId = 1018;

// A dialog with one trackbar, made anew by each probe or case so that no range, position or page
// size carries over. The dialog must stay declared before the slider: members are initialised in
// that order, and the handle is looked up in the finished dialog.
struct Slider {
  probe::ProbeDialog dialog;
  HWND slider;
  Slider()
      : dialog(probe::BuildTemplate(probe::kDialogStyle, "trackbar probe",
                                    {ControlItem{TRACKBAR_CLASSA, WS_VISIBLE | TBS_BOTH | TBS_NOTICKS | WS_TABSTOP,
                                                 kSliderId, "", 66, 60, 182, 12, WS_EX_STATICEDGE}})),
        slider(dialog.Item(kSliderId)) {}
  // Fits only messages that take no parameters, as both are sent as 0.
  LRESULT Get(UINT message) const { return SendMessageA(slider, message, 0, 0); }
  LRESULT Position() const { return Get(TBM_GETPOS); }
};

}  // namespace

PROBE(trackbar, FreshTrackbarRunsFrom0To100) {
  Slider s;
  CHECK_EQ(0, s.Get(TBM_GETRANGEMIN));
  CHECK_EQ(100, s.Get(TBM_GETRANGEMAX));
  CHECK_EQ(0, s.Position());
  CHECK_EQ(1, s.Get(TBM_GETLINESIZE));
  CHECK_EQ(20, s.Get(TBM_GETPAGESIZE));
}

// Out-of-range positions end at the nearer bound: 150 in the fresh range gives 100, and 3 in the
// range 10 to 20 gives 10.
PROBE(trackbar, SetPosClampsAndNotifiesNothing) {
  struct Case {
    const char* name;
    LONG min, max;  // 0, 0: the fresh range
    LPARAM position;
    LRESULT expected;
  };
  const Case kCases[] = {
      {"inside the range", 0, 0, 37, 37},    {"above the range", 0, 0, 150, 100},
      {"below the range", 0, 0, -5, 0},      {"a set range, above", 10, 20, 25, 20},
      {"a set range, below", 10, 20, 3, 10}, {"the range's end", 0, 100, 100, 100},
  };
  for (const Case& c : kCases) {
    probe::CaseScope scope(c.name);
    Slider s;
    // The last case has a minimum of 0 but a maximum of 100, so it does set its range; only a pair
    // of zeros leaves the fresh one.
    if (c.min || c.max) {
      SendMessageA(s.slider, TBM_SETRANGEMIN, TRUE, c.min);
      SendMessageA(s.slider, TBM_SETRANGEMAX, TRUE, c.max);
    }
    // Recording starts after the range is set, so the record covers TBM_SETPOS alone.
    probe::StartRecording();
    SendMessageA(s.slider, TBM_SETPOS, TRUE, c.position);
    probe::Pump();
    CHECK_EQ(c.expected, s.Position());
    CHECK_SEQUENCE(std::vector<std::string>{}, probe::Recorded());
  }
}

// A key that moves the thumb gives its scroll code and then TB_ENDTRACK. At a bound only the end
// is reported, while a page down from 95 stops at 100 and still counts as a move.
PROBE(trackbar, KeysReportScrollCodesAndEndTrack) {
  struct Case {
    const char* name;
    UINT key;
    LPARAM start;
    std::vector<std::string> expected;
  };
  // Line size 1, page size 10.
  const Case kCases[] = {
      {"right", VK_RIGHT, 50, {"WM_HSCROLL TB_LINEDOWN [pos 51]", "WM_HSCROLL TB_ENDTRACK [pos 51]"}},
      {"down", VK_DOWN, 50, {"WM_HSCROLL TB_LINEDOWN [pos 51]", "WM_HSCROLL TB_ENDTRACK [pos 51]"}},
      {"left", VK_LEFT, 50, {"WM_HSCROLL TB_LINEUP [pos 49]", "WM_HSCROLL TB_ENDTRACK [pos 49]"}},
      {"up", VK_UP, 50, {"WM_HSCROLL TB_LINEUP [pos 49]", "WM_HSCROLL TB_ENDTRACK [pos 49]"}},
      {"page down", VK_NEXT, 50, {"WM_HSCROLL TB_PAGEDOWN [pos 60]", "WM_HSCROLL TB_ENDTRACK [pos 60]"}},
      {"page up", VK_PRIOR, 50, {"WM_HSCROLL TB_PAGEUP [pos 40]", "WM_HSCROLL TB_ENDTRACK [pos 40]"}},
      {"page down near the end", VK_NEXT, 95, {"WM_HSCROLL TB_PAGEDOWN [pos 100]", "WM_HSCROLL TB_ENDTRACK [pos 100]"}},
      {"home", VK_HOME, 50, {"WM_HSCROLL TB_TOP [pos 0]", "WM_HSCROLL TB_ENDTRACK [pos 0]"}},
      {"end", VK_END, 50, {"WM_HSCROLL TB_BOTTOM [pos 100]", "WM_HSCROLL TB_ENDTRACK [pos 100]"}},
      {"right at the end", VK_RIGHT, 100, {"WM_HSCROLL TB_ENDTRACK [pos 100]"}},
      {"left at the start", VK_LEFT, 0, {"WM_HSCROLL TB_ENDTRACK [pos 0]"}},
  };
  for (const Case& c : kCases) {
    probe::CaseScope scope(c.name);
    Slider s;
    SendMessageA(s.slider, TBM_SETLINESIZE, 0, 1);
    // With the fresh page size of 20, a page down from 50 would reach 70 and not the expected 60.
    SendMessageA(s.slider, TBM_SETPAGESIZE, 0, 10);
    SendMessageA(s.slider, TBM_SETPOS, TRUE, c.start);
    SetFocus(s.slider);
    // The text this returns is the bracketed part of each expected line. It shows that the
    // trackbar has already moved when its parent is told. It refers to the slider, so it may run
    // only while that lives.
    probe::StartRecording([&s] { return "pos " + std::to_string(s.Position()); });
    SendMessageA(s.slider, WM_KEYDOWN, c.key, 1);
    // The key must also go up, since that is what ends the tracking.
    SendMessageA(s.slider, WM_KEYUP, c.key, static_cast<LPARAM>(0xC0000001u));
    probe::Pump();
    CHECK_SEQUENCE(c.expected, probe::Recorded());
  }
}

PROBE(trackbar, DragReportsTrackPositionAndEnd) {
  Slider s;
  SendMessageA(s.slider, TBM_SETPOS, TRUE, 20);
  RECT thumb;
  RECT channel;
  SendMessageA(s.slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
  SendMessageA(s.slider, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
  int y = (thumb.top + thumb.bottom) / 2;
  int from = (thumb.left + thumb.right) / 2;
  // On the range 0 to 100 this is near 75. The thumb's width and rounding to pixels shift it, so
  // the check below allows 61 to 89.
  int to = channel.left + (channel.right - channel.left) * 3 / 4;  // about three quarters of the range
  probe::StartRecording();
  SendMessageA(s.slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from, y));
  SendMessageA(s.slider, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to, y));
  SendMessageA(s.slider, WM_LBUTTONUP, 0, MAKELPARAM(to, y));
  probe::Pump();
  // Read back from the control and put into the expected lines, so they hold at whatever position
  // the drag ends.
  LRESULT position = s.Position();
  CHECK(position > 60 && position < 90);
  std::string at = std::to_string(position);
  CHECK_SEQUENCE((std::vector<std::string>{"WM_HSCROLL TB_THUMBTRACK " + at, "WM_HSCROLL TB_THUMBPOSITION " + at,
                                           "WM_HSCROLL TB_ENDTRACK", "WM_HSCROLL TB_ENDTRACK"}),
                 probe::Recorded());
}

// The classic trackbar takes no wheel: a wheel message neither moves it nor
// makes it report anything.
PROBE(trackbar, WheelDoesNotMoveIt) {
  // Position 50 leaves room both ways, so a move in either direction would show.
  for (short delta : {static_cast<short>(-WHEEL_DELTA), static_cast<short>(WHEEL_DELTA)}) {
    probe::CaseScope scope("delta " + std::to_string(delta));
    Slider s;
    SendMessageA(s.slider, TBM_SETPOS, TRUE, 50);
    SetFocus(s.slider);
    probe::StartRecording();
    SendMessageA(s.slider, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), 0);
    probe::Pump();
    CHECK_EQ(50, s.Position());
    CHECK_SEQUENCE(std::vector<std::string>{}, probe::Recorded());
  }
}
