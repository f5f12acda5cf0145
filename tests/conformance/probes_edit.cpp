// The single-line edit: what WM_SETTEXT and typed characters tell the parent,
// and where the text limit and ES_NUMBER bind.
#include "platform.h"
#include "probe.h"
#include "probe_window.h"

namespace {

using probe::ControlItem;

constexpr int kEditId = 1025;
// The program's custom-frequency box: ES_NUMBER, ES_AUTOHSCROLL, ES_WANTRETURN,
// WS_BORDER, tab stop; WS_EX_RIGHT.
constexpr DWORD kNumberEditStyle = 0x50813080;
constexpr DWORD kPlainEditStyle = WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;

std::vector<WORD> EditDialog(DWORD editStyle) {
  return probe::BuildTemplate(probe::kDialogStyle, "edit probe",
                              {ControlItem{"Edit", editStyle, kEditId, "", 10, 10, 100, 13, WS_EX_RIGHT}});
}

std::string Text(const char* text) { return std::string("text '") + text + "'"; }

}  // namespace

PROBE(edit, SetTextNotifiesBeforeItReturns) {
  struct Case {
    const char* name;
    DWORD style;
    const char* initial;
    bool disabled;
    int limit;  // 0: none set
    const char* text;
  };
  const Case kCases[] = {
      {"new text", kNumberEditStyle, "", false, 0, "123"},
      {"the same text again", kNumberEditStyle, "123", false, 0, "123"},
      {"a disabled edit", kNumberEditStyle, "", true, 0, "456"},
      {"text beyond the limit", kNumberEditStyle, "", false, 3, "12345"},
      {"letters into a number edit", kNumberEditStyle, "1", false, 0, "12ab"},
      {"empty text", kPlainEditStyle, "12", false, 0, ""},
  };
  for (const Case& c : kCases) {
    probe::CaseScope scope(c.name);
    probe::ProbeDialog dialog(EditDialog(c.style));
    HWND edit = dialog.Item(kEditId);
    SetWindowTextA(edit, c.initial);
    if (c.limit) SendMessageA(edit, EM_LIMITTEXT, static_cast<WPARAM>(c.limit), 0);
    if (c.disabled) EnableWindow(edit, FALSE);
    probe::StartRecording([edit] { return "text '" + probe::TextOf(edit) + "'"; });
    LRESULT result = SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(c.text));
    probe::Record("WM_SETTEXT returned");
    CHECK_EQ(TRUE, result);
    CHECK_SEQUENCE(
        (std::vector<std::string>{"EN_UPDATE 1025 [" + Text(c.text) + "]", "EN_CHANGE 1025 [" + Text(c.text) + "]",
                                  "WM_SETTEXT returned [" + Text(c.text) + "]"}),
        probe::Recorded());
  }
}

PROBE(edit, LimitBindsTypingButNotSetText) {
  probe::ProbeDialog dialog(EditDialog(kNumberEditStyle));
  HWND edit = dialog.Item(kEditId);
  SetFocus(edit);
  SendMessageA(edit, EM_LIMITTEXT, 3, 0);
  probe::StartRecording([edit] { return "text '" + probe::TextOf(edit) + "'"; });
  probe::Type(edit, "12345");
  CHECK_EQ(std::string("123"), probe::TextOf(edit));
  CHECK_SEQUENCE((std::vector<std::string>{
                     "EN_UPDATE 1025 [text '1']",
                     "EN_CHANGE 1025 [text '1']",
                     "EN_UPDATE 1025 [text '12']",
                     "EN_CHANGE 1025 [text '12']",
                     "EN_UPDATE 1025 [text '123']",
                     "EN_CHANGE 1025 [text '123']",
                     // A refused character still reports a change.
                     "EN_MAXTEXT 1025 [text '123']",
                     "EN_UPDATE 1025 [text '123']",
                     "EN_CHANGE 1025 [text '123']",
                     "EN_MAXTEXT 1025 [text '123']",
                     "EN_UPDATE 1025 [text '123']",
                     "EN_CHANGE 1025 [text '123']",
                 }),
                 probe::Recorded());

  SetWindowTextA(edit, "123456");
  CHECK_EQ(std::string("123456"), probe::TextOf(edit));
  // Over the limit already: a typed digit is refused, a backspace is not.
  SendMessageA(edit, EM_SETSEL, 6, 6);
  probe::Type(edit, "7");
  CHECK_EQ(std::string("123456"), probe::TextOf(edit));
  probe::Type(edit, "\b");
  CHECK_EQ(std::string("12345"), probe::TextOf(edit));
}

