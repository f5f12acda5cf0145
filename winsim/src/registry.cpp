// The registry under HKEY_CURRENT_USER: keys, values, access rights, open
// handles, and Windows' result codes.
#include <algorithm>
#include <cstring>
#include <sstream>

#include "state.h"

using namespace winsim;

namespace {

constexpr REGSAM kWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '\\') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

// The key a handle stands for: a predefined root or an open key.
std::shared_ptr<RegistryKey> KeyOf(HKEY handle, OpenKey** open = nullptr) {
  if (handle == HKEY_CURRENT_USER) return S().currentUser;
  auto it = S().openKeys.find(handle);
  if (it == S().openKeys.end()) return nullptr;
  if (open) *open = &it->second;
  return it->second.key;
}

std::string RootName(HKEY root) {
  if (root == HKEY_CURRENT_USER) return "HKCU";
  auto it = S().openKeys.find(root);
  return it == S().openKeys.end() ? "?" : "#" + std::to_string(it->second.ordinal);
}

std::string Handle(HKEY key) {
  auto it = S().openKeys.find(key);
  return it == S().openKeys.end() ? "(not open)" : "#" + std::to_string(it->second.ordinal);
}

std::shared_ptr<RegistryKey> Walk(std::shared_ptr<RegistryKey> key, const std::string& path, bool create) {
  std::string walked = key->path;
  for (const std::string& part : SplitPath(path)) {
    walked += "\\" + part;
    auto it = key->subkeys.find(Upper(part));
    if (it == key->subkeys.end() || it->second->deleted) {
      if (!create) return nullptr;
      auto child = std::make_shared<RegistryKey>();
      child->path = walked;
      key->subkeys[Upper(part)] = child;
      key = child;
    } else {
      key = it->second;
    }
  }
  return key;
}

HKEY NewHandle(std::shared_ptr<RegistryKey> key, REGSAM access) {
  Sim& sim = S();
  HKEY handle = reinterpret_cast<HKEY>(sim.nextKey);
  sim.nextKey += 4;
  sim.openKeys[handle] = OpenKey{std::move(key), access, sim.nextKeyOrdinal++};
  return handle;
}

std::string Describe(const RegistryValue& value) {
  std::ostringstream out;
  if (value.type == REG_DWORD && value.data.size() == 4) {
    int32_t number;
    std::memcpy(&number, value.data.data(), 4);
    out << "REG_DWORD " << number;
  } else {
    out << "type " << value.type << " bytes";
    for (BYTE b : value.data) out << " " << std::hex << static_cast<int>(b) << std::dec;
  }
  return out.str();
}

}  // namespace

namespace winsim {

void DenyRegistryWrite(const std::string& subKey) { Walk(S().currentUser, subKey, true)->denyWrite = true; }

size_t OpenRegistryHandles() { return S().openKeys.size(); }

}  // namespace winsim

extern "C" {

LSTATUS WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
  Sim& sim = S();
  std::string path = lpSubKey ? lpSubKey : "";
  std::string what = "RegOpenKeyExA " + RootName(hKey) + "\\" + path + " access 0x" + [&] {
    std::ostringstream hex;
    hex << std::hex << std::uppercase << samDesired;
    return hex.str();
  }();
  auto result = [&](LSTATUS code, HKEY handle) {
    sim.journal.Record(Kind::Registry, what + " -> " + std::to_string(code) + (handle ? " " + Handle(handle) : ""));
    return code;
  };
  if (!phkResult) return result(ERROR_INVALID_PARAMETER, nullptr);
  if (sim.failRegistryOpen) {
    sim.failRegistryOpen = false;
    return result(sim.registryOpenError, nullptr);
  }
  auto root = KeyOf(hKey);
  if (!root) return result(ERROR_INVALID_HANDLE, nullptr);
  auto key = Walk(root, path, false);
  if (!key) return result(ERROR_FILE_NOT_FOUND, nullptr);
  if (key->denyWrite && (samDesired & kWriteRights)) return result(ERROR_ACCESS_DENIED, nullptr);
  *phkResult = NewHandle(key, samDesired);
  return result(ERROR_SUCCESS, *phkResult);
}

LSTATUS WINAPI RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD, REGSAM samDesired,
                               const LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition) {
  Sim& sim = S();
  std::string path = lpSubKey ? lpSubKey : "";
  std::string what = "RegCreateKeyExA " + RootName(hKey) + "\\" + path;
  auto result = [&](LSTATUS code, HKEY handle) {
    sim.journal.Record(Kind::Registry, what + " -> " + std::to_string(code) + (handle ? " " + Handle(handle) : ""));
    return code;
  };
  if (!phkResult) return result(ERROR_INVALID_PARAMETER, nullptr);
  auto root = KeyOf(hKey);
  if (!root) return result(ERROR_INVALID_HANDLE, nullptr);
  bool existed = Walk(root, path, false) != nullptr;
  auto key = Walk(root, path, true);
  if (key->denyWrite && (samDesired & kWriteRights)) return result(ERROR_ACCESS_DENIED, nullptr);
  if (lpdwDisposition) *lpdwDisposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  *phkResult = NewHandle(key, samDesired);
  return result(ERROR_SUCCESS, *phkResult);
}

