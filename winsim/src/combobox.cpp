// The drop-down combo box (CBS_DROPDOWN): a list of strings, the selection,
// and an edit field (a child edit control, id 1001) the user can type into.
// The orders of notifications are those measured under Wine 8.
#include <algorithm>
#include <cstring>

#include "controls.h"
#include "text.h"
#include "window_manager.h"

using namespace winsim;

namespace {

constexpr int kEditId = 1001;
// The combo box messages (CB_*); those not handled below are not simulated.
constexpr UINT kFirstComboMessage = 0x0140;
constexpr UINT kLastComboMessage = 0x0165;

struct ComboData : ControlData {
  std::vector<std::string> items;
  int selection = CB_ERR;
  int caret = 0;  // the list's current item, kept when the selection goes
  bool dropped = false;
  HWND edit = nullptr;
};

ComboData& DataOf(HWND hwnd) { return ControlDataOf<ComboData>(hwnd, "combo box"); }

// The edit field's text; an edit inside a combo box does not notify for it.
void SetEditText(HWND hwnd, const std::string& text) {
  ComboData& data = DataOf(hwnd);
  if (data.edit) SendMessageA(data.edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

std::string EditText(HWND hwnd) {
  ComboData& data = DataOf(hwnd);
  if (!data.edit) return {};
  char text[256] = "";
  GetWindowTextA(data.edit, text, sizeof text);
  return text;
}

void SelectSilently(HWND hwnd, int index) {
  ComboData& data = DataOf(hwnd);
  data.selection = index;
  if (index >= 0) data.caret = index;
}

// The item's text goes into the edit field; while the field has the focus,
// the text is selected whole, so that typing replaces it.
void Select(HWND hwnd, int index) {
  SelectSilently(hwnd, index);
  ComboData& data = DataOf(hwnd);
  SetEditText(hwnd, index >= 0 ? data.items[static_cast<size_t>(index)] : std::string());
  if (data.edit && GetFocus() == data.edit) SendMessageA(data.edit, EM_SETSEL, 0, -1);
}

// The first item that is the text (`exact`) or starts with it, in any case.
int Find(const ComboData& data, const std::string& text, bool exact) {
  std::string wanted = Upper(text);
  for (size_t index = 0; index < data.items.size(); ++index) {
    std::string item = Upper(data.items[index]);
    if (exact ? item == wanted : item.compare(0, wanted.size(), wanted) == 0) return static_cast<int>(index);
  }
  return CB_ERR;
}

// The first item that starts with the edit field's text, in any case;
// CB_ERR without text.
int NamedItem(HWND hwnd) {
  std::string text = EditText(hwnd);
  return text.empty() ? CB_ERR : Find(DataOf(hwnd), text, false);
}

// Dropping the list down, after CBN_DROPDOWN, selects the first item that
// starts with the edit field's text, in any case, and puts that item's text in
// the field; with no such item, or no text, the list has no selection.
// Closing it without a choice reports a cancel and keeps the selection.
void ShowDropDown(HWND hwnd, bool show) {
  ComboData& data = DataOf(hwnd);
  if (data.dropped == show) return;
  if (show) {
    NotifyParent(hwnd, CBN_DROPDOWN);
    DataOf(hwnd).dropped = true;
    int named = NamedItem(hwnd);
    if (named != CB_ERR) {
      Select(hwnd, named);
    } else {
      SelectSilently(hwnd, CB_ERR);
    }
  } else {
    NotifyParent(hwnd, CBN_SELENDCANCEL);
    DataOf(hwnd).dropped = false;
    NotifyParent(hwnd, CBN_CLOSEUP);
  }
}

// The user's pick from the dropped-down list, as the mouse release reports it:
// the selection is in place before the notifications, the edit field follows
// after them.
void PickFromList(HWND combo, int index) {
  ComboData& data = DataOf(combo);
  if (index < 0 || index >= static_cast<int>(data.items.size())) Fatal("PickListItem: no such item");
  if (!data.dropped) ShowDropDown(combo, true);
  SelectSilently(combo, index);
  NotifyParent(combo, CBN_SELENDOK);
  DataOf(combo).dropped = false;
  NotifyParent(combo, CBN_CLOSEUP);
  NotifyParent(combo, CBN_SELCHANGE);
  Select(combo, DataOf(combo).selection);
}

// The arrow and page keys move the selection. With the list closed the
// parent hears CBN_SELENDOK and CBN_SELCHANGE (also when the selection stays
// on the last item), with the new selection in place and the edit field still
// showing the old text; with it open, CBN_SELCHANGE only.
void OnKeyDown(HWND hwnd, WPARAM key) {
  ComboData& data = DataOf(hwnd);
  int count = static_cast<int>(data.items.size());
  switch (key) {
    case VK_DOWN:
    case VK_UP:
    case VK_NEXT:
    case VK_PRIOR: {
      if (count == 0) return;
      int step = key == VK_DOWN || key == VK_NEXT ? 1 : -1;
      if (key == VK_NEXT || key == VK_PRIOR) step *= 8;
      int next;
      if (data.selection >= 0) {
        next = std::clamp(data.selection + step, 0, count - 1);
      } else {
        int named = Find(data, EditText(hwnd), true);
        next = named != CB_ERR ? named : std::clamp(data.caret, 0, count - 1);
      }
      SelectSilently(hwnd, next);
      if (!data.dropped) NotifyParent(hwnd, CBN_SELENDOK);
      NotifyParent(hwnd, CBN_SELCHANGE);
      Select(hwnd, DataOf(hwnd).selection);
      return;
    }
    case VK_F4: ShowDropDown(hwnd, !data.dropped); return;
    default: return;
  }
}

// Enter and Escape close a dropped-down list with their characters, not
// with the key presses (measured under Wine): Enter keeps the selection,
// Escape reports a cancel.
void OnListCharacter(HWND hwnd, WPARAM character) {
  if (!DataOf(hwnd).dropped) return;
  if (character == '\r') {
    NotifyParent(hwnd, CBN_SELENDOK);
    DataOf(hwnd).dropped = false;
    NotifyParent(hwnd, CBN_CLOSEUP);
  } else {
    ShowDropDown(hwnd, false);
  }
}

}  // namespace

namespace winsim {

UINT ComboPickMessage() { return RegisterWindowMessageA("winsim: pick from the dropped-down list"); }

LRESULT CALLBACK ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
      ComboData& data = DataOf(hwnd);
      DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
      if ((style & 3) != CBS_DROPDOWNLIST) {
        RECT client;
        GetClientRect(hwnd, &client);
        DWORD editStyle = WS_CHILD | WS_VISIBLE | ((style & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0);
        data.edit = CreateWindowExA(0, "Edit", "", editStyle, 0, 0, client.right, 20, hwnd,
                                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kEditId)),
                                    cs ? cs->hInstance : nullptr, nullptr);
      }
      return data.edit || (style & 3) == CBS_DROPDOWNLIST ? 0 : -1;
    }
    case WM_COMMAND: {
      ComboData& data = DataOf(hwnd);
      if (reinterpret_cast<HWND>(lParam) != data.edit) return 0;
      if (HIWORD(wParam) == EN_KILLFOCUS) {
        // The focus has left the combo box: the selection ends unchosen, a
        // dropped-down list closes (measured under Wine).
        HWND now = GetFocus();
        if (now == hwnd || now == data.edit) return 0;
        if (data.dropped) {
          ShowDropDown(hwnd, false);
        } else {
          NotifyParent(hwnd, CBN_SELENDCANCEL);
        }
        NotifyParent(hwnd, CBN_KILLFOCUS);
      } else if (HIWORD(wParam) == EN_UPDATE) {
        NotifyParent(hwnd, CBN_EDITUPDATE);
      } else if (HIWORD(wParam) == EN_CHANGE) {
        // Typing makes the text the user's own: the list loses its selection,
        // or, dropped down, selects the first item the text starts with.
        SelectSilently(hwnd, data.dropped ? NamedItem(hwnd) : CB_ERR);
        NotifyParent(hwnd, CBN_EDITCHANGE);
      }
      return 0;
    }
    case CB_ADDSTRING: {
      ComboData& data = DataOf(hwnd);
      data.items.emplace_back(lParam ? reinterpret_cast<const char*>(lParam) : "");
      return static_cast<LRESULT>(data.items.size() - 1);
    }
    case CB_GETCOUNT: return static_cast<LRESULT>(DataOf(hwnd).items.size());
    case CB_SETCURSEL: {
      // -1 clears the selection and the edit field; another index outside
      // the list changes nothing (measured under Wine). Either way: CB_ERR.
      ComboData& data = DataOf(hwnd);
      auto index = static_cast<int>(wParam);
      if (index == -1) {
        Select(hwnd, CB_ERR);
        return CB_ERR;
      }
      if (index < 0 || index >= static_cast<int>(data.items.size())) return CB_ERR;
      Select(hwnd, index);
      return index;
    }
    case CB_GETCURSEL: return DataOf(hwnd).selection;
    case CB_GETLBTEXT:
    case CB_GETLBTEXTLEN: {
      const std::vector<std::string>& items = DataOf(hwnd).items;
      if (wParam >= items.size()) return CB_ERR;
      const std::string& item = items[wParam];
      // The caller's buffer holds the text and its NUL, as for Windows.
      if (message == CB_GETLBTEXT && lParam)
        std::memcpy(reinterpret_cast<char*>(lParam), item.c_str(), item.size() + 1);
      return static_cast<LRESULT>(item.size());
    }
    case CB_LIMITTEXT:
      if (DataOf(hwnd).edit) SendMessageA(DataOf(hwnd).edit, EM_LIMITTEXT, wParam, 0);
      return TRUE;
    case CB_SETEDITSEL:
      // The start and end in the two halves of lParam, -1 standing for the end.
      if (!DataOf(hwnd).edit) return CB_ERR;
      SendMessageA(DataOf(hwnd).edit, EM_SETSEL, static_cast<WPARAM>(static_cast<short>(LOWORD(lParam))),
                   static_cast<short>(HIWORD(lParam)));
      return TRUE;
    case CB_SHOWDROPDOWN: ShowDropDown(hwnd, wParam != 0); return TRUE;
    case CB_GETDROPPEDSTATE: return DataOf(hwnd).dropped ? TRUE : FALSE;
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      if (DataOf(hwnd).edit) return SendMessageA(DataOf(hwnd).edit, message, wParam, lParam);
      return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_KEYDOWN: OnKeyDown(hwnd, wParam); return 0;
    case WM_CHAR:
      if (wParam == '\r' || wParam == 27) {
        OnListCharacter(hwnd, wParam);
        return 0;
      }
      if (DataOf(hwnd).edit) return SendMessageA(DataOf(hwnd).edit, message, wParam, lParam);
      return 0;
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_WANTARROWS;
      if (DataOf(hwnd).dropped && lParam) {
        auto* msg = reinterpret_cast<const MSG*>(lParam);
        if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
          code |= DLGC_WANTMESSAGE;
        }
      }
      return code;
    }
    case WM_SETFOCUS:
      if (DataOf(hwnd).edit) SetFocus(DataOf(hwnd).edit);
      NotifyParent(hwnd, CBN_SETFOCUS);
      return 0;
    case WM_ENABLE:
      if (DataOf(hwnd).edit) EnableWindow(DataOf(hwnd).edit, static_cast<BOOL>(wParam));
      return 0;
    default:
      if (message == ComboPickMessage()) {
        PickFromList(hwnd, static_cast<int>(wParam));
        return 0;
      }
      if (message >= kFirstComboMessage && message <= kLastComboMessage) {
        Fatal("combo box message " + std::to_string(message) + " is not simulated");
      }
      return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace winsim
