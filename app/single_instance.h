// One copy of the program per session. The running copy holds a named event
// in the session namespace for as long as its panel runs, and sets it once
// start-up is over; a second start finds the event, waits for it, asks the
// running copy's panel to show itself and come to the front, and ends.
#pragma once

#include <windows.h>

// The panel's message to itself once start-up is over (the window is then in
// the tray).
constexpr UINT WM_STARTUPDONE = WM_APP + 1;
// The message a second start sends the running copy's panel: show yourself as
// a double-click on the tray icon would, and come to the front.
extern const UINT WM_ANOTHERSTART;

class RunningCopy {
 public:
  // Claims the session's name, or finds that another copy holds it.
  RunningCopy();
  ~RunningCopy();
  RunningCopy(const RunningCopy&) = delete;
  RunningCopy& operator=(const RunningCopy&) = delete;

  bool AnotherRuns() const { return m_bAnotherRuns; }
  // For a second start: once the other copy's start-up is over (half a minute
  // at most), asks its panel to show itself and come to the front. A copy
  // that cannot be reached in time is left alone.
  void ShowTheOtherCopy() const;

 private:
  HANDLE m_hEvent;
  bool m_bAnotherRuns;
};

// For the running copy's panel, once start-up is over.
void AnnounceRunningCopy();
