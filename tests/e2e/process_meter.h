// What another process holds, read from outside: its kernel handles and its
// commit charge. A program that leaks shows both growing over a long run.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace e2e {

struct ProcessUse {
  long handles = -1;      // kernel handles of every kind, registry keys included; -1: unknown
  long long commit = -1;  // private committed bytes (PagefileUsage); -1: unknown
};

// Reads the system handle table, which lists every process's handles (a
// process's own handle count reads 0 under Wine), and the process's memory
// counters.
ProcessUse MeasureProcess(HANDLE process, DWORD processId);

// "37 handles, 2.71 MB committed"
std::string Describe(const ProcessUse& use);

}  // namespace e2e
