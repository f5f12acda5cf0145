// The shell before its taskbar is up, as early in a logon: a window of the
// taskbar's class, topmost and so found before the real one, refuses every
// icon that Shell_NotifyIcon hands it. It runs on a thread of its own, since
// the shell's calls are messages sent to it while the driver waits.
#pragma once

namespace e2e {

// False when the window could not be made the first of its class.
bool StartUnreadyTaskbar();
// Removes it (nothing when there is none): the real taskbar takes icons again.
void StopUnreadyTaskbar();

}  // namespace e2e
