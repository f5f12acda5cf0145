/*
 * Reads compiled resource data forward, and each read passes through Take, which moves the
 * position on first, so callers copy the bytes just behind it; once a read fails, every later one
 * fails too.
 */
#include "resource_reader.h"

#include "code_pages.h"
#include "text.h"

namespace winsim {

// The count is compared with the bytes left rather than added to the position, so a huge count
// cannot wrap round. The position never passes size_, so the subtraction cannot underflow.
bool ResourceReader::Take(size_t count) {
  if (!ok_ || count > size_ - position_) {
    ok_ = false;
    return false;
  }
  position_ += count;
  return true;
}

std::string ResourceReader::ReadString() {
  std::u16string text;
  for (char16_t c = Read<char16_t>(); ok_ && c != 0; c = Read<char16_t>()) text += c;
  return AnsiFromUtf16(text.data(), text.size());
}

std::string ResourceReader::ReadCountedString(size_t count) {
  std::u16string text;
  for (size_t i = 0; i < count && ok_; ++i) text += Read<char16_t>();
  return ok_ ? AnsiFromUtf16(text.data(), text.size()) : std::string();
}

void ResourceReader::ReadNameOrOrdinal(std::string* name, WORD* ordinal) {
  WORD first = Read<WORD>();
  if (first == 0) return;
  if (first == 0xFFFF) {
    *ordinal = Read<WORD>();
    return;
  }
  // The word was neither marker, so it is the string's first character and is given back.
  position_ -= sizeof(WORD);
  *name = ReadString();
}

std::vector<unsigned char> ResourceReader::ReadBytes(size_t count) {
  if (!Take(count)) return {};
  return std::vector<unsigned char>(data_ + position_ - count, data_ + position_);
}

void ResourceReader::Seek(size_t position) {
  if (position > size_) ok_ = false;
  if (ok_) position_ = position;
}

// Padding may be missing at the very end of the data; a read after it fails.
void ResourceReader::AlignToDword() {
  // Position 5 becomes 8; 8 stays 8.
  size_t aligned = (position_ + 3) & ~static_cast<size_t>(3);
  position_ = aligned < size_ ? aligned : size_;
}

}  // namespace winsim
