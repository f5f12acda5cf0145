// The drop-down combo box (CBS_DROPDOWN): selection by the program, by the
// keyboard, and what typing into its edit field does to the selection.
#include <functional>

#include "probe.h"
#include "probe_window.h"

namespace {

using probe::ControlItem;

constexpr int kComboId = 1024;
constexpr int kButtonId = 1025;  // somewhere else for the focus to go
// The program's port and frequency lists: CBS_DROPDOWN, WS_VSCROLL, tab stop.
constexpr DWORD kComboStyle = 0x50210002;
const char* const kItems[] = {"Port 0", "Port 1", "Port 2"};

struct Combo {
  probe::ProbeDialog dialog;
  HWND combo;
  Combo()
      : dialog(probe::BuildTemplate(
            probe::kDialogStyle, "combo box probe",
            {ControlItem{"ComboBox", kComboStyle, kComboId, "", 10, 10, 66, 58, 0},
             ControlItem{"Button", WS_VISIBLE | WS_TABSTOP, kButtonId, "other", 90, 10, 40, 14, 0}})),
        combo(dialog.Item(kComboId)) {
    for (const char* item : kItems) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  }
  int Selection() const { return static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0)); }
  // Selects an item (CB_ERR: none) and focuses the list, whose edit field
  // takes the focus; returns the edit field.
  HWND FocusedOn(int selection) const {
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
    SetFocus(combo);
    return GetFocus();
  }
  std::string State() const { return "sel " + std::to_string(Selection()) + ", text '" + probe::TextOf(combo) + "'"; }
};

