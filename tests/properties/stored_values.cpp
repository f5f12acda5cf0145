/*
 * Makes up settings as a start may find them, writes them into the simulated registry and predicts
 * the device call that follows. GenStoredShapes draws a shape for each of the four values through
 * GenShape, which turns numbers from GenNumber into raw bytes. Store applies the shapes to the
 * key, and WhatAStartSends works from a key's content to the expected call. Index 0 to 3 means
 * Port, FreqID, Freq and Value throughout, so generators, names and defaults must keep that order.
 */
#include "stored_values.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "settings.h"
#include "settings_key.h"

namespace properties {

namespace {

// Lays the number out lowest byte first, cut off or extended to size: 7 in 2 bytes is 07 00, and
// -1 in 8 bytes is FF eight times, as the bytes past the fourth repeat the sign.
std::vector<BYTE> Bytes(int number, size_t size) {
  std::vector<BYTE> bytes(size, 0);
  auto bits = static_cast<DWORD>(number);
  for (size_t i = 0; i < size && i < 4; ++i) bytes[i] = static_cast<BYTE>(bits >> (8 * i));
  if (size > 4 && number < 0) std::fill(bytes.begin() + 4, bytes.end(), BYTE{0xFF});
  return bytes;
}

std::vector<BYTE> Text(const std::string& text) {
  std::vector<BYTE> bytes(text.begin(), text.end());
  bytes.push_back(0);
  return bytes;
}

// Undoes Bytes: FF FF FF FF comes back as -1. The data must hold at least 4 bytes; both callers
// check for exactly 4 first.
int AsNumber(const std::vector<BYTE>& data) {
  DWORD bits = 0;
  for (size_t i = 0; i < 4; ++i) bits |= static_cast<DWORD>(data[i]) << (8 * i);
  return static_cast<int>(bits);
}

// Numbers worth storing for each value: the edges of what the program writes,
// just beyond them, and far beyond.
rc::Gen<int> GenNumber(size_t value) {
  // inRange leaves out its upper bound, so inRange(0, 101) draws 0 to 100.
  switch (value) {
    case 0:  // Port: a list entry
      return rc::gen::weightedOneOf<int>(
          {{4, rc::gen::inRange(0, 8)}, {1, rc::gen::element(-1, 8, 9, 14, INT_MIN, INT_MAX)}});
    case 1:  // FreqID: a list entry, -1 for none
      return rc::gen::weightedOneOf<int>({{4, rc::gen::inRange(0, 9)}, {1, rc::gen::element(-1, 9, 12, INT_MIN)}});
    case 2:  // Freq: hertz
      return rc::gen::weightedOneOf<int>({{3, rc::gen::element(100, 200, 500, 1000, 2000, 5000, 10000, 20000)},
                                          {2, rc::gen::inRange(0, 100000)},
                                          {2, rc::gen::element(-5, -1, 99999, 100000, 123456, INT_MIN, INT_MAX)}});
    default:  // Value: percent
      return rc::gen::weightedOneOf<int>(
          {{4, rc::gen::inRange(0, 101)}, {1, rc::gen::element(-20, -1, 101, 150, INT_MIN, INT_MAX)}});
  }
}

rc::Gen<ValueShape> GenShape(size_t value) {
  // The mappers below copy this helper, because they run after GenShape has returned.
  auto stored = [](DWORD type, std::vector<BYTE> data) { return ValueShape{ValueShape::Kind::Stored, type, data}; };
  // The weights add up to 23, so a value is left alone in 12 draws of 23. Text of a number from
  // 100 to 999 is 4 bytes with its terminator and so is read as a number too: "500" reads as
  // 0x00303035, which is 3158069.
  return rc::gen::weightedOneOf<ValueShape>({
      {12, rc::gen::just(ValueShape{})},
      {2, rc::gen::just(ValueShape{ValueShape::Kind::Missing, REG_NONE, {}})},
      {4, rc::gen::map(GenNumber(value), [=](int n) { return stored(REG_DWORD, Bytes(n, 4)); })},
      // Another type, 4 bytes long: read as a number all the same.
      {1, rc::gen::map(GenNumber(value), [=](int n) { return stored(REG_BINARY, Bytes(n, 4)); })},
      {1, rc::gen::map(rc::gen::inRange(100, 1000), [=](int n) { return stored(REG_SZ, Text(std::to_string(n))); })},
      // Another size.
      {1, rc::gen::map(rc::gen::element<size_t>(0, 2, 3, 8),
                       [=](size_t size) { return stored(REG_DWORD, Bytes(7, size)); })},
      {1, rc::gen::map(GenNumber(value), [=](int n) { return stored(REG_QWORD, Bytes(n, 8)); })},
      {1, rc::gen::just(stored(REG_SZ, Text("fifty")))},
  });
}

const char* TypeName(DWORD type) {
  switch (type) {
    case REG_DWORD: return "REG_DWORD";
    case REG_SZ: return "REG_SZ";
    case REG_BINARY: return "REG_BINARY";
    case REG_QWORD: return "REG_QWORD";
    default: return "another type";
  }
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const StoredShapes& shapes) {
  if (shapes.keyMissing) return out << "the key deleted";
  bool first = true;
  for (size_t i = 0; i < 4; ++i) {
    const ValueShape& shape = shapes.values[i];
    if (shape.kind == ValueShape::Kind::AsLeft) continue;
    out << (first ? "" : ", ") << testing_support::kSettingsValueNames[i] << " ";
    first = false;
    if (shape.kind == ValueShape::Kind::Missing) {
      out << "deleted";
    } else if (shape.type == REG_SZ) {
      // Leaves out the terminator that Text added, so REG_SZ data must not be empty. Tested before
      // the size, so that 4-byte text is shown as text.
      out << "REG_SZ \"" << std::string(shape.data.begin(), shape.data.end() - 1) << "\"";
    } else if (shape.data.size() == 4) {
      out << TypeName(shape.type) << " " << AsNumber(shape.data);
    } else {
      out << TypeName(shape.type) << " of " << shape.data.size() << " bytes";
    }
  }
  if (first) out << "the values as left";
  return out;
}

rc::Gen<StoredShapes> GenStoredShapes() {
  return rc::gen::weightedOneOf<StoredShapes>({
      {1, rc::gen::just(StoredShapes{true, {}})},
      {9, rc::gen::map(rc::gen::tuple(GenShape(0), GenShape(1), GenShape(2), GenShape(3)),
                       [](const std::tuple<ValueShape, ValueShape, ValueShape, ValueShape>& values) {
                         return StoredShapes{
                             false,
                             {std::get<0>(values), std::get<1>(values), std::get<2>(values), std::get<3>(values)}};
                       })},
  });
}

void Store(const StoredShapes& shapes) {
  if (shapes.keyMissing) {
    winsim::DeleteRegistryTree(kSettingsKey);
    return;
  }
  std::vector<winsim::NamedRegistryData> values;
  for (size_t i = 0; i < 4; ++i) {
    const char* name = testing_support::kSettingsValueNames[i];
    const ValueShape& shape = shapes.values[i];
    switch (shape.kind) {
      case ValueShape::Kind::AsLeft:
        // The list becomes the key's new content, so a value to be left alone is read back and
        // listed again; one that is not there stays absent.
        if (auto left = winsim::StoredRegistryValue(kSettingsKey, name))
          values.push_back({name, left->type, left->data});
        break;
      case ValueShape::Kind::Missing: break;
      case ValueShape::Kind::Stored: values.push_back({name, shape.type, shape.data}); break;
    }
  }
  winsim::ReplaceRegistryKey(kSettingsKey, values);
}

DeviceCall WhatAStartSends(const KeyContent& key, bool keyCannotBeOpened) {
  // Starts from the defaults and overwrites only what the key supplies in usable form.
  int read[4] = {kDefaultPortEntry, kDefaultFreqEntry, kDefaultFreq, kDefaultDuty};
  if (key.exists && !keyCannotBeOpened) {
    for (size_t i = 0; i < 4; ++i) {
      if (key.values[i] && key.values[i]->data.size() == 4) read[i] = AsNumber(key.values[i]->data);
    }
    // The program could not have stored these: they read as the defaults.
    if (!PortOfEntry(read[0])) read[0] = kDefaultPortEntry;
    // An impossible frequency falls back to the default, while the duty below moves to the nearest
    // bound: 150 becomes 100.
    if (read[2] < kLowestFreq || read[2] > kHighestFreq) read[2] = kDefaultFreq;
  }
  // The port entry was checked above or is the default, so the lookup can be dereferenced. The
  // frequency comes from read[2] alone; read[1] has no part in the call.
  return DeviceCall{*PortOfEntry(read[0]), 1, read[2], std::clamp(read[3], kLowestDuty, kHighestDuty)};
}

}  // namespace properties
