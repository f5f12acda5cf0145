// The program's settings key as the driver sees it after each step, in words
// that a report prints beside what was expected.
#pragma once

#include <optional>
#include <string>

#include "settings_key.h"

namespace e2e {

// "no key", or "Port 6, FreqID 7, Freq 200, Value 50".
std::string DescribeSettings(const std::optional<StoredSettings>& settings);
// The key as it is: as above, or what is wrong with it (a value missing or of
// another type, a fifth value).
std::string DescribeSettingsKey();

}  // namespace e2e
