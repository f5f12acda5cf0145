#include "winsim/journal.h"

#include <algorithm>
#include <sstream>

namespace winsim {

bool operator==(const Entry& a, const Entry& b) { return a.kind == b.kind && a.text == b.text; }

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
  }
  return "?";
}

std::ostream& operator<<(std::ostream& out, const Entry& entry) {
  return out << KindName(entry.kind) << ": " << entry.text;
}

void Journal::Record(Kind kind, std::string text) { entries_.push_back({kind, std::move(text)}); }

std::vector<Entry> Journal::Only(std::initializer_list<Kind> kinds) const {
  std::vector<Entry> result;
  for (const Entry& entry : entries_) {
    if (std::find(kinds.begin(), kinds.end(), entry.kind) != kinds.end()) result.push_back(entry);
  }
  return result;
}

std::string SideBySide(const std::vector<Entry>& expected, const std::vector<Entry>& actual) {
  auto text = [](const std::vector<Entry>& list, size_t i) {
    if (i >= list.size()) return std::string("-");
    std::ostringstream out;
    out << list[i];
    return out.str();
  };
  size_t width = 8;
  for (size_t i = 0; i < expected.size(); ++i) width = std::max(width, text(expected, i).size());
  std::ostringstream out;
  out << "   " << std::string("expected") << std::string(width - 8, ' ') << " | actual\n";
  for (size_t i = 0; i < std::max(expected.size(), actual.size()); ++i) {
    std::string left = text(expected, i);
    std::string right = text(actual, i);
    out << (left == right ? "   " : "=> ") << left << std::string(width - left.size(), ' ') << " | " << right << "\n";
  }
  return out.str();
}

}  // namespace winsim
