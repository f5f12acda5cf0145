// What the installer's helper relies on to edit the system PATH: a long
// REG_EXPAND_SZ value written and read back through the wide registry
// functions byte for byte, unexpanded, with its size asked first; a string
// stored without its terminator read back as stored; the case-blind ordinal
// comparison of folder names; and the broadcast that tells every top-level
// window that the environment changed. (The value lies under
// HKEY_CURRENT_USER here: the system PATH's key takes the same calls.)
#include "platform.h"
#include "probe.h"
#include "probe_window.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using Text = std::basic_string<WCHAR>;

// UTF-16 literals in both builds: u"" is char16_t everywhere, WCHAR is
// wchar_t on Windows.
Text Wide(const char16_t* text) {
  Text wide;
  for (; *text; ++text) wide += static_cast<WCHAR>(*text);
  return wide;
}

const char kKey[] = "Software\\R412 Conformance\\Environment";
const char kRoot[] = "Software\\R412 Conformance";

struct EnvironmentKey {
  HKEY key = nullptr;
  EnvironmentKey() {
    RegDeleteKeyA(HKEY_CURRENT_USER, kKey);
    RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_QUERY_VALUE | KEY_SET_VALUE,
                    nullptr, &key, nullptr);
  }
  ~EnvironmentKey() {
    if (key) RegCloseKey(key);
    RegDeleteKeyA(HKEY_CURRENT_USER, kKey);
    RegDeleteKeyA(HKEY_CURRENT_USER, kRoot);
  }
};

std::vector<BYTE> Bytes(const Text& text, bool withTerminator) {
  std::vector<BYTE> bytes((text.size() + (withTerminator ? 1 : 0)) * sizeof(WCHAR), 0);
  std::memcpy(bytes.data(), text.data(), text.size() * sizeof(WCHAR));
  return bytes;
}

// A PATH of 5,000 characters and more: entries with variables, spaces, a
// trailing backslash and letters beyond ASCII.
Text LongPath() {
  Text path = Wide(u"%SystemRoot%\\system32;%SystemRoot%;C:\\Program Files\\Ünïcödé Tools\\;C:\\Данные;");
  for (int i = 0; path.size() < 5000; ++i)
    path += Wide(u"C:\\Tools\\Folder number ") + static_cast<WCHAR>('0' + i % 10) + Wide(u";");
  return path + Wide(u"C:\\Last");
}

}  // namespace

PROBE(environment, LongExpandStringReadBackUnexpandedByteForByte) {
  struct Case {
    const char* name;
    DWORD type;
  };
  const Case kCases[] = {{"REG_EXPAND_SZ", REG_EXPAND_SZ}, {"REG_SZ", REG_SZ}};
  const Text path = LongPath();
  const std::vector<BYTE> stored = Bytes(path, true);
  const Text name = Wide(u"Path");
  for (const Case& c : kCases) {
    probe::CaseScope scope(c.name);
    EnvironmentKey environment;
    CHECK(environment.key != nullptr);
    CHECK_EQ(ERROR_SUCCESS, RegSetValueExW(environment.key, name.c_str(), 0, c.type, stored.data(),
                                           static_cast<DWORD>(stored.size())));
    // The size first, then a buffer too small by one byte, then one that fits.
    DWORD type = 0, size = 0;
    CHECK_EQ(ERROR_SUCCESS, RegQueryValueExW(environment.key, name.c_str(), nullptr, &type, nullptr, &size));
    CHECK_EQ(c.type, type);
    CHECK_EQ(static_cast<DWORD>(stored.size()), size);
    std::vector<BYTE> read(stored.size() - 1, 0xA5);
    size = static_cast<DWORD>(read.size());
    CHECK_EQ(ERROR_MORE_DATA, RegQueryValueExW(environment.key, name.c_str(), nullptr, &type, read.data(), &size));
    CHECK_EQ(static_cast<DWORD>(stored.size()), size);
    read.assign(stored.size(), 0xA5);
    size = static_cast<DWORD>(read.size());
    CHECK_EQ(ERROR_SUCCESS, RegQueryValueExW(environment.key, name.c_str(), nullptr, &type, read.data(), &size));
    CHECK_EQ(static_cast<DWORD>(stored.size()), size);
    CHECK(read == stored);
  }
}

