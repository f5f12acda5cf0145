// CRegKey: one open registry key, closed when the object goes out of scope.
#pragma once

#include <windows.h>

class CRegKey {
 public:
  CRegKey() = default;
  CRegKey(const CRegKey&) = delete;
  CRegKey& operator=(const CRegKey&) = delete;
  ~CRegKey() { Close(); }

  HKEY m_hKey = nullptr;
  operator HKEY() const { return m_hKey; }  // NOLINT: the framework's implicit conversion

  // Both replace the key held only once the new one is open.
  LONG Open(HKEY hKeyParent, const char* lpszKeyName, REGSAM samDesired = KEY_READ | KEY_WRITE);
  LONG Create(HKEY hKeyParent, const char* lpszKeyName, char* lpszClass = nullptr,
              DWORD dwOptions = REG_OPTION_NON_VOLATILE, REGSAM samDesired = KEY_READ | KEY_WRITE,
              LPSECURITY_ATTRIBUTES lpSecAttr = nullptr, LPDWORD lpdwDisposition = nullptr);
  // The value's raw bytes into `pData`, which holds *pnBytes bytes.
  LONG QueryValue(const char* pszValueName, DWORD* pdwType, void* pData, ULONG* pnBytes);
  LONG SetDWORDValue(const char* pszValueName, DWORD dwValue);
  // The name of subkey `iIndex` into `pszName`, which holds *pnNameLength
  // characters; *pnNameLength receives its length.
  LONG EnumKey(DWORD iIndex, char* pszName, DWORD* pnNameLength);
  LONG Close();
};
