// The registry under HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE: keys, values,
// access rights, open handles, and Windows' result codes. A string value is
// kept as it was written: the ANSI functions write and read ANSI text, the
// wide ones UTF-16, and no value is read through the other kind.
#include "registry.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>

#include "code_pages.h"
#include "processes.h"
#include "text.h"
#include "winsim/environment.h"
#include "winsim/journal.h"

using namespace winsim;

namespace {

// A request with either of these bits counts as a write request in WriteRefused. KEY_WRITE and
// KEY_ALL_ACCESS contain both, so they count as well.
constexpr REGSAM kWriteRights = KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

// Empty parts are dropped, so leading, trailing and doubled backslashes make no difference:
// "\A\\B\" gives "A" and "B". DeleteKey and DeleteRegistryTree rely on this when they build a
// parent path that ends in a backslash.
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
  Registry& registry = TheRegistry();
  // The predefined roots return before `open` is written. Callers start with a null pointer and
  // skip the check of the handle's access rights when it is still null.
  if (handle == HKEY_CURRENT_USER) return registry.currentUser;
  if (handle == HKEY_LOCAL_MACHINE) return registry.localMachine;
  auto it = registry.openKeys.find(handle);
  if (it == registry.openKeys.end()) return nullptr;
  if (open) *open = &it->second;
  // A key marked deleted is still returned while a handle is open on it. The caller has to test
  // `deleted` itself, which is how ERROR_KEY_DELETED is told apart from ERROR_INVALID_HANDLE.
  return it->second.key;
}

// Gives the start of a journalled path. A subkey "Sub" opened through the third handle reads
// "#3\Sub", not its full path.
std::string RootName(HKEY root) {
  if (root == HKEY_CURRENT_USER) return "HKCU";
  if (root == HKEY_LOCAL_MACHINE) return "HKLM";
  auto it = TheRegistry().openKeys.find(root);
  return it == TheRegistry().openKeys.end() ? "?" : "#" + std::to_string(it->second.ordinal);
}

// An open key by the order in which it was opened: "#1" is the first.
std::string Handle(HKEY key) {
  auto it = TheRegistry().openKeys.find(key);
  return it == TheRegistry().openKeys.end() ? "(not open)" : "#" + std::to_string(it->second.ordinal);
}

// Hands the result back unchanged, so that an exit can journal and return in one statement.
LSTATUS Recorded(const std::string& call, std::vector<std::string> arguments, LSTATUS result) {
  TheJournal().Record({Kind::Registry, call, std::move(arguments), std::to_string(result)});
  return result;
}

// Goes down one part at a time and matches names by their upper-case form. An empty path gives
// back the starting key itself. Without `create` the first missing part ends the walk with null;
// with it, that part and the ones after it are made.
std::shared_ptr<RegistryKey> Walk(std::shared_ptr<RegistryKey> key, const std::string& path, bool create) {
  std::string walked = key->path;
  for (const std::string& part : SplitPath(path)) {
    walked += "\\" + part;
    auto it = key->subkeys.find(Upper(part));
    // A child marked deleted counts as missing. With `create` a fresh record takes its place in
    // the map, while handles on the old record go on seeing the deleted one.
    if (it == key->subkeys.end() || it->second->deleted) {
      if (!create) return nullptr;
      auto child = std::make_shared<RegistryKey>();
      // The path keeps the spelling used by the call that made the key; the map holds only the
      // upper-case name. RegEnumKeyExA reads the name it reports from here.
      child->path = walked;
      // Passed down from the parent, so that the rule for HKEY_LOCAL_MACHINE in WriteRefused holds
      // at any depth.
      child->machine = key->machine;
      key->subkeys[Upper(part)] = child;
      key = child;
    } else {
      key = it->second;
    }
  }
  return key;
}

