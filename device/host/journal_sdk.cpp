// The PWM library on Linux hosts: each call is recorded in the winsim journal
// with its arguments, as the stand-in library logs it, so tests read both the
// same way.
#include <string>

#include <winsim/environment.h>
#include <winsim/journal.h>

#include "R412_PWM_SDK.h"

extern "C" int __cdecl ZETPWMInit(void) {
  winsim::GetJournal().Record({winsim::Kind::Sdk, "ZETPWMInit", {}, {}});
  return 0;
}

extern "C" int __cdecl ZETPWM(int port, int enable, int frequency, int duty) {
  winsim::GetJournal().Record(
      {winsim::Kind::Sdk,
       "ZETPWM",
       {std::to_string(port), std::to_string(enable), std::to_string(frequency), std::to_string(duty)},
       {}});
  winsim::DeviceCallInProgress();
  return 0;
}
