// The two functions of the board maker's PWM library, R412_PWM_SDK.dll.
// Both use the C calling convention; the program never looks at their results.
#pragma once

#include <windows.h>

extern "C" {
// Prepares the library; called once per run before any ZETPWM.
int __cdecl ZETPWMInit(void);
// Drives one PWM output: port number, enable (1 on, 0 off), frequency in
// hertz, duty cycle in percent.
int __cdecl ZETPWM(int port, int enable, int frequency, int duty);
}
