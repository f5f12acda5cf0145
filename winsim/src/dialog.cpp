// The dialog manager: creating dialogs from templates, the default dialog
// procedure, keyboard navigation (IsDialogMessageA), the system's own modal
// dialog loop, and message boxes.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "window_manager.h"
#include "winsim/dialog_template.h"
#include "winsim/journal.h"

using namespace winsim;

namespace {

// Dialog units as measured under Wine: "MS Shell Dlg" 8 point maps 4 x 8 units
// to 6 x 12 pixels; GetDialogBaseUnits reports 7 x 16.
constexpr int kShellDlgBaseX = 6;
constexpr int kShellDlgBaseY = 12;
// These also lay out a template without DS_SETFONT, which therefore comes out larger: 40 units
// across are 70 pixels here and 60 with the font.
constexpr int kSystemBaseX = 7;
constexpr int kSystemBaseY = 16;

// MulDiv: the product divided, rounded half away from zero.
int Scale(int value, int numerator, int denominator) {
  // The product is formed in 64 bits so that it cannot overflow. For 5 units at 6/4 it is 30, and
  // (30 + 2) / 4 gives 8; for -5 it is -30, and (-30 - 2) / 4 gives -8. The denominator must be
  // positive.
  long long product = static_cast<long long>(value) * numerator;
  long long half = denominator / 2;
  return static_cast<int>(product >= 0 ? (product + half) / denominator : (product - half) / denominator);
}

// For handles already known to be dialogs, since anything else ends the program; the public
// functions ask IsDialogWindow or IsWindow first. The reference points into the window's record
// and must not outlive the window.
DialogInfo& InfoOf(HWND dialog) {
  Window& window = WindowOrDie(dialog, "dialog");
  if (!window.dialog) Fatal("not a dialog window");
  return *window.dialog;
}

// Looks at the control's own style bits, not at its parents'. A dialog is still hidden while it is
// being created, and its tab stops must be found even then.
bool IsTabStop(HWND hwnd) {
  Window* window = FindWindowObject(hwnd);
  return window && (window->style & WS_TABSTOP) && (window->style & WS_VISIBLE) && !(window->style & WS_DISABLED);
}

bool IsSelectable(HWND hwnd) {
  Window* window = FindWindowObject(hwnd);
  return window && (window->style & WS_VISIBLE) && !(window->style & WS_DISABLED);
}

// With the focus outside the dialog the earlier savedFocus stays, so RestoreFocus can still return
// to it.
void SaveFocus(HWND dialog) {
  HWND focus = GetFocus();
  if (focus && IsChild(dialog, focus)) {
    // The edit of a combo box belongs to the combo box.
    HWND parent = GetParent(focus);
    InfoOf(dialog).savedFocus = parent != dialog && IsChild(dialog, parent) ? parent : focus;
  }
}

// Controls that report DLGC_HASSETSEL get their text selected whole, so that typing replaces it.
// savedFocus is written before SetFocus: a handler that runs during that call and restores the
// focus then lands on the new control.
void SetDialogFocus(HWND dialog, HWND control) {
  if (!control) return;
  if (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessageA(control, EM_SETSEL, 0, -1);
  InfoOf(dialog).savedFocus = control;
  SetFocus(control);
}

void RestoreFocus(HWND dialog) {
  HWND saved = InfoOf(dialog).savedFocus;
  // A saved control that is gone, no longer inside the dialog or disabled is replaced by the first
  // tab stop.
  if (!saved || !IsChild(dialog, saved) || !IsWindowEnabled(saved)) saved = GetNextDlgTabItem(dialog, nullptr, FALSE);
  if (saved) SetFocus(saved);
}

LRESULT DefaultDialogProcessing(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
  switch (Msg) {
    case WM_ERASEBKGND: return 1;
    case WM_SHOWWINDOW:
      if (!wParam) SaveFocus(hDlg);
      return DefWindowProcA(hDlg, Msg, wParam, lParam);
    // Not passed on to DefWindowProcA, which would put the focus on the dialog itself instead of
    // on one of its controls.
    case WM_ACTIVATE:
      if (LOWORD(wParam)) {
        RestoreFocus(hDlg);
      } else {
        SaveFocus(hDlg);
      }
      return 0;
    case WM_SETFOCUS: RestoreFocus(hDlg); return 0;
    case DM_SETDEFID: InfoOf(hDlg).defaultId = static_cast<int>(wParam); return TRUE;
    // The id is in the low word and the DC_HASDEFID mark in the high word; the Enter key in
    // IsDialogMessageA checks the mark before it uses the id.
    case DM_GETDEFID: return MAKELONG(InfoOf(hDlg).defaultId, DC_HASDEFID);
    case WM_NEXTDLGCTL: {
      // The low word of lParam chooses the meaning of wParam: nonzero, it is the control to go to;
      // zero, it is the direction, where nonzero means backward from the present focus.
      HWND next =
          LOWORD(lParam) ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(hDlg, GetFocus(), wParam ? TRUE : FALSE);
      SetDialogFocus(hDlg, next);
      return 0;
    }
    case WM_CLOSE: {
      // Posted, also when the Cancel button is disabled (measured under Wine).
      HWND cancel = GetDlgItem(hDlg, IDCANCEL);
      // Unlike DefWindowProcA this destroys nothing: the dialog procedure decides what its cancel
      // command does. Without such a control the command carries a null handle.
      PostMessageA(hDlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      return 0;
    }
    default: return DefWindowProcA(hDlg, Msg, wParam, lParam);
  }
}

// Walks the dialog's children cyclically from `from`, forward or backward.
HWND NextChild(HWND dialog, HWND from, bool previous) {
  const std::vector<HWND>& children = WindowOrDie(dialog, "dialog").children;
  if (children.empty()) return nullptr;
  auto it = std::find(children.begin(), children.end(), from);
  // A null `from`, or one that is not a direct child, starts the walk at an end: the first child
  // going forward, the last going back.
  if (it == children.end()) return previous ? children.back() : children.front();
  size_t index = static_cast<size_t>(it - children.begin());
  size_t count = children.size();
  // The count is added before 1 is taken off because the index is unsigned: of 5 children, going
  // back from index 0 gives (0 + 5 - 1) % 5 = 4.
  return children[previous ? (index + count - 1) % count : (index + 1) % count];
}

// The letter a control's text underlines: the one after a single '&' ("&&"
// stands for an ampersand); none with SS_NOPREFIX.
char MnemonicOf(HWND control) {
  char text[256] = "";
  GetWindowTextA(control, text, sizeof text);
  for (const char* c = text; *c; ++c) {
    if (*c != '&') continue;
    // In "R&&D &Open" the pair is skipped and 'O' is returned. An '&' at the very end returns the
    // terminating zero, which means no letter. SS_NOPREFIX is checked by the caller, not here.
    if (c[1] != '&') return c[1];
    ++c;
  }
  return 0;
}

// Alt and a letter, or the letter alone where the focused control takes no
// characters: a visible, enabled label or group box that underlines it sends
// the focus to the next tab stop after it, a button is clicked (measured
// under Wine). The search starts after the focused control.
bool HandleMnemonic(HWND dialog, HWND target, WPARAM character) {
  const std::vector<HWND>& children = WindowOrDie(dialog, "dialog").children;
  // The search walks direct children only, so a focused window deeper down, such as the edit of a
  // combo box, is first traced up to the child that holds it.
  HWND from = target;
  while (from && from != dialog && GetParent(from) != dialog) from = GetParent(from);
  HWND control = from == dialog ? nullptr : from;
  // One full round, which reaches the starting control last. Controls that share a letter
  // therefore take turns as the focus moves from one to the next.
  for (size_t i = 0; i < children.size(); ++i) {
    control = NextChild(dialog, control, false);
    if (!IsSelectable(control)) continue;
    LRESULT code = SendMessageA(control, WM_GETDLGCODE, 0, 0);
    DWORD style = static_cast<DWORD>(GetWindowLongA(control, GWL_STYLE));
    bool label = (code & DLGC_STATIC) && !(style & SS_NOPREFIX);
    if (!label && !(code & DLGC_BUTTON)) continue;
    char letter = MnemonicOf(control);
    if (!letter || std::toupper(static_cast<unsigned char>(letter)) != std::toupper(static_cast<int>(character))) {
      continue;
    }
    if (label || (code & DLGC_BUTTON && (style & BS_TYPEMASK) == BS_GROUPBOX)) {
      // Two steps: the first puts the focus on the label itself, so that the second, which goes to
      // the next tab stop, counts from there. For a label followed by its edit field the focus
      // ends in the edit field.
      SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
      SendMessageA(dialog, WM_NEXTDLGCTL, 0, 0);
    } else {
      SendMessageA(control, BM_CLICK, 0, 0);
    }
    return true;
  }
  return false;
}

}  // namespace

extern "C" {

// The dialog is created hidden, then gets its controls, then WM_INITDIALOG, and is shown last if
// the template asks for it. The result is null for a null template, when a window cannot be
// created, or when the dialog is destroyed during WM_INITDIALOG; a malformed template ends the
// program.
HWND WINAPI CreateDialogIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA lpTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  DialogTemplate tmpl;
  if (!lpTemplate) return nullptr;
  if (!ParseDialogTemplate(lpTemplate, 0x10000, &tmpl)) Fatal("CreateDialogIndirectParamA: a malformed template");
  DialogInfo info;
  if (!(tmpl.style & DS_SETFONT)) {
    info.baseUnitX = kSystemBaseX;
    info.baseUnitY = kSystemBaseY;
  } else {
    info.baseUnitX = kShellDlgBaseX;
    info.baseUnitY = kShellDlgBaseY;
  }
  // Template sizes are those of the client area, so the frame and caption are added to the mapped
  // size below. With the font, 100 units across become 150 pixels plus two frame widths.
  auto mapX = [&](int units) { return Scale(units, info.baseUnitX, 4); };
  auto mapY = [&](int units) { return Scale(units, info.baseUnitY, 8); };

  std::string className = tmpl.className.empty() ? "#32770" : tmpl.className;
  // CreateWindowExA has no parameter for this record, so it waits in the window manager during the
  // call. It is cleared right after, before the controls are created, because it is meant for the
  // dialog window alone.
  TheWindowManager().pendingDialog = info;
  HWND dialog =
      CreateWindowExA(tmpl.exStyle, className.c_str(), tmpl.title.c_str(), tmpl.style & ~WS_VISIBLE, mapX(tmpl.x),
                      mapY(tmpl.y), mapX(tmpl.cx) + 2 * kFrameThickness,
                      mapY(tmpl.cy) + 2 * kFrameThickness + kCaptionHeight, hWndParent, nullptr, hInstance, nullptr);
  TheWindowManager().pendingDialog.reset();
  if (!dialog) return nullptr;
  // Set only after the window exists, so the dialog procedure does not see the messages of the
  // creation itself.
  SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(lpDialogFunc));
  if (tmpl.style & DS_SETFONT) SendMessageA(dialog, WM_SETFONT, 1, 0);

  for (const DialogItemTemplate& item : tmpl.items) {
    // A text given by number is kept in the "#" form: 101 becomes "#101".
    std::string text = item.textOrdinal ? "#" + std::to_string(item.textOrdinal) : item.text;
    HWND control = CreateWindowExA(item.exStyle | WS_EX_NOPARENTNOTIFY, item.className.c_str(), text.c_str(),
                                   item.style | WS_CHILD, mapX(item.x), mapY(item.y), mapX(item.cx), mapY(item.cy),
                                   dialog, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), hInstance, nullptr);
    // One failed control gives up the whole dialog, along with the controls already made.
    if (!control) {
      DestroyWindow(dialog);
      return nullptr;
    }
    if (tmpl.style & DS_SETFONT) SendMessageA(control, WM_SETFONT, 1, 0);
  }