// A refused character leaves the text as it was and tells the parent nothing.
// (The common controls 6 edit of Windows shows a balloon tip for it; Wine's
// shows none and does not beep either.)
PROBE(edit, NumberEditRefusesLetters) {
  struct Case {
    const char* name;
    const char* typed;
    std::vector<const char*> changes;  // the text after each character taken
  };
  const Case kCases[] = {{"a letter between digits", "1a2", {"1", "12"}},
                         {"a sign", "-5", {"5"}},
                         {"only a letter", "x", {}},
                         {"space and point", " 7.", {"7"}},
                         {"backspace", "12\b3", {"1", "12", "1", "13"}}};
  for (const Case& c : kCases) {
    probe::CaseScope scope(c.name);
    probe::ProbeDialog dialog(EditDialog(kNumberEditStyle));
    HWND edit = dialog.Item(kEditId);
    SetFocus(edit);
    probe::StartRecording([edit] { return "text '" + probe::TextOf(edit) + "'"; });
    probe::Type(edit, c.typed);
    probe::Pump();
    std::vector<std::string> expected;
    for (const char* text : c.changes) {
      expected.push_back("EN_UPDATE 1025 [" + Text(text) + "]");
      expected.push_back("EN_CHANGE 1025 [" + Text(text) + "]");
    }
    CHECK_SEQUENCE(expected, probe::Recorded());
  }
}

// Pasting into the number edit with the limit the data exchange sets (5), by
// WM_PASTE and by the character Ctrl+V makes (0x16): the limit binds as for
// typing (a refused part reports EN_MAXTEXT first), ES_NUMBER does not.
PROBE(edit, PasteKeepsTheLimitButTakesAnyCharacter) {
  struct Case {
    const char* name;
    const char* initial;
    int selStart, selEnd;
    const char* clipboard;
    bool byKey;
    std::vector<std::string> expected;
  };
  auto changed = [](const char* text) {
    return std::vector<std::string>{"EN_UPDATE 1025 [" + Text(text) + "]", "EN_CHANGE 1025 [" + Text(text) + "]"};
  };
  auto cut = [&](const char* before, const char* after) {
    std::vector<std::string> lines{"EN_MAXTEXT 1025 [" + Text(before) + "]"};
    for (const std::string& line : changed(after)) lines.push_back(line);
    return lines;
  };
  const Case kCases[] = {
      {"digits", "", 0, 0, "123", false, changed("123")},
      {"digits by Ctrl+V", "", 0, 0, "123", true, changed("123")},
      {"letters among digits", "", 0, 0, "12a34", false, changed("12a34")},
      {"a sign", "", 0, 0, "-5", false, changed("-5")},
      {"more than the limit", "", 0, 0, "1234567", false, cut("", "12345")},
      {"more than the room left", "1234", 4, 4, "99", false, cut("1234", "12349")},
      {"at the limit", "12345", 5, 5, "6", false, cut("12345", "12345")},
      {"over a selection", "12345", 1, 3, "9", false, changed("1945")},
      {"an empty clipboard text", "12", 2, 2, "", false, {}},
  };
  for (const Case& c : kCases) {
    probe::CaseScope scope(c.name);
    probe::ProbeDialog dialog(EditDialog(kNumberEditStyle));
    HWND edit = dialog.Item(kEditId);
    SetFocus(edit);
    SendMessageA(edit, EM_LIMITTEXT, 5, 0);
    SetWindowTextA(edit, c.initial);
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(c.selStart), c.selEnd);
    CHECK(platform::SetClipboardText(c.clipboard));
    probe::StartRecording([edit] { return "text '" + probe::TextOf(edit) + "'"; });
    if (c.byKey) {
      SendMessageA(edit, WM_CHAR, 0x16, 1);
    } else {
      SendMessageA(edit, WM_PASTE, 0, 0);
    }
    CHECK_SEQUENCE(c.expected, probe::Recorded());
  }
}
