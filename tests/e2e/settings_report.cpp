/*
 * Puts expected settings and the registry key into the same words for comparison. The key is
 * described by its values only when its four names read as DWORDs and it holds no others;
 * otherwise the text lists the problems.
 */
#include "settings_report.h"

#include <windows.h>

namespace e2e {

std::string DescribeSettings(const std::optional<StoredSettings>& settings) {
  return settings ? testing_support::Describe(*settings) : "no key";
}

std::string DescribeSettingsKey() {
  if (!testing_support::SettingsKeyExists()) return "no key";
  std::string problems;
  auto problem = [&problems](const std::string& text) { problems += (problems.empty() ? "" : ", ") + text; };
  for (const char* name : testing_support::kSettingsValueNames) {
    if (!testing_support::ReadSettingsDword(name)) problem(std::string(name) + " is not a 4-byte REG_DWORD");
  }
  HKEY key = nullptr;
  DWORD valueCount = 0;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
    RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &valueCount, nullptr, nullptr, nullptr,
                     nullptr);
    RegCloseKey(key);
  }
  // A key that can't be opened leaves the count at 0 and is reported as "0 values".
  if (valueCount != 4) problem(std::to_string(valueCount) + " values");
  if (!problems.empty()) return problems;
  return DescribeSettings(testing_support::ReadSettings());
}

}  // namespace e2e
