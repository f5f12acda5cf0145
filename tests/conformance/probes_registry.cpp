// The registry under HKEY_CURRENT_USER: the result codes the settings store
// meets, value sizes, and a key that refuses writing.
#include "platform.h"
#include "probe.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

const char kRoot[] = "Software\\R412 Conformance";
const char kKey[] = "Software\\R412 Conformance\\Settings";
constexpr REGSAM kReadWrite = KEY_READ | KEY_WRITE;  // 0x2001F, as the settings store asks

void DeleteProbeKeys() {
  RegDeleteKeyA(HKEY_CURRENT_USER, kKey);
  RegDeleteKeyA(HKEY_CURRENT_USER, kRoot);
}

// A fresh key for one probe, opened with read and write access.
struct ProbeKey {
  HKEY key = nullptr;
  LSTATUS created;
  ProbeKey() {
    DeleteProbeKeys();
    created = RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE, kReadWrite, nullptr, &key,
                              nullptr);
  }
  ~ProbeKey() {
    if (key) RegCloseKey(key);
    DeleteProbeKeys();
  }
};

}  // namespace

PROBE(registry, MissingKeyAndValue) {
  ProbeKey probeKey;
  CHECK_EQ(ERROR_SUCCESS, probeKey.created);
  HKEY missing = nullptr;
  CHECK_EQ(ERROR_FILE_NOT_FOUND,
           RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\R412 Conformance\\Missing", 0, kReadWrite, &missing));
  DWORD type = 0;
  DWORD data = 0xA5A5A5A5;
  DWORD size = sizeof data;
  CHECK_EQ(ERROR_FILE_NOT_FOUND,
           RegQueryValueExA(probeKey.key, "Port", nullptr, &type, reinterpret_cast<BYTE*>(&data), &size));
  CHECK_EQ(0xA5A5A5A5u, data);
}

// Storing a string whose last byte is not NUL, Windows reads the byte just
// past the bytes it was given and, when that one is NUL, stores it too; so
// every row says what lies past its bytes.
PROBE(registry, ValueSizesIntoFourBytes) {
  struct Case {
    const char* name;
    DWORD type;
    std::vector<BYTE> stored;
    BYTE past;  // the byte after the stored ones in the caller's buffer
    LSTATUS result;
    DWORD size;  // reported after the query
    DWORD data;  // the 4-byte target after the query
  };
  const Case kCases[] = {
      {"a REG_DWORD", REG_DWORD, {0x2A, 0, 0, 0}, 0, ERROR_SUCCESS, 4, 42},
      {"8 bytes of REG_QWORD", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}, 0, ERROR_MORE_DATA, 8, 0xA5A5A5A5},
      {"8 bytes of REG_BINARY", REG_BINARY, {1, 2, 3, 4, 5, 6, 7, 8}, 0, ERROR_MORE_DATA, 8, 0xA5A5A5A5},
      {"a REG_SZ of 4 bytes", REG_SZ, {'a', 'b', 'c', 0}, 'x', ERROR_SUCCESS, 4, 0x00636261},
      {"a REG_SZ of 8 bytes", REG_SZ, {'1', '2', '3', '4', '5', '6', '7', 0}, 0, ERROR_MORE_DATA, 8, 0xA5A5A5A5},
      {"2 bytes of REG_BINARY", REG_BINARY, {7, 9}, 0, ERROR_SUCCESS, 2, 0xA5A50907},
      {"a REG_SZ of 4 bytes without its NUL, a NUL past them",
       REG_SZ,
       {'a', 'b', 'c', 'd'},
       0,
       ERROR_MORE_DATA,
       5,
       0xA5A5A5A5},
      {"a REG_SZ of 4 bytes without its NUL, none past them",
       REG_SZ,
       {'a', 'b', 'c', 'd'},
       'e',
       ERROR_SUCCESS,
       4,
       0x64636261},
  };
  for (const Case& c : kCases) {
    probe::CaseScope scope(c.name);
    ProbeKey probeKey;
    std::vector<BYTE> buffer = c.stored;
    buffer.push_back(c.past);
    CHECK_EQ(ERROR_SUCCESS,
             RegSetValueExA(probeKey.key, "Value", 0, c.type, buffer.data(), static_cast<DWORD>(c.stored.size())));
    DWORD type = 0;
    DWORD data = 0xA5A5A5A5;
    DWORD size = sizeof data;
    CHECK_EQ(c.result, RegQueryValueExA(probeKey.key, "Value", nullptr, &type, reinterpret_cast<BYTE*>(&data), &size));
    CHECK_EQ(c.type, type);
    CHECK_EQ(c.size, size);
    CHECK_EQ(c.data, data);
  }
}

