// The settings as they may be stored when the program starts: the four
// values in any shape (missing, another type, another size, out of range),
// or the key missing; and what a start sends to the board for them.
#pragma once

#include <rapidcheck.h>
#include <windows.h>

#include <ostream>
#include <vector>

#include "observation.h"
#include "promises.h"

namespace properties {

// One of the four values: left as the last run stored it, missing, or
// stored with this type and these bytes.
struct ValueShape {
  enum class Kind { AsLeft, Missing, Stored };
  Kind kind = Kind::AsLeft;
  DWORD type = REG_DWORD;
  std::vector<BYTE> data;
};

// The key before a start: missing, or its four values (Port, FreqID, Freq,
// Value) in their shapes.
struct StoredShapes {
  bool keyMissing = false;
  ValueShape values[4];
};
std::ostream& operator<<(std::ostream& out, const StoredShapes& shapes);

rc::Gen<StoredShapes> GenStoredShapes();

// Puts the shapes into the registry behind the program's back.
void Store(const StoredShapes& shapes);

// What every device call of a start carries for the key as it stands: the
// defaults when the start cannot open the key (it is missing, refuses
// writing, or the open is refused), otherwise the four values as the settings
// store reads them (a value that is missing, not 4 bytes long or outside what
// the program can use reads as its default; the type is not looked at) and
// the panel applies them (the duty clamped into 0..100), with enable 1.
DeviceCall WhatAStartSends(const KeyContent& key, bool keyCannotBeOpened);

}  // namespace properties
