// The copy of the program that runs in this Windows session, asked to end as
// "Exit" in its tray menu ends it, through pwmctl's exchange: before the
// installer replaces the program's files, and before the uninstaller removes
// them. Nothing is lost by it: the program saves every change at once, and
// the board keeps its last setting.
#pragma once

#include <windows.h>

struct Closing {
  enum class Result {
    NoneRunning,  // no copy runs in this session
    Closed,       // a copy ran, and it was asked to end; `process` is ending
    Ending,       // a copy was ending already; `process` is ending
    Busy,         // it refused: a message box or its About box is open
    NoAnswer,     // it did not answer in time
    Refused,      // it cannot be asked: another account's copy, another version, or not the program's pipe
  };
  Result result = Result::NoneRunning;
  DWORD process = 0;  // for Closed and Ending: the process to wait for
};

Closing CloseRunningCopy();