// Written without its terminator, a string comes back as it was written.
PROBE(environment, StringWithoutTerminatorReadBackAsStored) {
  EnvironmentKey environment;
  const Text name = Wide(u"Path");
  const std::vector<BYTE> stored = Bytes(Wide(u"C:\\A;C:\\B"), false);
  CHECK_EQ(ERROR_SUCCESS, RegSetValueExW(environment.key, name.c_str(), 0, REG_EXPAND_SZ, stored.data(),
                                         static_cast<DWORD>(stored.size())));
  std::vector<BYTE> read(stored.size() + 8, 0xA5);
  DWORD type = 0, size = static_cast<DWORD>(read.size());
  CHECK_EQ(ERROR_SUCCESS, RegQueryValueExW(environment.key, name.c_str(), nullptr, &type, read.data(), &size));
  CHECK_EQ(static_cast<DWORD>(stored.size()), size);
  CHECK(std::vector<BYTE>(read.begin(), read.begin() + size) == stored);
}

PROBE(environment, OrdinalComparisonIgnoringCase) {
  struct Case {
    const char16_t* a;
    const char16_t* b;
    BOOL ignoreCase;
    int result;
  };
  const Case kCases[] = {
      {u"C:\\Program Files\\R412 PWM Control", u"c:\\PROGRAM FILES\\r412 pwm control", TRUE, CSTR_EQUAL},
      {u"C:\\Program Files\\R412 PWM Control", u"c:\\PROGRAM FILES\\r412 pwm control", FALSE, CSTR_LESS_THAN},
      {u"C:\\Program Files\\R412 PWM Control", u"C:\\Program Files\\R412 PWM Control\\", TRUE, CSTR_LESS_THAN},
      {u"C:\\Ünïcödé", u"c:\\üNÏCÖDÉ", TRUE, CSTR_EQUAL},
      {u"C:\\Данные", u"c:\\ДАННЫЕ", TRUE, CSTR_EQUAL},
      {u"C:\\αλφα", u"C:\\ΑΛΦΑ", TRUE, CSTR_EQUAL},
      {u"C:\\数据", u"C:\\数据", TRUE, CSTR_EQUAL},
      {u"C:\\a", u"C:\\b", TRUE, CSTR_LESS_THAN},
      {u"[", u"a", TRUE, CSTR_GREATER_THAN},  // 'a' compares as 'A' (0x41), below '[' (0x5B)
  };
  for (const Case& c : kCases) {
    Text a = Wide(c.a), b = Wide(c.b);
    probe::CaseScope scope(std::to_string(&c - kCases));
    CHECK_EQ(c.result, CompareStringOrdinal(a.c_str(), -1, b.c_str(), -1, c.ignoreCase));
    CHECK_EQ(c.result, CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                            static_cast<int>(b.size()), c.ignoreCase));
  }
}

// Sent to every top-level window, the hidden ones too, with its text (which
// an ANSI window gets as ANSI text); the call returns once they have all had
// it. Sent as UTF-16: under Wine 8 the ANSI function's broadcast hands the
// windows garbage before the text.
PROBE(environment, SettingChangeBroadcastReachesAHiddenWindow) {
  probe::ProbeDialog hidden(probe::BuildTemplate(probe::kDialogStyle & ~WS_VISIBLE, "environment probe", {}));
  probe::SetDialogHandler([](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> INT_PTR {
    if (message == WM_SETTINGCHANGE) {
      probe::Record("WM_SETTINGCHANGE " + std::to_string(wParam) + " " +
                    (lParam ? reinterpret_cast<const char*>(lParam) : "(none)"));
    }
    return FALSE;
  });
  probe::StartRecording();
  DWORD_PTR result = 1;
  const Text environment = Wide(u"Environment");
  CHECK(SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(environment.c_str()),
                            SMTO_ABORTIFHUNG, 5000, &result) != 0);
  std::vector<std::string> received = probe::Recorded();
  probe::StopRecording();
  probe::SetDialogHandler(nullptr);
  CHECK_SEQUENCE(std::vector<std::string>{"WM_SETTINGCHANGE 0 Environment"}, received);
}
