// The one reader of compiled resource data: the .res file, dialog templates,
// menu templates and string tables. Numbers are little-endian, text is UTF-16.
// Every read is checked against the end of the data: a read past it marks the
// reader failed and gives zeros, so a parser stops on !ok() and reports the
// malformed resource once.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include <windows.h>

namespace winsim {

class ResourceReader {
 public:
  ResourceReader(const void* data, size_t size) : data_(static_cast<const unsigned char*>(data)), size_(size) {}

  bool ok() const { return ok_; }
  // Nothing left to read, or the reader has failed.
  bool AtEnd() const { return !ok_ || position_ >= size_; }
  size_t Position() const { return position_; }

  template <typename T>
  T Read() {
    T value{};
    if (!Take(sizeof(T))) return value;
    std::memcpy(&value, data_ + position_ - sizeof(T), sizeof(T));
    return value;
  }
  // A zero-terminated UTF-16 string.
  std::string ReadString();
  // A UTF-16 string of `count` characters (a string table's entries).
  std::string ReadCountedString(size_t count);
  // A name that is absent (0), an ordinal (0xFFFF and the number) or a string.
  void ReadNameOrOrdinal(std::string* name, WORD* ordinal);
  std::vector<unsigned char> ReadBytes(size_t count);

  void Skip(size_t count) { Take(count); }
  void Seek(size_t position);
  // To the next multiple of four bytes from the start of the data (or its end).
  void AlignToDword();

 private:
  bool Take(size_t count);

  const unsigned char* data_;
  size_t size_;
  size_t position_ = 0;
  bool ok_ = true;
};

}  // namespace winsim
