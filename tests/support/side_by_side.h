// Two sequences side by side, the rows that differ marked with "=>", for the
// failure reports of every kind of test: host tests, conformance probes on
// winsim and under Wine, and the end-to-end driver.
//
//      expected          | actual
//      sdk: ZETPWMInit   | sdk: ZETPWMInit
//   => sdk: ZETPWM 5 ... | sdk: ZETPWM 7 ...
//   => -                 | registry: ...
#pragma once

#include <string>
#include <vector>

namespace testing_support {

std::string SideBySide(const std::vector<std::string>& expected, const std::vector<std::string>& actual);

}  // namespace testing_support
