#include "system_path.h"

#include <cstring>
#include <functional>
#include <vector>

namespace {

constexpr char kEnvironmentKey[] = "SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
// How long the announcement waits for each window; one that hangs is passed
// over.
constexpr UINT kAnnounceMilliseconds = 5000;

WideText Ascii(const char* text) {
  WideText wide;
  for (; *text; ++text) wide += static_cast<WCHAR>(*text);
  return wide;
}

struct PathValue {
  LSTATUS result = ERROR_SUCCESS;  // ERROR_FILE_NOT_FOUND: there is no such value
  DWORD type = REG_EXPAND_SZ;
  std::vector<BYTE> bytes;
};

// The value as it is stored; asked for its size first, and again should it
// have grown in between.
PathValue Read(HKEY key, const WideText& name) {
  PathValue value;
  DWORD size = 0;
  value.result = RegQueryValueExW(key, name.c_str(), nullptr, &value.type, nullptr, &size);
  while (value.result == ERROR_SUCCESS || value.result == ERROR_MORE_DATA) {
    value.bytes.resize(size);
    value.result = RegQueryValueExW(key, name.c_str(), nullptr, &value.type, value.bytes.data(), &size);
    if (value.result == ERROR_SUCCESS) {
      value.bytes.resize(size);
      break;
    }
  }
  return value;
}

// The text up to its terminating NULs, which are no part of it.
bool TextOf(const PathValue& value, WideText& text) {
  if ((value.type != REG_SZ && value.type != REG_EXPAND_SZ) || value.bytes.size() % sizeof(WCHAR) != 0) return false;
  text.assign(value.bytes.size() / sizeof(WCHAR), 0);
  if (!text.empty()) std::memcpy(&text[0], value.bytes.data(), value.bytes.size());
  while (!text.empty() && text.back() == 0) text.pop_back();
  return true;
}

void AnnounceEnvironmentChange() {
  const WideText area = Ascii("Environment");
  DWORD_PTR ignored = 0;
  // As UTF-16: the ANSI function's broadcast is the one Wine garbles.
  SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(area.c_str()), SMTO_ABORTIFHUNG,
                      kAnnounceMilliseconds, &ignored);
}

// Reads the value, lets `edit` make the new text (none: no change), writes it
// back with the type it had, and announces the change. A system without a
// PATH value has an empty one, of the type Windows gives it.
PathEdit EditSystemPath(const std::function<std::optional<WideText>(const WideText&)>& edit) {
  HKEY key = nullptr;
  LSTATUS opened =
      RegOpenKeyExA(HKEY_LOCAL_MACHINE, kEnvironmentKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_WOW64_64KEY, &key);
  if (opened != ERROR_SUCCESS) return opened == ERROR_ACCESS_DENIED ? PathEdit::NotAllowed : PathEdit::Failed;
  const WideText name = Ascii("Path");
  PathValue value = Read(key, name);
  WideText text;
  PathEdit outcome = PathEdit::Unchanged;
  if (value.result == ERROR_FILE_NOT_FOUND) {
    value.type = REG_EXPAND_SZ;
  } else if (value.result != ERROR_SUCCESS) {
    outcome = PathEdit::Failed;
  } else if (!TextOf(value, text)) {
    outcome = PathEdit::NotAString;
  }
  std::optional<WideText> changed = outcome == PathEdit::Unchanged ? edit(text) : std::nullopt;
  if (changed) {
    changed->push_back(0);
    LSTATUS written = RegSetValueExW(key, name.c_str(), 0, value.type, reinterpret_cast<const BYTE*>(changed->data()),
                                     static_cast<DWORD>(changed->size() * sizeof(WCHAR)));
    outcome = written == ERROR_SUCCESS ? PathEdit::Changed : PathEdit::Failed;
  }
  RegCloseKey(key);
  if (outcome == PathEdit::Changed) AnnounceEnvironmentChange();
  return outcome;
}

}  // namespace

PathEdit AddToSystemPath(const WideText& folder) {
  return EditSystemPath([&](const WideText& path) { return WithFolder(path, folder); });
}

PathEdit RemoveFromSystemPath(const WideText& folder) {
  return EditSystemPath([&](const WideText& path) { return WithoutFolder(path, folder); });
}
