// The fixture of every host test: a fresh simulated desktop (no windows, an
// empty registry and journal) with the test's resources loaded as the module,
// and end checks that fail the test when something is left behind. Each row
// of a table is a test of its own (value-parameterised), so it gets the whole
// set-up and the end checks.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace testing_support {

class DesktopTest : public ::testing::Test {
 protected:
  // `resources`: the compiled .res whose resources the module has (none when
  // empty); `fileName`: the module's file name.
  explicit DesktopTest(std::string resources = "", std::string fileName = "C:\\tests\\test.exe");

  void SetUp() override;
  void TearDown() override;
  // The end checks: no registry, event or mutex handle open, no step left
  // queued. A derived
  // fixture adds its own and calls this.
  virtual void CheckNothingLeft();

 private:
  std::string resources_;
  std::string fileName_;
};

// The name of a row's test, made of its `name` field: letters and digits
// kept, anything else an underscore.
template <typename Row>
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  std::string name;
  for (char c : std::string(info.param.name)) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

}  // namespace testing_support