PROBE(registry, KeyDenyingWritesRefusesWriteAccess) {
  ProbeKey probeKey;
  CHECK_EQ(ERROR_SUCCESS, probeKey.created);
  DWORD value = 5;
  CHECK_EQ(ERROR_SUCCESS,
           RegSetValueExA(probeKey.key, "Port", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value));
  RegCloseKey(probeKey.key);
  probeKey.key = nullptr;
  CHECK(platform::DenyRegistryWrites(kKey));

  struct Case {
    const char* name;
    bool create;
    REGSAM access;
    LSTATUS result;
  };
  const Case kCases[] = {
      {"open for reading and writing", false, kReadWrite, ERROR_ACCESS_DENIED},
      {"create for reading and writing", true, kReadWrite, ERROR_ACCESS_DENIED},
      {"open for setting values", false, KEY_SET_VALUE, ERROR_ACCESS_DENIED},
      {"open for reading", false, KEY_READ, ERROR_SUCCESS},
  };
  for (const Case& c : kCases) {
    probe::CaseScope scope(c.name);
    HKEY key = nullptr;
    LSTATUS result = c.create ? RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE, c.access,
                                                nullptr, &key, nullptr)
                              : RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, c.access, &key);
    CHECK_EQ(c.result, result);
    if (result != ERROR_SUCCESS) continue;
    // What the key still allows: reading, and no writing through a read handle.
    DWORD data = 0;
    DWORD size = sizeof data;
    CHECK_EQ(ERROR_SUCCESS, RegQueryValueExA(key, "Port", nullptr, nullptr, reinterpret_cast<BYTE*>(&data), &size));
    CHECK_EQ(5u, data);
    CHECK_EQ(ERROR_ACCESS_DENIED,
             RegSetValueExA(key, "Port", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value));
    CHECK_EQ(ERROR_SUCCESS, RegCloseKey(key));
  }
}

// Subkeys are listed in name order regardless of case, whatever the order they
// were made in: under Wine as by their lower-case names ("_x" before "A");
// nothing should rely on more than that. A name the buffer cannot hold with
// its NUL is refused.
PROBE(registry, SubkeysListInNameOrder) {
  ProbeKey probeKey;
  CHECK_EQ(ERROR_SUCCESS, probeKey.created);
  for (const char* name : {"b", "_x", "A", "c_", "B2", "a b"}) {
    HKEY subkey = nullptr;
    CHECK_EQ(ERROR_SUCCESS, RegCreateKeyExA(probeKey.key, name, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ, nullptr,
                                            &subkey, nullptr));
    if (subkey) RegCloseKey(subkey);
  }
  std::vector<std::string> listed;
  DWORD index = 0;
  for (;; ++index) {
    char name[16];
    DWORD length = sizeof name;
    LSTATUS result = RegEnumKeyExA(probeKey.key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (result != ERROR_SUCCESS) {
      CHECK_EQ(ERROR_NO_MORE_ITEMS, result);
      break;
    }
    CHECK_EQ(std::strlen(name), static_cast<size_t>(length));
    listed.push_back(name);
  }
  CHECK_SEQUENCE((std::vector<std::string>{"_x", "A", "a b", "b", "B2", "c_"}), listed);

  struct Case {
    const char* name;
    DWORD index;
    DWORD room;
    LSTATUS result;
    DWORD length;  // after the call
    const char* text;
  };
  const Case kCases[] = {
      {"room for the name and its NUL", 4, 3, ERROR_SUCCESS, 2, "B2"},
      {"room for the name without its NUL", 4, 2, ERROR_MORE_DATA, 2, "@@"},
      {"no room", 4, 0, ERROR_MORE_DATA, 0, "@@"},
      {"past the last", 6, 16, ERROR_NO_MORE_ITEMS, 16, "@@"},
  };
  for (const Case& c : kCases) {
    probe::CaseScope scope(c.name);
    char name[16] = "@@";
    DWORD length = c.room;
    CHECK_EQ(c.result, RegEnumKeyExA(probeKey.key, c.index, name, &length, nullptr, nullptr, nullptr, nullptr));
    CHECK_EQ(c.length, length);
    CHECK_EQ(std::string(c.text), std::string(name));
  }

  // Listing needs the right to enumerate.
  HKEY valuesOnly = nullptr;
  CHECK_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_QUERY_VALUE, &valuesOnly));
  char name[16];
  DWORD length = sizeof name;
  CHECK_EQ(ERROR_ACCESS_DENIED, RegEnumKeyExA(valuesOnly, 0, name, &length, nullptr, nullptr, nullptr, nullptr));
  RegCloseKey(valuesOnly);
  for (const char* subkey : {"b", "_x", "A", "c_", "B2", "a b"}) {
    RegDeleteKeyA(HKEY_CURRENT_USER, (std::string(kKey) + "\\" + subkey).c_str());
  }
}
