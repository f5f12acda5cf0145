// HKEY_CURRENT_USER\Software\PWM, the program's four stored values, as the
// driver sets them up before a start and reads them back after each step.
#pragma once

#include <optional>
#include <string>

namespace e2e {

struct Stored {
  int port;
  int freqId;
  int freq;
  int value;
};

bool operator==(const Stored& a, const Stored& b);

// Removes the key (a first start follows).
void RemoveSettings();
// Creates the key if needed and writes the four values as REG_DWORD.
void WriteSettings(const Stored& stored);

// "no key", "Port 6, FreqID 7, Freq 200, Value 50", or what is wrong with
// the key (a missing value, another type, a fifth value).
std::string DescribeSettings(const std::optional<Stored>& stored);
std::string ReadSettingsDescription();

}  // namespace e2e
