/*
 * Wraps the ANSI registry calls around one held key handle and passes their error codes on as they
 * come. Open and Create fill m_hKey, the value and subkey calls work on it, and Close gives it
 * back.
 */
#include "regkey.h"

LONG CRegKey::Open(HKEY hKeyParent, const char* lpszKeyName, REGSAM samDesired) {
  HKEY hKey = nullptr;
  LONG result = ::RegOpenKeyExA(hKeyParent, lpszKeyName, 0, samDesired, &hKey);
  if (result == ERROR_SUCCESS) {
    result = Close();
    m_hKey = hKey;
  }
  return result;
}

LONG CRegKey::Create(HKEY hKeyParent, const char* lpszKeyName, char* lpszClass, DWORD dwOptions, REGSAM samDesired,
                     LPSECURITY_ATTRIBUTES lpSecAttr, LPDWORD lpdwDisposition) {
  HKEY hKey = nullptr;
  DWORD disposition = 0;
  LONG result = ::RegCreateKeyExA(hKeyParent, lpszKeyName, 0, lpszClass, dwOptions, samDesired, lpSecAttr, &hKey,
                                  lpdwDisposition ? &disposition : nullptr);
  if (lpdwDisposition) *lpdwDisposition = disposition;
  if (result == ERROR_SUCCESS) {
    result = Close();
    m_hKey = hKey;
  }
  return result;
}

LONG CRegKey::QueryValue(const char* pszValueName, DWORD* pdwType, void* pData, ULONG* pnBytes) {
  DWORD bytes = *pnBytes;
  // When the buffer is too small this fails with ERROR_MORE_DATA and sets `bytes` to the size
  // needed, so the count goes back to the caller on failure too.
  LONG result = ::RegQueryValueExA(m_hKey, pszValueName, nullptr, pdwType, static_cast<LPBYTE>(pData), &bytes);
  *pnBytes = bytes;
  return result;
}

LONG CRegKey::SetDWORDValue(const char* pszValueName, DWORD dwValue) {
  return ::RegSetValueExA(m_hKey, pszValueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dwValue), sizeof(DWORD));
}

LONG CRegKey::EnumKey(DWORD iIndex, char* pszName, DWORD* pnNameLength) {
  return ::RegEnumKeyExA(m_hKey, iIndex, pszName, pnNameLength, nullptr, nullptr, nullptr, nullptr);
}

LONG CRegKey::Close() {
  LONG result = ERROR_SUCCESS;
  if (m_hKey) {
    result = ::RegCloseKey(m_hKey);
    // Cleared so that a second Close, such as the destructor's, does nothing and returns
    // ERROR_SUCCESS.
    m_hKey = nullptr;
  }
  return result;
}