HKEY NewHandle(std::shared_ptr<RegistryKey> key, REGSAM access) {
  Registry& registry = TheRegistry();
  HKEY handle = reinterpret_cast<HKEY>(registry.nextKey);
  registry.nextKey += 4;
  // The access asked for is stored with the handle, and later calls on values check that mask, not
  // the key's denial. A denial set after the key was opened therefore does not stop writes through
  // that handle.
  registry.openKeys[handle] = OpenKey{std::move(key), access, registry.nextKeyOrdinal++};
  return handle;
}

// Marks the key deleted (handles open on it see ERROR_KEY_DELETED) and
// takes it out of its parent; a key with subkeys stays.
LSTATUS DeleteKey(const std::shared_ptr<RegistryKey>& root, const std::string& path) {
  std::vector<std::string> parts = SplitPath(path);
  // An empty path would name the starting key itself, which has no parent here to be taken out of.
  if (parts.empty()) return ERROR_INVALID_PARAMETER;
  std::string leaf = parts.back();
  parts.pop_back();
  std::string parentPath;
  // "Software\Acme\App" splits into the leaf "App" and the parent path "Software\Acme\". With a
  // single part the parent path is empty, and Walk returns `root` as the parent.
  for (const std::string& part : parts) parentPath += part + "\\";
  auto parent = Walk(root, parentPath, false);
  auto key = parent ? Walk(parent, leaf, false) : nullptr;
  if (!key) return ERROR_FILE_NOT_FOUND;
  bool hasSubkeys =
      std::any_of(key->subkeys.begin(), key->subkeys.end(), [](const auto& entry) { return !entry.second->deleted; });
  if (hasSubkeys) return ERROR_ACCESS_DENIED;
  // Open handles share this record, so the mark reaches them even after the parent has let go of
  // it.
  key->deleted = true;
  parent->subkeys.erase(Upper(leaf));
  return ERROR_SUCCESS;
}

// Write access to a key: refused by a denial the test set, and under
// HKEY_LOCAL_MACHINE to every process without administrator rights.
bool WriteRefused(const RegistryKey& key, REGSAM access) {
  if (!(access & kWriteRights)) return false;
  return key.denyWrite || (key.machine && !IsElevated(TheProcesses().current));
}

// Serves the functions that take a root and a path directly. Unlike KeyOf it accepts no opened
// key.
std::shared_ptr<RegistryKey> RootOf(HKEY root) {
  if (root == HKEY_LOCAL_MACHINE) return TheRegistry().localMachine;
  if (root == HKEY_CURRENT_USER) return TheRegistry().currentUser;
  Fatal("a registry root other than HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE");
}

std::string TypeName(DWORD type) {
  switch (type) {
    case REG_NONE: return "REG_NONE";
    case REG_SZ: return "REG_SZ";
    case REG_EXPAND_SZ: return "REG_EXPAND_SZ";
    case REG_BINARY: return "REG_BINARY";
    case REG_DWORD: return "REG_DWORD";
    case REG_MULTI_SZ: return "REG_MULTI_SZ";
    case REG_QWORD: return "REG_QWORD";
    default: return "type " + std::to_string(type);
  }
}

// A 4-byte REG_DWORD as a signed number, anything else as its bytes in hex.
std::string DataText(const RegistryValue& value) {
  std::ostringstream out;
  // The number is signed, so the bytes FF FF FF FF are shown as "-1". A REG_DWORD of another
  // length falls through to the hex form, where bytes are not padded: 41 00 reads "bytes 41 0",
  // and no data reads "bytes".
  if (value.type == REG_DWORD && value.data.size() == 4) {
    int32_t number;
    std::memcpy(&number, value.data.data(), 4);
    out << number;
  } else {
    out << "bytes";
    for (BYTE b : value.data) out << " " << std::hex << static_cast<int>(b) << std::dec;
  }
  return out.str();
}