LSTATUS WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                                LPDWORD lpcbData) {
  Sim& sim = S();
  std::string name = lpValueName ? lpValueName : "";
  std::string what = "RegQueryValueExA " + Handle(hKey) + " " + name;
  auto result = [&](LSTATUS code) {
    sim.journal.Record(Kind::Registry, what + " -> " + std::to_string(code));
    return code;
  };
  OpenKey* open = nullptr;
  auto key = KeyOf(hKey, &open);
  if (!key) return result(ERROR_INVALID_HANDLE);
  if (lpReserved || (lpData && !lpcbData)) return result(ERROR_INVALID_PARAMETER);
  if (open && !(open->access & KEY_QUERY_VALUE)) return result(ERROR_ACCESS_DENIED);
  if (key->deleted) return result(ERROR_KEY_DELETED);
  auto it = key->values.find(Upper(name));
  if (it == key->values.end()) {
    if (lpType) *lpType = REG_NONE;
    if (!lpData && lpcbData) *lpcbData = 0;
    return result(ERROR_FILE_NOT_FOUND);
  }
  const RegistryValue& value = it->second;
  auto size = static_cast<DWORD>(value.data.size());
  if (lpType) *lpType = value.type;
  if (lpData) {
    if (*lpcbData < size) {
      *lpcbData = size;
      return result(ERROR_MORE_DATA);
    }
    if (size != 0) std::memcpy(lpData, value.data.data(), size);
  }
  if (lpcbData) *lpcbData = size;
  return result(ERROR_SUCCESS);
}

LSTATUS WINAPI RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  Sim& sim = S();
  std::string name = lpValueName ? lpValueName : "";
  RegistryValue value{dwType, lpData ? std::vector<BYTE>(lpData, lpData + cbData) : std::vector<BYTE>()};
  // A string whose last byte is not NUL gets the byte just past it when that
  // one is NUL: Windows reads it, taking it for a terminator left uncounted.
  if ((dwType == REG_SZ || dwType == REG_EXPAND_SZ) && lpData && cbData != 0 && lpData[cbData - 1] != 0 &&
      lpData[cbData] == 0) {
    value.data.push_back(0);
  }
  std::string what = "RegSetValueExA " + Handle(hKey) + " " + name + " " + Describe(value);
  auto result = [&](LSTATUS code) {
    sim.journal.Record(Kind::Registry, what + " -> " + std::to_string(code));
    return code;
  };
  OpenKey* open = nullptr;
  auto key = KeyOf(hKey, &open);
  if (!key) return result(ERROR_INVALID_HANDLE);
  if (open && !(open->access & KEY_SET_VALUE)) return result(ERROR_ACCESS_DENIED);
  if (key->deleted) return result(ERROR_KEY_DELETED);
  key->values[Upper(name)] = value;
  return result(ERROR_SUCCESS);
}

LSTATUS WINAPI RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) {
  OpenKey* open = nullptr;
  auto key = KeyOf(hKey, &open);
  if (!key) return ERROR_INVALID_HANDLE;
  if (open && !(open->access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  return key->values.erase(Upper(lpValueName ? lpValueName : "")) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

LSTATUS WINAPI RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) {
  Sim& sim = S();
  std::string path = lpSubKey ? lpSubKey : "";
  std::string what = "RegDeleteKeyA " + RootName(hKey) + "\\" + path;
  auto result = [&](LSTATUS code) {
    sim.journal.Record(Kind::Registry, what + " -> " + std::to_string(code));
    return code;
  };
  auto root = KeyOf(hKey);
  if (!root) return result(ERROR_INVALID_HANDLE);
  std::vector<std::string> parts = SplitPath(path);
  if (parts.empty()) return result(ERROR_INVALID_PARAMETER);
  std::string leaf = parts.back();
  parts.pop_back();
  std::string parentPath;
  for (const std::string& part : parts) parentPath += part + "\\";
  auto parent = Walk(root, parentPath, false);
  auto key = parent ? Walk(parent, leaf, false) : nullptr;
  if (!key) return result(ERROR_FILE_NOT_FOUND);
  bool hasSubkeys =
      std::any_of(key->subkeys.begin(), key->subkeys.end(), [](const auto& entry) { return !entry.second->deleted; });
  if (hasSubkeys) return result(ERROR_ACCESS_DENIED);
  key->deleted = true;
  parent->subkeys.erase(Upper(leaf));
  return result(ERROR_SUCCESS);
}

LSTATUS WINAPI RegCloseKey(HKEY hKey) {
  Sim& sim = S();
  auto it = sim.openKeys.find(hKey);
  if (it == sim.openKeys.end()) {
    if (hKey == HKEY_CURRENT_USER) return ERROR_SUCCESS;
    sim.journal.Record(Kind::Registry, "RegCloseKey (not open) -> 6");
    return ERROR_INVALID_HANDLE;
  }
  sim.journal.Record(Kind::Registry, "RegCloseKey #" + std::to_string(it->second.ordinal) + " -> 0");
  sim.openKeys.erase(it);
  return ERROR_SUCCESS;
}

}  // extern "C"
