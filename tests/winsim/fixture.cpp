#include "fixture.h"

namespace winsim_tests {

namespace {

std::string CodeName(HWND control, int code) {
  struct Name {
    const char* className;
    int code;
    const char* name;
  };
  static const Name kNames[] = {
      {"Button", BN_CLICKED, "BN_CLICKED"},
      {"Edit", EN_CHANGE, "EN_CHANGE"},
      {"Edit", EN_UPDATE, "EN_UPDATE"},
      {"Edit", EN_MAXTEXT, "EN_MAXTEXT"},
      {"ComboBox", CBN_SELCHANGE, "CBN_SELCHANGE"},
      {"ComboBox", CBN_EDITCHANGE, "CBN_EDITCHANGE"},
      {"ComboBox", CBN_EDITUPDATE, "CBN_EDITUPDATE"},
      {"ComboBox", CBN_DROPDOWN, "CBN_DROPDOWN"},
      {"ComboBox", CBN_CLOSEUP, "CBN_CLOSEUP"},
      {"ComboBox", CBN_SELENDOK, "CBN_SELENDOK"},
      {"ComboBox", CBN_SELENDCANCEL, "CBN_SELENDCANCEL"},
  };
  char className[32] = "";
  GetClassNameA(control, className, sizeof className);
  for (const Name& name : kNames) {
    if (name.code == code && std::string(name.className) == className) return name.name;
  }
  return "code " + std::to_string(code);
}

bool IsFocusCode(HWND control, int code) {
  char className[32] = "";
  GetClassNameA(control, className, sizeof className);
  std::string kind = className;
  if (kind == "Edit") return code == EN_SETFOCUS || code == EN_KILLFOCUS;
  if (kind == "ComboBox") return code == CBN_SETFOCUS || code == CBN_KILLFOCUS;
  return false;
}

const char* ScrollCode(WORD code) {
  static const char* const kCodes[] = {"TB_LINEUP",     "TB_LINEDOWN", "TB_PAGEUP", "TB_PAGEDOWN", "TB_THUMBPOSITION",
                                       "TB_THUMBTRACK", "TB_TOP",      "TB_BOTTOM", "TB_ENDTRACK"};
  return code < 9 ? kCodes[code] : "?";
}

INT_PTR CALLBACK RecordingProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  auto& received = WinsimTest::Received();
  switch (message) {
    case WM_INITDIALOG: return TRUE;
    case WM_COMMAND: {
      auto control = reinterpret_cast<HWND>(lParam);
      int code = HIWORD(wParam);
      if (!control) {
        received.push_back("command " + std::to_string(LOWORD(wParam)));
      } else if (!IsFocusCode(control, code)) {
        received.push_back(CodeName(control, code) + " " + std::to_string(LOWORD(wParam)));
      }
      return TRUE;
    }
    case WM_HSCROLL: {
      std::string line = std::string("WM_HSCROLL ") + ScrollCode(LOWORD(wParam));
      if (LOWORD(wParam) == TB_THUMBTRACK || LOWORD(wParam) == TB_THUMBPOSITION) {
        line += " " + std::to_string(HIWORD(wParam));
      }
      received.push_back(line);
      return TRUE;
    }
    case kTrayMessage: {
      received.push_back("tray " + std::to_string(wParam) + " " + std::to_string(lParam));
      if (lParam == WM_RBUTTONDOWN && WinsimTest::TrayPopup()) {
        BOOL result = TrackPopupMenu(WinsimTest::TrayPopup(), TPM_RIGHTBUTTON, 10, 20, 0, dialog, nullptr);
        received.push_back("TrackPopupMenu returned " + std::to_string(result));
      }
      return TRUE;
    }
    default: return FALSE;
  }
}

}  // namespace

void WinsimTest::SetUp() {
  winsim::Reset();
  winsim::LoadModule(WINSIM_TEST_RES, "C:\\tests\\winsim_tests.exe");
  Received().clear();
  TrayPopup() = nullptr;
}

void WinsimTest::TearDown() {
  if (TrayPopup()) DestroyMenu(TrayPopup());
  TrayPopup() = nullptr;
  winsim::Reset();
}

std::vector<std::string>& WinsimTest::Received() {
  static std::vector<std::string> received;
  return received;
}

HMENU& WinsimTest::TrayPopup() {
  static HMENU popup = nullptr;
  return popup;
}

HWND WinsimTest::CreateTestDialog() {
  INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
  InitCommonControlsEx(&classes);
  HMODULE module = GetModuleHandleA(nullptr);
  HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(100), RT_DIALOG);
  auto* dialogTemplate = static_cast<LPCDLGTEMPLATEA>(LockResource(LoadResource(module, found)));
  dialog_ = CreateDialogIndirectParamA(module, dialogTemplate, nullptr, RecordingProc, 0);
  return dialog_;
}

void WinsimTest::RunLoop() {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0)) {
    if (!IsDialogMessageA(dialog_, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

}  // namespace winsim_tests
