/*
 * Compares, filters and prints journal entries. The stream operator goes through ToString, which
 * puts KindName's label first, then the call, its arguments and any result. Equality covers those
 * same four fields, while Only selects by kind and keeps the recorded order.
 */
#include "winsim/journal.h"

#include <algorithm>
#include <sstream>

namespace winsim {

// The prefix is written apart from the number so that its x stays lower case; there is no padding,
// so 255 gives "0xFF".
std::string Hex(std::uint32_t value) {
  std::ostringstream hex;
  hex << "0x" << std::hex << std::uppercase << value;
  return hex.str();
}

bool operator==(const Entry& a, const Entry& b) {
  return a.kind == b.kind && a.call == b.call && a.arguments == b.arguments && a.result == b.result;
}

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::Sdk: return "sdk";
    case Kind::Registry: return "registry";
    case Kind::Shell: return "shell";
    case Kind::Menu: return "menu";
    case Kind::MessageBox: return "message box";
    case Kind::Window: return "window";
    case Kind::Paint: return "paint";
    case Kind::Process: return "process";
    case Kind::Task: return "task";
    case Kind::Pipe: return "pipe";
    case Kind::Module: return "module";
  }
  return "?";
}

std::string ToString(const Entry& entry) {
  std::string text = std::string(KindName(entry.kind)) + ": " + entry.call;
  for (const std::string& argument : entry.arguments) {
    // Quotes keep empty arguments visible and those with spaces in one piece: "a b" and an empty
    // one print as "a b" "".
    bool quote = argument.empty() || argument.find(' ') != std::string::npos;
    text += quote ? " \"" + argument + "\"" : " " + argument;
  }
  if (!entry.result.empty()) text += " -> " + entry.result;
  return text;
}

std::ostream& operator<<(std::ostream& out, const Entry& entry) { return out << ToString(entry); }

std::vector<Entry> Journal::Only(std::initializer_list<Kind> kinds) const {
  std::vector<Entry> result;
  for (const Entry& entry : entries_) {
    if (std::find(kinds.begin(), kinds.end(), entry.kind) != kinds.end()) result.push_back(entry);
  }
  return result;
}

}  // namespace winsim
