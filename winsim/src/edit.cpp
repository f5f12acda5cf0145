// The single-line edit control: text, selection, typing (ES_NUMBER, the text
// limit), pasting, and its change notifications. WM_SETTEXT notifies like
// typing does, whatever the limit, also when the text does not change and
// when disabled.
#include <algorithm>
#include <cctype>

#include "controls.h"
#include "system.h"
#include "text.h"
#include "window_manager.h"

using namespace winsim;

namespace {

constexpr char kCtrlV = 0x16;

struct EditData : ControlData {
  size_t selStart = 0;
  size_t selEnd = 0;  // also the caret
  size_t limit = 30000;
};

EditData& DataOf(HWND hwnd) { return ControlDataOf<EditData>(hwnd, "edit"); }

std::string& TextOf(HWND hwnd) { return WindowOrDie(hwnd, "edit").text; }

void Changed(HWND hwnd) {
  NotifyParent(hwnd, EN_UPDATE);
  if (IsWindow(hwnd)) NotifyParent(hwnd, EN_CHANGE);
}

bool InComboBox(HWND hwnd) {
  HWND parent = GetParent(hwnd);
  char className[16] = "";
  if (parent) GetClassNameA(parent, className, sizeof className);
  return Upper(className) == "COMBOBOX";
}

// Replaces the selection with `insert`; the text limit binds, as it does for
// the user's input. Returns whether the parent is to hear of it: the text
// changed, or input was refused at the limit (EN_MAXTEXT, then the change
// notifications all the same).
bool ReplaceSelection(HWND hwnd, const std::string& insert) {
  EditData& data = DataOf(hwnd);
  std::string& text = TextOf(hwnd);
  size_t from = std::min(data.selStart, data.selEnd);
  size_t to = std::max(data.selStart, data.selEnd);
  size_t room = data.limit > text.size() - (to - from) ? data.limit - (text.size() - (to - from)) : 0;
  std::string fitted = insert.substr(0, room);
  bool refused = fitted.size() < insert.size();
  if (refused) NotifyParent(hwnd, EN_MAXTEXT);
  if (fitted.empty() && from == to) return refused;
  TextOf(hwnd).replace(from, to - from, fitted);
  DataOf(hwnd).selStart = DataOf(hwnd).selEnd = from + fitted.size();
  InvalidateRect(hwnd, nullptr, FALSE);
  return true;
}

// The clipboard's text replaces the selection. The text limit binds as for
// typing; ES_NUMBER does not: letters and signs are pasted as they are
// (measured under Wine).
void Paste(HWND hwnd) {
  if (GetWindowLongA(hwnd, GWL_STYLE) & ES_READONLY) return;
  if (ReplaceSelection(hwnd, TheSystem().clipboardText)) Changed(hwnd);
}

void OnChar(HWND hwnd, char c) {
  // The edit field of a combo box hands Enter and Escape to the combo box,
  // which closes its dropped-down list with them (measured under Wine).
  if ((c == '\r' || c == 27) && InComboBox(hwnd)) {
    SendMessageA(GetParent(hwnd), WM_CHAR, static_cast<unsigned char>(c), 0);
    return;
  }
  DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
  if (style & ES_READONLY) return;
  EditData& data = DataOf(hwnd);
  if (c == kCtrlV) {
    SendMessageA(hwnd, WM_PASTE, 0, 0);
    return;
  }
  if (c == '\b') {
    if (data.selStart == data.selEnd) {
      if (data.selEnd == 0) return;
      data.selStart = data.selEnd - 1;
    }
    if (ReplaceSelection(hwnd, "")) Changed(hwnd);
    return;
  }
  if (static_cast<unsigned char>(c) < 32) return;
  // The common controls 6 edit refuses a non-digit without a sound or a
  // balloon tip (measured under Wine).
  if ((style & ES_NUMBER) && !std::isdigit(static_cast<unsigned char>(c))) return;
  if (ReplaceSelection(hwnd, std::string(1, c))) Changed(hwnd);
}

void OnKeyDown(HWND hwnd, WPARAM key) {
  EditData& data = DataOf(hwnd);
  size_t length = TextOf(hwnd).size();
  switch (key) {
    case VK_DELETE:
      if (GetWindowLongA(hwnd, GWL_STYLE) & ES_READONLY) return;
      if (data.selStart == data.selEnd) {
        if (data.selEnd >= length) return;
        data.selEnd = data.selStart + 1;
      }
      if (ReplaceSelection(hwnd, "")) Changed(hwnd);
      return;
    case VK_LEFT: data.selStart = data.selEnd = data.selEnd > 0 ? data.selEnd - 1 : 0; return;
    case VK_RIGHT: data.selStart = data.selEnd = std::min(length, data.selEnd + 1); return;
    case VK_HOME: data.selStart = data.selEnd = 0; return;
    case VK_END: data.selStart = data.selEnd = length; return;
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_F4:
      // The edit field of a combo box hands list keys to the combo box.
      if (InComboBox(hwnd)) SendMessageA(GetParent(hwnd), WM_KEYDOWN, key, 0);
      return;
    default: return;
  }
}

}  // namespace