// A key as the keyboard gives it to the focused edit field: down, the
// character of Enter and Escape, up.
void PressKey(HWND edit, UINT key) {
  SendMessageA(edit, WM_KEYDOWN, key, 1);
  if (key == VK_RETURN || key == VK_ESCAPE) SendMessageA(edit, WM_CHAR, key, 1);
  SendMessageA(edit, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

// The state as the recording shows it.
std::string Shows(int selection, const std::string& text) {
  return " [sel " + std::to_string(selection) + ", text '" + text + "']";
}

}  // namespace

PROBE(combobox, SetCurSelSelectsWithoutNotifying) {
  struct Case {
    const char* name;
    int index;
    LRESULT result;
    int selection;
    const char* text;
  };
  // The list starts with "Port 1" selected. Only -1 clears the selection;
  // another index outside the list leaves it as it was.
  const Case kCases[] = {
      {"an item", 2, 2, 2, "Port 2"},
      {"the same item", 1, 1, 1, "Port 1"},
      {"-1", -1, CB_ERR, CB_ERR, ""},
      {"the count", 3, CB_ERR, 1, "Port 1"},
      {"far beyond the count", 100, CB_ERR, 1, "Port 1"},
      {"-2", -2, CB_ERR, 1, "Port 1"},
  };
  for (const Case& c : kCases) {
    probe::CaseScope scope(c.name);
    Combo list;
    SendMessageA(list.combo, CB_SETCURSEL, 1, 0);
    probe::StartRecording();
    LRESULT result = SendMessageA(list.combo, CB_SETCURSEL, static_cast<WPARAM>(c.index), 0);
    probe::Pump();
    CHECK_EQ(c.result, result);
    CHECK_EQ(c.selection, list.Selection());
    CHECK_EQ(std::string(c.text), probe::TextOf(list.combo));
    CHECK_SEQUENCE(std::vector<std::string>{}, probe::Recorded());
  }
}

PROBE(combobox, KeyboardSelectionNotifiesWithTheSelectionInPlace) {
  struct Case {
    const char* name;
    int start;  // CB_ERR: no selection
    UINT key;
    std::vector<std::string> expected;
    int selection;
  };
  const Case kCases[] = {
      {"down from the first item",
       0,
       VK_DOWN,
       {"CBN_SELENDOK 1024 [sel 1, text 'Port 0']", "CBN_SELCHANGE 1024 [sel 1, text 'Port 0']"},
       1},
      {"up from the last item",
       2,
       VK_UP,
       {"CBN_SELENDOK 1024 [sel 1, text 'Port 2']", "CBN_SELCHANGE 1024 [sel 1, text 'Port 2']"},
       1},
      {"down at the last item",
       2,
       VK_DOWN,
       {"CBN_SELENDOK 1024 [sel 2, text 'Port 2']", "CBN_SELCHANGE 1024 [sel 2, text 'Port 2']"},
       2},
      {"down without a selection",
       CB_ERR,
       VK_DOWN,
       {"CBN_SELENDOK 1024 [sel 0, text '']", "CBN_SELCHANGE 1024 [sel 0, text '']"},
       0},
  };
  for (const Case& c : kCases) {
    probe::CaseScope scope(c.name);
    Combo list;
    HWND focus = list.FocusedOn(c.start);
    CHECK_EQ(std::string("Edit"), probe::ClassOf(focus));
    probe::StartRecording([&list] { return list.State(); });
    SendMessageA(focus, WM_KEYDOWN, c.key, 1);
    SendMessageA(focus, WM_KEYUP, c.key, static_cast<LPARAM>(0xC0000001u));
    probe::Pump();
    CHECK_SEQUENCE(c.expected, probe::Recorded());
    CHECK_EQ(c.selection, list.Selection());
    CHECK_EQ(std::string(kItems[c.selection]), probe::TextOf(list.combo));
  }
}

PROBE(combobox, TypingIntoTheEditFieldDropsTheSelection) {
  struct Case {
    const char* name;
    const char* typed;  // replaces the whole text
    int selection;
  };
  const Case kCases[] = {
      {"text of no item", "zz", CB_ERR},
      {"the text of another item", "Port 2", CB_ERR},
      {"the text of the selected item", "Port 1", CB_ERR},
  };
  for (const Case& c : kCases) {
    probe::CaseScope scope(c.name);
    Combo list;
    HWND edit = list.FocusedOn(1);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    probe::StartRecording([&list] { return list.State(); });
    probe::Type(edit, c.typed);
    probe::Pump();
    CHECK_EQ(c.selection, list.Selection());
    CHECK_EQ(std::string(c.typed), probe::TextOf(list.combo));
    // Every character: the edit field's update and change, passed on.
    std::vector<std::string> expected;
    std::string text;
    for (const char* ch = c.typed; *ch; ++ch) {
      text += *ch;
      std::string state = " [sel " + std::to_string(ch == c.typed ? 1 : c.selection) + ", text '" + text + "']";
      expected.push_back("CBN_EDITUPDATE 1024" + state);
      expected.push_back("CBN_EDITCHANGE 1024 [sel " + std::to_string(c.selection) + ", text '" + text + "']");
    }
    CHECK_SEQUENCE(expected, probe::Recorded());
  }
}

PROBE(combobox, DroppedListMovesWithKeysAndClosesWithItsCharacter) {
  struct Case {
    const char* name;
    UINT key;
    std::vector<std::string> closing;  // after the key's character
  };
  const Case kCases[] = {
      {"Enter", VK_RETURN, {"CBN_SELENDOK 1024 [sel 1, text 'Port 1']", "CBN_CLOSEUP 1024 [sel 1, text 'Port 1']"}},
      {"Escape",
       VK_ESCAPE,
       {"CBN_SELENDCANCEL 1024 [sel 1, text 'Port 1']", "CBN_CLOSEUP 1024 [sel 1, text 'Port 1']"}},
  };
  for (const Case& c : kCases) {
    probe::CaseScope scope(c.name);
    Combo list;
    HWND focus = list.FocusedOn(0);
    probe::StartRecording([&list] { return list.State(); });
    SendMessageA(list.combo, CB_SHOWDROPDOWN, TRUE, 0);
    probe::Record("dropped " + std::to_string(SendMessageA(list.combo, CB_GETDROPPEDSTATE, 0, 0)));
    SendMessageA(focus, WM_KEYDOWN, VK_DOWN, 1);
    SendMessageA(focus, WM_KEYUP, VK_DOWN, static_cast<LPARAM>(0xC0000001u));
    // The key as the keyboard gives it: down, its character, up.
    SendMessageA(focus, WM_KEYDOWN, c.key, 1);
    probe::Record("key down");
    SendMessageA(focus, WM_CHAR, c.key, 1);
    SendMessageA(focus, WM_KEYUP, c.key, static_cast<LPARAM>(0xC0000001u));
    probe::Record("dropped " + std::to_string(SendMessageA(list.combo, CB_GETDROPPEDSTATE, 0, 0)));
    probe::Pump();
    std::vector<std::string> expected = {
        "CBN_DROPDOWN 1024 [sel 0, text 'Port 0']",
        "dropped 1 [sel 0, text 'Port 0']",
        "CBN_SELCHANGE 1024 [sel 1, text 'Port 0']",
        "key down [sel 1, text 'Port 1']",
    };
    expected.insert(expected.end(), c.closing.begin(), c.closing.end());
    expected.push_back("dropped 0 [sel 1, text 'Port 1']");
    CHECK_SEQUENCE(expected, probe::Recorded());
  }
}

PROBE(combobox, DroppingTheListSelectsTheItemItsEditFieldNames) {
  struct Case {
    const char* name;
    const char* typed;  // replaces the whole text, which drops the selection
    int selection;      // once dropped down
    const char* text;
  };
  // The list starts on "Port 2", then the user types; F4 drops the list down
  // and closes it again without a choice, which keeps the selection.
  const Case kCases[] = {
      {"the text of an item", "Port 1", 1, "Port 1"},
      {"the text of an item in other case", "port 0", 0, "Port 0"},
      {"the start of an item", "Port", 0, "Port 0"},
      {"the start of no item", "zz", -1, "zz"},
      {"nothing", "\b", -1, ""},
  };
  for (const Case& c : kCases) {
    probe::CaseScope scope(c.name);
    Combo list;
    HWND edit = list.FocusedOn(2);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    probe::Type(edit, c.typed);
    probe::Pump();
    probe::StartRecording([&list] { return list.State(); });
    PressKey(edit, VK_F4);
    probe::Record("dropped");
    PressKey(edit, VK_F4);
    probe::Record("closed");
    probe::Pump();
    std::string typed = c.typed[0] == '\b' ? "" : c.typed;
    std::string dropped = Shows(c.selection, c.text);
    CHECK_SEQUENCE(
        (std::vector<std::string>{"CBN_DROPDOWN 1024" + Shows(-1, typed), "dropped" + dropped,
                                  "CBN_SELENDCANCEL 1024" + dropped, "CBN_CLOSEUP 1024" + dropped, "closed" + dropped}),
        probe::Recorded());
  }
}

PROBE(combobox, TheListOpensOnTheItemSelectedWhenItDropsDown) {
  struct Case {
    const char* name;
    int selected;  // by the dialog, when it hears CBN_DROPDOWN
    UINT closing;  // the key that closes the list
  };
  // The user has typed "Port 1", which names item 1, and drops the list down
  // with F4; the dialog selects an item of its own at the drop, and the list
  // stays on it.
  const Case kCases[] = {
      {"item 2, closed with Enter", 2, VK_RETURN},
      {"item 2, closed with Escape", 2, VK_ESCAPE},
      {"no item, closed with Enter", -1, VK_RETURN},
  };
  for (const Case& c : kCases) {
    probe::CaseScope scope(c.name);
    Combo list;
    HWND edit = list.FocusedOn(CB_ERR);
    probe::Type(edit, "Port 1");
    probe::Pump();
    HWND combo = list.combo;
    int selected = c.selected;
    probe::SetDialogHandler([combo, selected](HWND, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
      if (message == WM_COMMAND && HIWORD(wParam) == CBN_DROPDOWN) {
        SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
      }
      return 0;
    });
    probe::StartRecording([&list] { return list.State(); });
    PressKey(edit, VK_F4);
    probe::Record("dropped");
    PressKey(edit, c.closing);
    probe::Record("closed");
    probe::Pump();
    std::string shows = Shows(c.selected, c.selected >= 0 ? kItems[c.selected] : "");
    CHECK_SEQUENCE(
        (std::vector<std::string>{"CBN_DROPDOWN 1024" + shows, "dropped" + shows,
                                  (c.closing == VK_RETURN ? "CBN_SELENDOK 1024" : "CBN_SELENDCANCEL 1024") + shows,
                                  "CBN_CLOSEUP 1024" + shows, "closed" + shows}),
        probe::Recorded());
  }
}

PROBE(combobox, TypingIntoTheDroppedListSelectsTheItemItsTextStartsWith) {
  struct Case {
    const char* name;
    char typed;    // replaces the whole text
    UINT closing;  // the key that closes the list
    int selection;
    const char* text;
  };
  // The list starts on "Port 2" and is dropped down with F4. The selection
  // follows the typing without CBN_SELCHANGE, and closing keeps it.
  const Case kCases[] = {
      {"the start of an item, closed with Enter", 'p', VK_RETURN, 0, "p"},
      {"the start of an item, closed with Escape", 'p', VK_ESCAPE, 0, "p"},
      {"the start of an item, closed with F4", 'p', VK_F4, 0, "p"},
      {"the start of no item, closed with Enter", 'z', VK_RETURN, -1, "z"},
      {"nothing, closed with Escape", '\b', VK_ESCAPE, -1, ""},
  };
  for (const Case& c : kCases) {
    probe::CaseScope scope(c.name);
    Combo list;
    HWND edit = list.FocusedOn(2);
    PressKey(edit, VK_F4);
    SendMessageA(edit, EM_SETSEL, 0, -1);
    probe::StartRecording([&list] { return list.State(); });
    SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c.typed), 1);
    PressKey(edit, c.closing);
    probe::Pump();
    std::string typed = Shows(c.selection, c.text);
    CHECK_SEQUENCE(
        (std::vector<std::string>{"CBN_EDITUPDATE 1024" + Shows(2, c.text), "CBN_EDITCHANGE 1024" + typed,
                                  (c.closing == VK_RETURN ? "CBN_SELENDOK 1024" : "CBN_SELENDCANCEL 1024") + typed,
                                  "CBN_CLOSEUP 1024" + typed}),
        probe::Recorded());
  }
}