  HWND focus = GetNextDlgTabItem(dialog, nullptr, FALSE);
  // A nonzero answer leaves the focus to the dialog manager. The tab stop is looked up again
  // because the procedure may have disabled or hidden the one it was offered. With zero the focus
  // stays where the procedure put it.
  if (SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(focus), dwInitParam) && IsWindow(dialog)) {
    SetDialogFocus(dialog, GetNextDlgTabItem(dialog, nullptr, FALSE));
  }
  if (!IsWindow(dialog)) return nullptr;
  if ((tmpl.style & WS_VISIBLE) && !(GetWindowLongA(dialog, GWL_STYLE) & WS_VISIBLE)) {
    ShowWindow(dialog, SW_SHOWNORMAL);
    UpdateWindow(dialog);
  }
  return dialog;
}

INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE hInstance, LPCDLGTEMPLATEA hDialogTemplate, HWND hWndParent,
                                       DLGPROC lpDialogFunc, LPARAM dwInitParam) {
  // Only a top-level window is disabled, so a child given as parent stands for the window that
  // contains it.
  HWND owner = hWndParent ? TopLevelOf(hWndParent) : nullptr;
  HWND dialog = CreateDialogIndirectParamA(hInstance, hDialogTemplate, owner, lpDialogFunc, dwInitParam);
  if (!dialog) return -1;
  // Remembered so that an owner that was disabled before the dialog is still disabled after it.
  bool ownerWasEnabled = owner && IsWindowEnabled(owner);
  if (ownerWasEnabled) EnableWindow(owner, FALSE);
  // The system's loop shows the dialog the first time its queue is empty,
  // even when the dialog has hidden itself meanwhile.
  bool show = true;
  // The loop ends when EndDialog has set the flag, or when something destroyed the window; in the
  // second case no result is left to read and -1 is returned.
  while (IsWindow(dialog) && !InfoOf(dialog).ended) {
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (show) {
        show = false;
        ShowWindow(dialog, SW_SHOWNORMAL);
      }
      if (owner && !(GetWindowLongA(dialog, GWL_STYLE) & DS_NOIDLEMSG)) {
        SendMessageA(owner, WM_ENTERIDLE, MSGF_DIALOGBOX, reinterpret_cast<LPARAM>(dialog));
      }
      if (!GetMessageA(&msg, nullptr, 0, 0)) {
        // The quit message fetched here is posted again with its exit code, so that the loop
        // outside the dialog ends too.
        PostQuitMessage(static_cast<int>(msg.wParam));
        break;
      }
    }
    if (!IsDialogMessageA(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
  INT_PTR result = IsWindow(dialog) ? InfoOf(dialog).result : -1;
  // Enabled before the dialog is destroyed: a disabled owner could not take over the activation
  // that the dialog gives up.
  if (ownerWasEnabled) EnableWindow(owner, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  return result;
}

// Marks the dialog as ended and hides it, but destroys nothing, so the dialog procedure can go on
// using its handle after the call. The loop in DialogBoxIndirectParamA sees the mark once the
// current message is done, reads the result and destroys the window. A dialog without that loop
// stays hidden until the program destroys it.
BOOL WINAPI EndDialog(HWND hDlg, INT_PTR nResult) {
  if (!IsDialogWindow(hDlg)) return FALSE;
  DialogInfo& info = InfoOf(hDlg);
  info.ended = true;
  info.result = nResult;
  ChangeVisibility(hDlg, SW_HIDE, false);  // hidden without WM_SHOWWINDOW, as under Wine
  return TRUE;
}

LRESULT WINAPI DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
  if (!IsDialogWindow(hDlg)) return DefWindowProcA(hDlg, Msg, wParam, lParam);
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(hDlg, DWLP_DLGPROC));
  // Cleared first, so that a procedure which handles the message without setting a result answers
  // 0 and not the value left by an earlier message.
  SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, 0);
  INT_PTR handled = proc ? proc(hDlg, Msg, wParam, lParam) : 0;
  // The procedure may have destroyed the dialog; neither its stored result nor the default
  // processing can be used then.
  if (!IsWindow(hDlg)) return handled;
  if (handled) {
    switch (Msg) {
      // For these messages the procedure's return value is itself the answer. For the others it
      // only says that the message was handled, and the answer is in DWLP_MSGRESULT.
      case WM_INITDIALOG:
      case WM_QUERYDRAGICON: return handled;
      default: return GetWindowLongPtrA(hDlg, DWLP_MSGRESULT);
    }
  }
  return DefaultDialogProcessing(hDlg, Msg, wParam, lParam);
}

