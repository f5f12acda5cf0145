// The journal: one ordered record of what the outside world would see of the
// program (SDK calls, registry, notification area, menu marks, message boxes,
// windows shown and hidden, icons drawn, named objects and what one process
// allows another, tasks of the Task Scheduler, DLLs loaded). Each entry is
// structured (the call, its arguments, its result), so tests compare entries
// field by field and a reader of the journal can tell every entry it does not
// know.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace winsim {

enum class Kind { Sdk, Registry, Shell, Menu, MessageBox, Window, Paint, Process, Task, Pipe, Module };

struct Entry {
  Kind kind;
  // The function called ("RegOpenKeyExA", "ZETPWM"), or for a window what
  // happened to it ("shown", "hidden", "destroyed").
  std::string call;
  // As text: numbers in decimal, access masks in hex, registry keys by path,
  // handles by their order of opening ("#2"). A handle the call gives back is
  // its last argument, "-" when it gave none.
  std::vector<std::string> arguments;
  // What the call returned, where the program sees it; empty otherwise.
  std::string result;
};

// An access mask as an argument: "0x20019". Whoever writes entries and
// whoever writes the entries a test expects uses this, so that they match.
std::string Hex(std::uint32_t value);

bool operator==(const Entry& a, const Entry& b);
inline bool operator!=(const Entry& a, const Entry& b) { return !(a == b); }
const char* KindName(Kind kind);
// "registry: RegCloseKey #1 -> 0"; an argument that is empty or holds a
// space is quoted.
std::string ToString(const Entry& entry);
std::ostream& operator<<(std::ostream& out, const Entry& entry);

class Journal {
 public:
  void Record(Entry entry) { entries_.push_back(std::move(entry)); }
  const std::vector<Entry>& Entries() const { return entries_; }
  // The entries of the given kinds, in order.
  std::vector<Entry> Only(std::initializer_list<Kind> kinds) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<Entry> entries_;
};

Journal& GetJournal();

}  // namespace winsim
