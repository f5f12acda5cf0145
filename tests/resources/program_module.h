// A fresh winsim whose module resources are the program's compiled resource
// script, and the raw bytes of one of its resources.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include <windows.h>

#include "winsim/environment.h"

namespace resources_test {

class ProgramModule : public ::testing::Test {
 protected:
  void SetUp() override {
    winsim::Reset();
    winsim::LoadModule(R412_PROGRAM_RES_PATH, "R412_PWM_Utility.exe");
  }
};

// The bytes of resource `id` of `type`, read as the program would; empty when
// there is no such resource.
inline std::vector<uint8_t> RawResource(int id, LPCSTR type) {
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), type);
  if (!found) return {};
  const void* data = LockResource(LoadResource(module, found));
  if (!data) return {};
  const auto* bytes = static_cast<const uint8_t*>(data);
  return std::vector<uint8_t>(bytes, bytes + SizeofResource(module, found));
}

// A little-endian value at `offset`, 0 when the bytes run out.
template <typename T>
T ValueAt(const std::vector<uint8_t>& bytes, size_t offset) {
  T value{};
  if (offset + sizeof(T) <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return value;
}

}  // namespace resources_test