// TRUE means the message is finished, whether it served the navigation or was dispatched at the
// end, so the caller must not dispatch it again. FALSE leaves it to the caller: the window is no
// dialog, or the message belongs to a window outside it.
BOOL WINAPI IsDialogMessageA(HWND hDlg, LPMSG lpMsg) {
  if (!IsDialogWindow(hDlg) || !lpMsg) return FALSE;
  HWND target = lpMsg->hwnd;
  if (target != hDlg && !IsChild(hDlg, target)) return FALSE;
  if (lpMsg->message == WM_KEYDOWN) {
    // The message itself goes along so that a control can decide case by case: a dropped-down
    // combo box claims Enter and Escape with DLGC_WANTMESSAGE, and a closed one does not.
    LRESULT code = SendMessageA(target, WM_GETDLGCODE, lpMsg->wParam, reinterpret_cast<LPARAM>(lpMsg));
    if (!(code & DLGC_WANTMESSAGE)) {
      switch (lpMsg->wParam) {
        case VK_TAB:
          // The break leaves the switch for the dispatch at the end, which gives the key to the
          // control.
          if (code & DLGC_WANTTAB) break;
          SendMessageA(hDlg, WM_NEXTDLGCTL, 0, 0);
          return TRUE;
        case VK_RIGHT:
        case VK_DOWN:
        case VK_LEFT:
        case VK_UP: {
          if (code & DLGC_WANTARROWS) break;
          bool previous = lpMsg->wParam == VK_LEFT || lpMsg->wParam == VK_UP;
          HWND next = GetNextDlgGroupItem(hDlg, target, previous ? TRUE : FALSE);
          // Between radio buttons the arrows move the choice along with the focus: an automatic
          // one is clicked unless it is already checked. Any other control only gets the focus.
          if (next && SendMessageA(next, WM_GETDLGCODE, 0, 0) == (DLGC_BUTTON | DLGC_RADIOBUTTON)) {
            SetFocus(next);
            if ((GetWindowLongA(next, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON &&
                SendMessageA(next, BM_GETCHECK, 0, 0) != BST_CHECKED) {
              SendMessageA(next, BM_CLICK, 1, 0);
            }
          } else if (next) {
            SendMessageA(hDlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), 1);
          }
          return TRUE;
        }
        case VK_ESCAPE: {
          HWND cancel = GetDlgItem(hDlg, IDCANCEL);
          SendMessageA(hDlg, WM_COMMAND, IDCANCEL, reinterpret_cast<LPARAM>(cancel));
          return TRUE;
        }
        case VK_RETURN: {
          // Whatever has the focus, Enter is the default command.
          LRESULT defId = SendMessageA(hDlg, DM_GETDEFID, 0, 0);
          int id = HIWORD(defId) == DC_HASDEFID ? LOWORD(defId) : IDOK;
          HWND button = GetDlgItem(hDlg, id);
          // An id without a control still sends its command, with a null handle. A disabled
          // default button swallows the key.
          if (!button || IsWindowEnabled(button)) {
            SendMessageA(hDlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
          }
          return TRUE;
        }
        default: break;
      }
    }
  } else if (lpMsg->message == WM_CHAR) {
    LRESULT code = SendMessageA(target, WM_GETDLGCODE, lpMsg->wParam, reinterpret_cast<LPARAM>(lpMsg));
    if (!(code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE))) {
      // These keys are dealt with as key presses above, so their characters end here unless the
      // control asks for characters.
      if (lpMsg->wParam == '\t' || lpMsg->wParam == '\r' || lpMsg->wParam == 27) return TRUE;
      if (HandleMnemonic(hDlg, target, lpMsg->wParam)) return TRUE;
    }
  } else if (lpMsg->message == WM_SYSCHAR) {
    // With Alt the control's own wishes are not asked, so the letters also work from an edit
    // field.
    if (HandleMnemonic(hDlg, target, lpMsg->wParam)) return TRUE;
  }
  TranslateMessage(lpMsg);
  DispatchMessageA(lpMsg);
  return TRUE;
}

// Searches direct children only, so the edit inside a combo box is not found by its id. Of several
// controls with the same id the first in child order is returned.
HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem) {
  Window* dialog = FindWindowObject(hDlg);
  if (!dialog) return nullptr;
  for (HWND child : dialog->children) {
    Window* window = FindWindowObject(child);
    if (window && static_cast<int>(window->id) == nIDDlgItem) return child;
  }
  return nullptr;
}

