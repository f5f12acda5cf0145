// The stand-in SDK's log: one line per call, "ZETPWMInit" or
// "ZETPWM <port> <enable> <freq> <duty>".
#pragma once

#include <string>
#include <vector>

namespace e2e {

std::vector<std::string> ReadLog(const std::string& path);
void RemoveLog(const std::string& path);

}  // namespace e2e