namespace winsim {

LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
      DataOf(hwnd);
      TextOf(hwnd) = cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName) ? cs->lpszName : "";
      return 0;
    }
    case WM_SETTEXT: {
      EditData& data = DataOf(hwnd);
      TextOf(hwnd) = lParam ? reinterpret_cast<const char*>(lParam) : "";
      data.selStart = data.selEnd = 0;
      InvalidateRect(hwnd, nullptr, FALSE);
      // The combo box sets its own edit field without telling anyone.
      if (!InComboBox(hwnd)) Changed(hwnd);
      return TRUE;
    }
    case WM_CHAR: OnChar(hwnd, static_cast<char>(wParam)); return 0;
    case WM_PASTE: Paste(hwnd); return 0;
    case WM_KEYDOWN: OnKeyDown(hwnd, wParam); return 0;
    case WM_LBUTTONDOWN: {
      SetFocus(hwnd);
      EditData& data = DataOf(hwnd);
      data.selStart = data.selEnd = TextOf(hwnd).size();
      return 0;
    }
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      if (GetWindowLongA(hwnd, GWL_STYLE) & ES_MULTILINE) code |= DLGC_WANTALLKEYS;
      // In a combo box, the combo box says whether a key is its own (Enter
      // and Escape while its list is dropped down).
      if (InComboBox(hwnd)) code |= SendMessageA(GetParent(hwnd), WM_GETDLGCODE, wParam, lParam) & DLGC_WANTMESSAGE;
      return code;
    }
    case EM_SETSEL: {
      EditData& data = DataOf(hwnd);
      size_t length = TextOf(hwnd).size();
      auto start = static_cast<LONG>(wParam);
      auto end = static_cast<LONG>(lParam);
      if (start == -1) {
        data.selStart = data.selEnd;
        return 0;
      }
      data.selStart = start < 0 ? length : std::min<size_t>(static_cast<size_t>(start), length);
      data.selEnd = end < 0 ? length : std::min<size_t>(static_cast<size_t>(end), length);
      return 0;
    }
    case EM_GETSEL: {
      EditData& data = DataOf(hwnd);
      auto from = static_cast<DWORD>(std::min(data.selStart, data.selEnd));
      auto to = static_cast<DWORD>(std::max(data.selStart, data.selEnd));
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = from;
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = to;
      return MAKELONG(from, to);
    }
    case EM_REPLACESEL:
      if (ReplaceSelection(hwnd, lParam ? reinterpret_cast<const char*>(lParam) : "")) Changed(hwnd);
      return 0;
    case EM_LIMITTEXT: DataOf(hwnd).limit = wParam ? wParam : 0x7FFFFFFE; return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(DataOf(hwnd).limit);
    case WM_SETFOCUS: NotifyParent(hwnd, EN_SETFOCUS); return 0;
    case WM_KILLFOCUS: NotifyParent(hwnd, EN_KILLFOCUS); return 0;
    default: return DefWindowProcA(hwnd, message, wParam, lParam);
  }
}

}  // namespace winsim
