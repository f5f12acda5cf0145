// The stand-in SDK's log: one line per call, "ZETPWMInit" or
// "ZETPWM <port> <enable> <freq> <duty>".
#pragma once

#include <string>
#include <vector>

namespace e2e {

std::vector<std::string> ReadLog(const std::string& path);
// The complete lines from byte `offset` on; moves `offset` past them. A
// reader following the log as it grows calls this again and again.
std::vector<std::string> ReadLogFrom(const std::string& path, long long& offset);
void RemoveLog(const std::string& path);

}  // namespace e2e