int WINAPI GetDlgCtrlID(HWND hWnd) {
  Window* window = FindWindowObject(hWnd);
  return window && (window->style & WS_CHILD) ? static_cast<int>(window->id) : 0;
}

LRESULT WINAPI SendDlgItemMessageA(HWND hDlg, int nIDDlgItem, UINT Msg, WPARAM wParam, LPARAM lParam) {
  HWND control = GetDlgItem(hDlg, nIDDlgItem);
  // A missing control gives 0 too, which the caller cannot tell from a control that answers 0.
  return control ? SendMessageA(control, Msg, wParam, lParam) : 0;
}

HWND WINAPI GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  Window* dialog = FindWindowObject(hDlg);
  if (!dialog || dialog->children.empty()) return nullptr;
  HWND start = hCtl && IsChild(hDlg, hCtl) ? hCtl : nullptr;
  if (start && GetParent(start) != hDlg) start = GetParent(start);
  HWND candidate = start;
  // At most one round. With A and C as tab stops among A, B and C, going forward from A gives C,
  // from C gives A, and from null gives A. Without a tab stop the start comes back, or null if
  // there was none.
  for (size_t i = 0; i < dialog->children.size(); ++i) {
    candidate = NextChild(hDlg, candidate, bPrevious != FALSE);
    if (IsTabStop(candidate)) return candidate;
  }
  return start;
}