// Serves both the ANSI and the wide query. The stored bytes are returned exactly as they are, with
// no terminating NUL added and no conversion. A call without a buffer only asks for the type and
// the size.
LSTATUS QueryValue(const char* call, HKEY hKey, const std::string& name, LPDWORD lpReserved, LPDWORD lpType,
                   LPBYTE lpData, LPDWORD lpcbData) {
  auto result = [&](LSTATUS code) { return Recorded(call, {Handle(hKey), name}, code); };
  OpenKey* open = nullptr;
  auto key = KeyOf(hKey, &open);
  if (!key) return result(ERROR_INVALID_HANDLE);
  if (lpReserved || (lpData && !lpcbData)) return result(ERROR_INVALID_PARAMETER);
  if (open && !(open->access & KEY_QUERY_VALUE)) return result(ERROR_ACCESS_DENIED);
  if (key->deleted) return result(ERROR_KEY_DELETED);
  auto it = key->values.find(Upper(name));
  if (it == key->values.end()) {
    if (lpType) *lpType = REG_NONE;
    // The count is set to zero only for a size query; when a buffer was passed, its count stays as
    // the caller set it.
    if (!lpData && lpcbData) *lpcbData = 0;
    return result(ERROR_FILE_NOT_FOUND);
  }
  const RegistryValue& value = it->second;
  auto size = static_cast<DWORD>(value.data.size());
  if (lpType) *lpType = value.type;
  if (lpData) {
    // With 5 bytes stored and room for 4, the count becomes 5, the buffer is left untouched and
    // the call ends in ERROR_MORE_DATA. The type has been given by then, so the caller can enlarge
    // the buffer and ask again.
    if (*lpcbData < size) {
      *lpcbData = size;
      return result(ERROR_MORE_DATA);
    }
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (size != 0) std::memcpy(lpData, value.data.data(), size);
  }
  if (lpcbData) *lpcbData = size;
  return result(ERROR_SUCCESS);
}

LSTATUS SetValue(const char* call, HKEY hKey, const std::string& name, const RegistryValue& value,
                 const std::string& shown) {
  auto result = [&](LSTATUS code) { return Recorded(call, {Handle(hKey), name, TypeName(value.type), shown}, code); };
  OpenKey* open = nullptr;
  auto key = KeyOf(hKey, &open);
  if (!key) return result(ERROR_INVALID_HANDLE);
  if (open && !(open->access & KEY_SET_VALUE)) return result(ERROR_ACCESS_DENIED);
  if (key->deleted) return result(ERROR_KEY_DELETED);
  Registry& registry = TheRegistry();
  // The prepared failure is used up by one write and comes after the checks above. A write refused
  // by one of them leaves it waiting for the next.
  if (registry.failNextWrite) {
    registry.failNextWrite = false;
    return result(registry.writeError);
  }
  // Replaces type and data together. Names that differ only in case share one entry.
  key->values[Upper(name)] = value;
  return result(ERROR_SUCCESS);
}

// Value names of the wide functions; the registry keeps names as ANSI text.
std::string NarrowName(LPCWSTR name) { return AnsiFromUtf16(name); }

}  // namespace

