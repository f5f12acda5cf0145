// Text helpers shared by winsim's parts.
#pragma once

#include <string>

namespace winsim {

// ASCII upper case: names of classes, keys, values and messages compare
// without case.
std::string Upper(const std::string& text);

}  // namespace winsim
