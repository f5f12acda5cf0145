/*
 * Reads a task's XML by plain text search, without building a tree. ReadTaskDefinition narrows the
 * text one element at a time with Section, then trims what is left and, for the command and the
 * user, decodes entities through XmlText. An element that is not found leaves the default of its
 * field in place. Nothing is shared between calls; each works only on the strings it is given.
 */
#include "task_definition.h"

#include <cstdlib>
#include <optional>

namespace winsim {

namespace {

struct NamedEntity {
  const char* entity;
  char character;
};
constexpr NamedEntity kNamedEntities[] = {
    {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};

// Encodes one code point in one to four bytes: 233 (0xE9) becomes 0xC3 0xA9. The caller must keep
// the code at or below 0x10FFFF, as the last branch takes everything larger without a check.
std::string Utf8(unsigned long code) {
  std::string text;
  if (code < 0x80) {
    text += static_cast<char>(code);
  } else if (code < 0x800) {
    text += static_cast<char>(0xC0 | (code >> 6));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    text += static_cast<char>(0xE0 | (code >> 12));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (code >> 18));
    text += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (code & 0x3F));
  }
  return text;
}

// The section between <element ...> and </element>, or none. An element
// given as <element/> is empty.
std::optional<std::string> Section(const std::string& xml, const std::string& element) {
  size_t open = 0;
  for (;;) {
    open = xml.find("<" + element, open);
    if (open == std::string::npos) return std::nullopt;
    size_t after = open + 1 + element.size();
    // The character after the name must end it, so a search for "Command" passes over
    // <CommandLine>.
    if (after < xml.size() && (xml[after] == '>' || xml[after] == ' ' || xml[after] == '/')) break;
    // Going on behind the rejected name keeps the search moving forward, so the loop ends.
    open = after;
  }
  size_t tagEnd = xml.find('>', open);
  if (tagEnd == std::string::npos) return std::nullopt;
  // An empty element gives an empty string, which callers can tell from the nullopt of a missing
  // one.
  if (xml[tagEnd - 1] == '/') return std::string();
  size_t close = xml.find("</" + element + ">", tagEnd);
  if (close == std::string::npos) return std::nullopt;
  return xml.substr(tagEnd + 1, close - tagEnd - 1);
}

std::string Trimmed(const std::string& text) {
  size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

}  // namespace

// One pass from left to right; decoded characters are not looked at again, so "&amp;lt;" becomes
// "&lt;" and not "<".
std::string XmlText(const std::string& text) {
  std::string plain;
  for (size_t i = 0; i < text.size();) {
    if (text[i] != '&') {
      plain += text[i++];
      continue;
    }
    size_t end = text.find(';', i);
    if (end != std::string::npos && i + 2 < end && text[i + 1] == '#') {
      bool hex = text[i + 2] == 'x';
      // Skips "&#x" or "&#" and stops before the semicolon: "&#xE9;" gives "E9" and "&#233;" gives
      // "233", both the same character.
      std::string digits = text.substr(i + (hex ? 3 : 2), end - i - (hex ? 3 : 2));
      char* stop = nullptr;
      unsigned long code = std::strtoul(digits.c_str(), &stop, hex ? 16 : 10);
      // The whole of the digits must parse and lie in Unicode's range. Otherwise control falls
      // through to the named entities, which do not match, and the text is kept as written.
      if (!digits.empty() && *stop == '\0' && code > 0 && code <= 0x10FFFF) {
        plain += Utf8(code);
        i = end + 1;
        continue;
      }
    }
    bool replaced = false;
    for (const NamedEntity& known : kNamedEntities) {
      std::string entity = known.entity;
      if (text.compare(i, entity.size(), entity) == 0) {
        plain += known.character;
        i += entity.size();
        replaced = true;
        break;
      }
    }
    // Copies just the '&' of an unknown entity; the loop then copies the rest, so "&nbsp;" comes
    // through unchanged.
    if (!replaced) plain += text[i++];
  }
  return plain;
}

TaskDefinition ReadTaskDefinition(const std::string& xml) {
  TaskDefinition definition;
  if (auto actions = Section(xml, "Actions")) {
    if (auto exec = Section(*actions, "Exec")) {
      // Trimming comes before decoding, so a space written as "&#32;" at either end survives.
      if (auto command = Section(*exec, "Command")) definition.command = XmlText(Trimmed(*command));
    }
  }
  if (auto principals = Section(xml, "Principals")) {
    if (auto user = Section(*principals, "UserId")) definition.user = XmlText(Trimmed(*user));
  }
  if (auto settings = Section(xml, "Settings")) {
    // Looked up inside Settings because a trigger can have an Enabled element of its own. Only the
    // text "false" disables the task.
    if (auto enabled = Section(*settings, "Enabled")) definition.enabled = Trimmed(*enabled) != "false";
  }
  return definition;
}

}  // namespace winsim
