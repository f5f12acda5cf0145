// The board's library before anything else at start-up: a program that cannot
// use it says so in its own message and ends.
#pragma once

// True when R412_PWM_SDK.dll is loaded from the program's folder with both of
// its functions. Otherwise shows the message that names the library, the
// folder and what to do, puts the reason (ERROR_MOD_NOT_FOUND, ...) into
// `exitCode`, and returns false once the user has read it.
bool BoardLibraryReady(int& exitCode);