PROBE(combobox, TheListSelectsTheWholeTextWhenItSetsTheText) {
  // Each step starts with the caret inside the text (3-3) and the focus in
  // the edit field. The focus coming back keeps the caret; an item the list
  // puts into the field while it has the focus is selected whole.
  Combo list;
  HWND edit = list.FocusedOn(2);
  HWND other = list.dialog.Item(kButtonId);
  auto caret = [edit] {
    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return std::to_string(start) + "-" + std::to_string(end);
  };
  struct Step {
    const char* name;
    std::function<void()> act;
    const char* selected;  // the edit field's selection afterwards
  };
  const Step kSteps[] = {
      {"focus from another control", [&] { SetFocus(other), SetFocus(list.combo); }, "3-3"},
      {"focus to the edit field itself", [&] { SetFocus(other), SetFocus(edit); }, "3-3"},
      {"CB_SETCURSEL without the focus",
       [&] {
         SetFocus(other);
         SendMessageA(list.combo, CB_SETCURSEL, 0, 0);
       },
       "0-0"},
      {"CB_SETCURSEL", [&] { SendMessageA(list.combo, CB_SETCURSEL, 1, 0); }, "0-6"},
      {"Down", [&] { PressKey(edit, VK_DOWN); }, "0-6"},
      {"F4, dropping the list down", [&] { PressKey(edit, VK_F4); }, "0-6"},
      {"Up in the dropped-down list", [&] { PressKey(edit, VK_UP); }, "0-6"},
      {"a character typed into the dropped-down list", [&] { probe::Type(edit, "P"); }, "4-4"},
  };
  std::vector<std::string> expected, seen;
  for (const Step& step : kSteps) {
    if (GetFocus() != edit) SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 3, 3);
    step.act();
    probe::Pump();
    expected.push_back(std::string(step.name) + ": " + step.selected);
    seen.push_back(std::string(step.name) + ": " + caret());
  }
  PressKey(edit, VK_F4);
  CHECK_SEQUENCE(expected, seen);
}
