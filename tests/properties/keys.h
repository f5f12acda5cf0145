// Keys and typed characters as a failure report names them.
#pragma once

#include <windows.h>

#include <string>

namespace properties {

// "Page Up", "Left", "F4"
std::string KeyName(UINT virtualKey);
// "\"12a\" and Backspace": printable runs quoted, Backspace named.
std::string TypedText(const std::string& characters);

}  // namespace properties
