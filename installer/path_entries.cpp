/*
 * Edits a PATH value by splitting it at each ';' and comparing the entries with a folder. Both
 * edits return nullopt when there is nothing to change, so a caller can tell that from a new
 * value, even an empty one.
 */
#include "path_entries.h"

#include <vector>

namespace {

constexpr WCHAR kSeparator = ';';

// The name an entry stands for: without the quotes around it and without
// trailing backslashes (a drive's root keeps its own).
WideText Bare(WideText text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
  while (text.size() > 3 && text.back() == '\\') text.pop_back();
  return text;
}

std::vector<WideText> Entries(const WideText& path) {
  std::vector<WideText> entries;
  size_t start = 0;
  for (;;) {
    // Empty entries are kept: A;;B; gives A, an empty one, B and an empty one, so joining them
    // restores the text.
    size_t end = path.find(kSeparator, start);
    entries.push_back(path.substr(start, end == WideText::npos ? WideText::npos : end - start));
    if (end == WideText::npos) return entries;
    start = end + 1;
  }
}

}  // namespace

bool NamesFolder(const WideText& entry, const WideText& folder) {
  WideText a = Bare(entry), b = Bare(folder);
  return a.size() == b.size() && !a.empty() &&
         CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()), TRUE) ==
             CSTR_EQUAL;
}

std::optional<WideText> WithFolder(const WideText& path, const WideText& folder) {
  for (const WideText& entry : Entries(path)) {
    if (NamesFolder(entry, folder)) return std::nullopt;
  }
  if (path.empty()) return folder;
  if (path.back() == kSeparator) return path + folder + kSeparator;
  return path + kSeparator + folder;
}

std::optional<WideText> WithoutFolder(const WideText& path, const WideText& folder) {
  WideText kept;
  bool first = true;
  bool found = false;
  for (const WideText& entry : Entries(path)) {
    if (NamesFolder(entry, folder)) {
      found = true;
      continue;
    }
    // A flag rather than a test for empty text: taking F out of ;F;B must give ;B, whose first
    // entry is empty.
    if (!first) kept += kSeparator;
    kept += entry;
    first = false;
  }
  if (!found) return std::nullopt;
  return kept;
}
