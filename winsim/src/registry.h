// The registry's records: HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE, the open
// handles, and the faults a test sets.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "desktop.h"

namespace winsim {

struct RegistryValue {
  DWORD type = REG_NONE;
  std::vector<BYTE> data;
};

struct RegistryKey {
  std::map<std::string, RegistryValue> values;                  // by upper-case name
  std::map<std::string, std::shared_ptr<RegistryKey>> subkeys;  // by upper-case name
  std::string path;                                             // as first created, for the journal
  bool deleted = false;
  bool denyWrite = false;
  bool machine = false;  // under HKEY_LOCAL_MACHINE: written by elevated processes only
};

struct OpenKey {
  std::shared_ptr<RegistryKey> key;
  REGSAM access = 0;
  int ordinal = 0;
};

struct Registry {
  std::shared_ptr<RegistryKey> currentUser = Root("HKCU", false);
  std::shared_ptr<RegistryKey> localMachine = Root("HKLM", true);
  std::map<HKEY, OpenKey> openKeys;
  uintptr_t nextKey = 0x60010;
  int nextKeyOrdinal = 1;
  bool failNextOpen = false;
  LSTATUS openError = ERROR_ACCESS_DENIED;
  bool failNextWrite = false;
  LSTATUS writeError = ERROR_ACCESS_DENIED;

  static std::shared_ptr<RegistryKey> Root(const char* name, bool machine) {
    auto root = std::make_shared<RegistryKey>();
    root->path = name;
    root->machine = machine;
    return root;
  }
};

}  // namespace winsim
