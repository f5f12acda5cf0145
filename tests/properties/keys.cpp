/*
 * Words keys and typed text for failure reports: a table names the keys that have no character of
 * their own, and a key outside it falls back to its character or its number.
 */
#include "keys.h"

namespace properties {

namespace {

struct KeyEntry {
  UINT key;
  const char* name;
};
constexpr KeyEntry kKeys[] = {
    {VK_LEFT, "Left"},      {VK_RIGHT, "Right"},   {VK_UP, "Up"},   {VK_DOWN, "Down"},     {VK_PRIOR, "Page Up"},
    {VK_NEXT, "Page Down"}, {VK_HOME, "Home"},     {VK_END, "End"}, {VK_DELETE, "Delete"}, {VK_BACK, "Backspace"},
    {VK_RETURN, "Enter"},   {VK_ESCAPE, "Escape"}, {VK_TAB, "Tab"}, {VK_F4, "F4"},
};

}  // namespace

std::string KeyName(UINT virtualKey) {
  for (const KeyEntry& entry : kKeys) {
    if (entry.key == virtualKey) return entry.name;
  }
  // The virtual-key codes of digits and letters equal their ASCII codes, so the code itself is the
  // name.
  if ((virtualKey >= '0' && virtualKey <= '9') || (virtualKey >= 'A' && virtualKey <= 'Z')) {
    return std::string(1, static_cast<char>(virtualKey));
  }
  return "key " + std::to_string(virtualKey);
}

// Typing 1, 2, backspace, 3 gives "12", Backspace, "3".
std::string TypedText(const std::string& characters) {
  std::string text;
  std::string run;
  auto part = [&](const std::string& next) { text += (text.empty() ? "" : ", ") + next; };
  for (char c : characters) {
    if (c == '\b') {
      if (!run.empty()) part("\"" + run + "\"");
      run.clear();
      part("Backspace");
    } else {
      run += c;
    }
  }
  // The last run has no backspace after it to flush it.
  if (!run.empty()) part("\"" + run + "\"");
  return text.empty() ? "nothing" : text;
}

}  // namespace properties