namespace winsim {

// Makes the key when it is missing, because the denial is kept in the key's record. The key exists
// from then on.
void DenyRegistryWrite(const std::string& subKey) { Walk(TheRegistry().currentUser, subKey, true)->denyWrite = true; }

void AllowRegistryWrite(const std::string& subKey) {
  if (auto key = Walk(TheRegistry().currentUser, subKey, false)) key->denyWrite = false;
}

// Only RegOpenKeyExA looks at this; RegCreateKeyExA neither fails by it nor uses it up.
void FailNextRegistryOpen(LSTATUS error) {
  TheRegistry().failNextOpen = true;
  TheRegistry().openError = error;
}

void FailNextRegistryWrite(LSTATUS error) {
  TheRegistry().failNextWrite = true;
  TheRegistry().writeError = error;
}

bool RegistryKeyExists(const std::string& subKey) { return RegistryKeyExists(HKEY_CURRENT_USER, subKey); }

bool RegistryKeyExists(HKEY root, const std::string& subKey) { return Walk(RootOf(root), subKey, false) != nullptr; }

std::optional<RegistryData> StoredRegistryValue(const std::string& subKey, const std::string& name) {
  return StoredRegistryValue(HKEY_CURRENT_USER, subKey, name);
}

// Reads the tree directly, without a handle, an access check or a journal entry, and returns a
// copy. A missing key and a missing value both give nullopt.
std::optional<RegistryData> StoredRegistryValue(HKEY root, const std::string& subKey, const std::string& name) {
  auto key = Walk(RootOf(root), subKey, false);
  if (!key) return std::nullopt;
  auto it = key->values.find(Upper(name));
  if (it == key->values.end()) return std::nullopt;
  return RegistryData{it->second.type, it->second.data};
}

// The key keeps its own record (and with it a write denial); a missing one
// is made.
void ReplaceRegistryKey(const std::string& subKey, const std::optional<std::vector<NamedRegistryData>>& values) {
  ReplaceRegistryKey(HKEY_CURRENT_USER, subKey, values);
}

void ReplaceRegistryKey(HKEY root, const std::string& subKey,
                        const std::optional<std::vector<NamedRegistryData>>& values) {
  // No list and an empty list differ: the first deletes the key under DeleteKey's rules, the
  // second leaves it in place without values.
  if (!values) {
    DeleteKey(RootOf(root), subKey);
    return;
  }
  auto key = Walk(RootOf(root), subKey, true);
  // Only the values are replaced. Subkeys stay, and handles already open on the key see the new
  // values.
  key->values.clear();
  for (const NamedRegistryData& value : *values) key->values[Upper(value.name)] = RegistryValue{value.type, value.data};
}

namespace {
void MarkDeleted(RegistryKey& key) {
  key.deleted = true;
  // Each descendant is marked before the map lets go of it, since a handle open on one keeps its
  // record alive and has to find it deleted.
  for (auto& entry : key.subkeys) MarkDeleted(*entry.second);
  key.subkeys.clear();
}
}  // namespace

// Works under HKEY_CURRENT_USER and, unlike DeleteKey, takes the subkeys along.
void DeleteRegistryTree(const std::string& subKey) {
  Registry& registry = TheRegistry();
  std::vector<std::string> parts = SplitPath(subKey);
  if (parts.empty()) return;
  std::string leaf = parts.back();
  parts.pop_back();
  std::string parentPath;
  for (const std::string& part : parts) parentPath += part + "\\";
  auto parent = Walk(registry.currentUser, parentPath, false);
  auto key = parent ? Walk(parent, leaf, false) : nullptr;
  if (!key) return;
  MarkDeleted(*key);
  parent->subkeys.erase(Upper(leaf));
}

size_t OpenRegistryHandles() { return TheRegistry().openKeys.size(); }

}  // namespace winsim

extern "C" {

// Opens and creates record the key's path, the access asked for and the
// handle given back ("-" for none).
LSTATUS WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM samDesired, PHKEY phkResult) {
  Registry& registry = TheRegistry();
  std::string path = RootName(hKey) + "\\" + (lpSubKey ? lpSubKey : "");
  auto result = [&](LSTATUS code, HKEY handle) {
    return Recorded("RegOpenKeyExA", {path, Hex(samDesired), handle ? Handle(handle) : "-"}, code);
  };
  if (!phkResult) return result(ERROR_INVALID_PARAMETER, nullptr);
  // Tested before the root handle and the path, so an open that would have failed anyway also uses
  // up the prepared error.
  if (registry.failNextOpen) {
    registry.failNextOpen = false;
    return result(registry.openError, nullptr);
  }
  auto root = KeyOf(hKey);
  if (!root) return result(ERROR_INVALID_HANDLE, nullptr);
  // A null or empty subkey yields a further handle on the same key, with its own access rights and
  // ordinal.
  auto key = Walk(root, lpSubKey ? lpSubKey : "", false);
  if (!key) return result(ERROR_FILE_NOT_FOUND, nullptr);
  if (WriteRefused(*key, samDesired)) return result(ERROR_ACCESS_DENIED, nullptr);
  *phkResult = NewHandle(key, samDesired);
  // NewHandle has to run first, because the journal looks up the ordinal of a handle that is
  // already in the table.
  return result(ERROR_SUCCESS, *phkResult);
}

