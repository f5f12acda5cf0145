// The journal: one ordered record of what the outside world would see of the
// program (SDK calls, registry, notification area, menu marks, message boxes,
// windows shown and hidden, icons drawn, named objects and what one process
// allows another). Tests compare it with expected tables.
#pragma once

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace winsim {

enum class Kind { Sdk, Registry, Shell, Menu, MessageBox, Window, Paint, Process };

struct Entry {
  Kind kind;
  std::string text;
};

bool operator==(const Entry& a, const Entry& b);
inline bool operator!=(const Entry& a, const Entry& b) { return !(a == b); }
const char* KindName(Kind kind);
std::ostream& operator<<(std::ostream& out, const Entry& entry);

class Journal {
 public:
  void Record(Kind kind, std::string text);
  const std::vector<Entry>& Entries() const { return entries_; }
  // The entries of the given kinds, in order.
  std::vector<Entry> Only(std::initializer_list<Kind> kinds) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<Entry> entries_;
};

Journal& GetJournal();

// Two sequences side by side, marking the rows that differ; for test failures.
std::string SideBySide(const std::vector<Entry>& expected, const std::vector<Entry>& actual);

}  // namespace winsim
