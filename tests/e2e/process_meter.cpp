/*
 * Measures another process's open handles and committed memory and turns the two figures into a
 * line of text. MeasureProcess gets the handle count by filtering the system-wide table by process
 * id, and the memory figure through the process handle. The two readings fail independently, so
 * one may be -1 while the other is good.
 */
#include "process_meter.h"

#include <psapi.h>

#include <cstdio>
#include <vector>

namespace e2e {

namespace {

// SystemHandleInformation: one entry per open handle in the system.
constexpr ULONG kSystemHandleInformation = 16;
constexpr LONG kStatusInfoLengthMismatch = static_cast<LONG>(0xC0000004);

struct HandleEntry {
  ULONG ownerProcessId;
  BYTE objectType;
  BYTE flags;
  USHORT value;
  PVOID object;
  ULONG access;
};

// A count followed directly by that many entries; the array of one marks where they begin.
struct HandleTable {
  ULONG count;
  HandleEntry entries[1];
};

using QuerySystemInformation = LONG(WINAPI*)(ULONG infoClass, PVOID buffer, ULONG size, PULONG needed);

long CountHandles(DWORD processId) {
  auto query = reinterpret_cast<QuerySystemInformation>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
  if (!query) return -1;
  std::vector<BYTE> buffer(1 << 16);
  for (;;) {
    ULONG needed = 0;
    LONG status = query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
    // The table's size isn't known beforehand, so the buffer doubles from 64 KB while it is too
    // small. At 64 MB, after ten doublings, the same status ends in -1.
    if (status == kStatusInfoLengthMismatch && buffer.size() < (64u << 20)) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (status != 0) return -1;
    break;
  }
  const auto* table = reinterpret_cast<const HandleTable*>(buffer.data());
  // Whole entries that fit behind the count, so the loop stays inside the buffer whatever count
  // says.
  const size_t room = (buffer.size() - offsetof(HandleTable, entries)) / sizeof(HandleEntry);
  long count = 0;
  for (ULONG i = 0; i < table->count && i < room; ++i) {
    if (table->entries[i].ownerProcessId == processId) ++count;
  }
  return count;
}

}  // namespace

ProcessUse MeasureProcess(HANDLE process, DWORD processId) {
  ProcessUse use;
  use.handles = CountHandles(processId);
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (GetProcessMemoryInfo(process, &counters, sizeof counters)) {
    use.commit = static_cast<long long>(counters.PagefileUsage);
  }
  return use;
}

std::string Describe(const ProcessUse& use) {
  char text[96];
  std::snprintf(text, sizeof text, "%ld handles, %.2f MB committed", use.handles, use.commit / 1048576.0);
  return text;
}

}  // namespace e2e