LSTATUS WINAPI RegCreateKeyExA(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD, REGSAM samDesired,
                               const LPSECURITY_ATTRIBUTES, PHKEY phkResult, LPDWORD lpdwDisposition) {
  std::string subKey = lpSubKey ? lpSubKey : "";
  std::string path = RootName(hKey) + "\\" + subKey;
  auto result = [&](LSTATUS code, HKEY handle) {
    return Recorded("RegCreateKeyExA", {path, Hex(samDesired), handle ? Handle(handle) : "-"}, code);
  };
  if (!phkResult) return result(ERROR_INVALID_PARAMETER, nullptr);
  auto root = KeyOf(hKey);
  if (!root) return result(ERROR_INVALID_HANDLE, nullptr);
  // Looks without creating first. This tells the disposition, and lets the next line refuse a
  // process without administrator rights before anything is made under HKEY_LOCAL_MACHINE,
  // whatever access it asked for.
  auto found = Walk(root, subKey, false);
  if (!found && root->machine && !IsElevated(TheProcesses().current)) return result(ERROR_ACCESS_DENIED, nullptr);
  auto key = found ? found : Walk(root, subKey, true);
  if (WriteRefused(*key, samDesired)) return result(ERROR_ACCESS_DENIED, nullptr);
  bool existed = found != nullptr;
  if (lpdwDisposition) *lpdwDisposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  *phkResult = NewHandle(key, samDesired);
  return result(ERROR_SUCCESS, *phkResult);
}

LSTATUS WINAPI RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                                LPDWORD lpcbData) {
  // A null name stands for the key's default value, kept under the empty name.
  return QueryValue("RegQueryValueExA", hKey, lpValueName ? lpValueName : "", lpReserved, lpType, lpData, lpcbData);
}

LSTATUS WINAPI RegQueryValueExW(HKEY hKey, LPCWSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType, LPBYTE lpData,
                                LPDWORD lpcbData) {
  return QueryValue("RegQueryValueExW", hKey, NarrowName(lpValueName), lpReserved, lpType, lpData, lpcbData);
}

LSTATUS WINAPI RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  RegistryValue value{dwType, lpData ? std::vector<BYTE>(lpData, lpData + cbData) : std::vector<BYTE>()};
  // A string whose last byte is not NUL gets the byte just past it when that
  // one is NUL: Windows reads it, taking it for a terminator left uncounted.
  if ((dwType == REG_SZ || dwType == REG_EXPAND_SZ) && lpData && cbData != 0 && lpData[cbData - 1] != 0 &&
      lpData[cbData] == 0) {
    // For "abc" passed with a count of 3 and followed by a NUL, 4 bytes are stored, and a later
    // query reports a size of 4.
    value.data.push_back(0);
  }
  return SetValue("RegSetValueExA", hKey, lpValueName ? lpValueName : "", value, DataText(value));
}

// UTF-16 strings are journalled as their text, without a terminating NUL.
LSTATUS WINAPI RegSetValueExW(HKEY hKey, LPCWSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData) {
  RegistryValue value{dwType, lpData ? std::vector<BYTE>(lpData, lpData + cbData) : std::vector<BYTE>()};
  std::string shown = DataText(value);
  // Changes only the journalled text; the stored bytes keep their NUL. An odd byte count cannot be
  // whole UTF-16 units, so such data stays in the hex form.
  if ((dwType == REG_SZ || dwType == REG_EXPAND_SZ) && cbData % 2 == 0) {
    std::u16string text(cbData / 2, u'\0');
    if (cbData) std::memcpy(&text[0], lpData, cbData);
    if (!text.empty() && text.back() == u'\0') text.pop_back();
    shown = AnsiFromUtf16(text.data(), text.size());
  }
  return SetValue("RegSetValueExW", hKey, NarrowName(lpValueName), value, shown);
}