HWND WINAPI GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious) {
  Window* dialog = FindWindowObject(hDlg);
  if (!dialog || dialog->children.empty()) return nullptr;
  if (!hCtl || !IsChild(hDlg, hCtl)) return dialog->children.front();
  if (GetParent(hCtl) != hDlg) hCtl = GetParent(hCtl);
  // The group runs from the control that opens it (WS_GROUP) to the next one.
  const std::vector<HWND>& children = dialog->children;
  // With children G, R1, R2, H, where G and H have WS_GROUP, R2 leads back to G and on to H, so
  // the group is G, R1, R2. Where no control opens a group it reaches to the ends of the list.
  auto at = std::find(children.begin(), children.end(), hCtl);
  auto first = at;
  while (first != children.begin() && !(GetWindowLongA(*first, GWL_STYLE) & WS_GROUP)) --first;
  auto last = at + 1;
  while (last != children.end() && !(GetWindowLongA(*last, GWL_STYLE) & WS_GROUP)) ++last;
  std::vector<HWND> group(first, last);
  auto here = std::find(group.begin(), group.end(), hCtl);
  size_t index = static_cast<size_t>(here - group.begin());
  for (size_t step = 1; step < group.size(); ++step) {
    // In a group of 3, forward from index 2 gives (2 + 1) % 3 = 0 and back from index 0 gives (0 +
    // 3 - 1) % 3 = 2. Hidden and disabled members are passed over, and if no other is left the
    // control itself is returned.
    size_t next = bPrevious ? (index + group.size() - step) % group.size() : (index + step) % group.size();
    if (IsSelectable(group[next])) return group[next];
  }
  return hCtl;
}

