#include "single_instance.h"

#include <program_names.h>

namespace {

// In the session namespace: one copy per user session.
constexpr char kRunningCopyName[] = R412_RUNNING_COPY_EVENT;
// How long a second start waits for the running copy: for the end of its
// start-up (the board's library may take a while to start), and for its
// panel to show itself once it runs.
constexpr DWORD kStartupMilliseconds = 30000;
constexpr DWORD kShowMilliseconds = 3000;

}  // namespace

const UINT WM_ANOTHERSTART = ::RegisterWindowMessageA("R412_PWM_Utility: another start");

// A name taken by another kind of object, or refused to this user, cannot be
// told from no copy at all: then this start runs as the session's copy.
RunningCopy::RunningCopy()
    : m_hEvent(::CreateEventA(nullptr, TRUE, FALSE, kRunningCopyName)),
      m_bAnotherRuns(m_hEvent && ::GetLastError() == ERROR_ALREADY_EXISTS) {}

RunningCopy::~RunningCopy() {
  if (m_hEvent) ::CloseHandle(m_hEvent);
}

// The running copy's process may take the foreground only when this one, the
// start the user just made, lets it.
void RunningCopy::ShowTheOtherCopy() const {
  if (!m_bAnotherRuns || ::WaitForSingleObject(m_hEvent, kStartupMilliseconds) != WAIT_OBJECT_0) return;
  HWND panel = ::FindWindowA(R412_PANEL_CLASS, R412_PANEL_TITLE);
  if (!panel) return;
  DWORD process = 0;
  ::GetWindowThreadProcessId(panel, &process);
  ::AllowSetForegroundWindow(process);
  DWORD_PTR answer = 0;
  ::SendMessageTimeoutA(panel, WM_ANOTHERSTART, 0, 0, SMTO_ABORTIFHUNG, kShowMilliseconds, &answer);
}

void AnnounceRunningCopy() {
  HANDLE event = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, kRunningCopyName);
  if (!event) return;
  ::SetEvent(event);
  ::CloseHandle(event);
}