// The subkeys in name order by their lower-case names, as under Wine; a name
// that does not fit with its NUL leaves the buffer and the count as they were.
LSTATUS WINAPI RegEnumKeyExA(HKEY hKey, DWORD dwIndex, LPSTR lpName, LPDWORD lpcchName, LPDWORD lpReserved, LPSTR,
                             LPDWORD, PFILETIME) {
  auto result = [&](LSTATUS code) { return Recorded("RegEnumKeyExA", {Handle(hKey), std::to_string(dwIndex)}, code); };
  OpenKey* open = nullptr;
  auto key = KeyOf(hKey, &open);
  if (!key) return result(ERROR_INVALID_HANDLE);
  if (lpReserved || !lpName || !lpcchName) return result(ERROR_INVALID_PARAMETER);
  if (open && !(open->access & KEY_ENUMERATE_SUB_KEYS)) return result(ERROR_ACCESS_DENIED);
  if (key->deleted) return result(ERROR_KEY_DELETED);
  std::vector<std::string> names;
  // The list is built anew for each call, so an index holds only while the subkeys stay the same.
  // With A, B and C, deleting A after reading index 0 makes index 1 give C, and B is passed over.
  for (const auto& entry : key->subkeys) {
    if (!entry.second->deleted) names.push_back(entry.second->path.substr(entry.second->path.rfind('\\') + 1));
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    // Lower-case order differs from upper-case order for characters between "Z" and "a": "A_"
    // comes before "AB" here, but after it when both are in upper case.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
  });
  if (dwIndex >= names.size()) return result(ERROR_NO_MORE_ITEMS);
  const std::string& name = names[dwIndex];
  // The count passed in includes the NUL, the one given back does not: "Acme" needs room for 5 and
  // reports 4.
  if (name.size() + 1 > *lpcchName) return result(ERROR_MORE_DATA);
  std::memcpy(lpName, name.c_str(), name.size() + 1);
  *lpcchName = static_cast<DWORD>(name.size());
  return result(ERROR_SUCCESS);
}

LSTATUS WINAPI RegDeleteKeyA(HKEY hKey, LPCSTR lpSubKey) {
  std::string path = lpSubKey ? lpSubKey : "";
  auto result = [&](LSTATUS code) { return Recorded("RegDeleteKeyA", {RootName(hKey) + "\\" + path}, code); };
  auto root = KeyOf(hKey);
  if (!root) return result(ERROR_INVALID_HANDLE);
  // A null or empty subkey ends in DeleteKey's ERROR_INVALID_PARAMETER, so the key behind `hKey`
  // cannot delete itself this way.
  return result(DeleteKey(root, path));
}

LSTATUS WINAPI RegCloseKey(HKEY hKey) {
  Registry& registry = TheRegistry();
  auto it = registry.openKeys.find(hKey);
  if (it == registry.openKeys.end()) {
    // Closing this predefined root succeeds, changes nothing and leaves no journal entry.
    if (hKey == HKEY_CURRENT_USER) return ERROR_SUCCESS;
    return Recorded("RegCloseKey", {Handle(hKey)}, ERROR_INVALID_HANDLE);
  }
  // Taken before the erase; afterwards the lookup would find nothing and give "(not open)".
  std::string handle = Handle(hKey);
  registry.openKeys.erase(it);
  return Recorded("RegCloseKey", {handle}, ERROR_SUCCESS);
}

}  // extern "C"