LONG WINAPI GetDialogBaseUnits(void) { return MAKELONG(kSystemBaseX, kSystemBaseY); }

// The user answers a message box with its first button, unless the test
// said otherwise (user::AnswerNextMessageBox). While the box is
// open its owner is disabled, as for any modal dialog, and the box has the
// activation; closing, it gives the activation back, and a dialog that had it
// puts the focus back on its control.
int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  static const char* const kIcons[] = {"no icon", "MB_ICONHAND", "MB_ICONQUESTION", "MB_ICONEXCLAMATION",
                                       "MB_ICONASTERISK"};
  // The icon is one hex digit of the type: MB_ICONEXCLAMATION, 0x30, becomes index 3 in the table.
  UINT icon = (uType & MB_ICONMASK) >> 4;
  TheJournal().Record({Kind::MessageBox,
                       "MessageBoxA",
                       {lpText ? lpText : "", lpCaption ? lpCaption : "Error", icon < 5 ? kIcons[icon] : "other icon"},
                       {}});
  HWND wasActive = GetActiveWindow();
  if (wasActive) SetActiveWindow(nullptr);
  HWND owner = hWnd ? TopLevelOf(hWnd) : nullptr;
  bool disable = owner && IsWindowEnabled(owner);
  if (disable) EnableWindow(owner, FALSE);
  if (std::function<void()> look = std::move(TheWindowManager().messageBoxLook)) {
    // A moved-from std::function may still hold something, so the slot is emptied by hand. This
    // happens before the call: a message box opened by the function does not run it again, and the
    // function may set a new one.
    TheWindowManager().messageBoxLook = nullptr;
    look();
  }
  if (disable && IsWindow(owner)) EnableWindow(owner, TRUE);
  // If another window became active while the box was open, it keeps the activation.
  if (wasActive && IsWindow(wasActive) && !GetActiveWindow()) SetActiveWindow(wasActive);
  // The box's buttons by its type, the first one first.
  std::vector<int> buttons = {IDOK};
  if ((uType & MB_TYPEMASK) == MB_OKCANCEL) buttons = {IDOK, IDCANCEL};
  if ((uType & MB_TYPEMASK) == MB_YESNO) buttons = {IDYES, IDNO};
  if ((uType & MB_TYPEMASK) > MB_YESNO) Fatal("MessageBoxA: this kind of box is not simulated");
  std::optional<int> answer = TheWindowManager().messageBoxAnswer;
  // An answer serves one box only; the next one gets its first button again unless a new answer is
  // set.
  TheWindowManager().messageBoxAnswer.reset();
  if (!answer) return buttons.front();
  if (std::find(buttons.begin(), buttons.end(), *answer) == buttons.end()) {
    Fatal("MessageBoxA: the test answers with a button the box does not have");
  }
  return *answer;
}

}  // extern "C"
