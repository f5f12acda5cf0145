/*
 * Builds an extended dialog template in memory, creates a modeless dialog from it and sends
 * characters to controls. BuildTemplate appends each field to one vector of WORDs, whose size also
 * serves as the position for alignment. ProbeDialog passes that vector to
 * CreateDialogIndirectParamA and destroys the window with itself.
 */
#include "probe_window.h"

#include <commctrl.h>

#include <cctype>
#include <cstring>

namespace probe {

namespace {

bool SameName(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

void PutWord(std::vector<WORD>& out, WORD value) { out.push_back(value); }
// Low word first, as a DWORD lies in memory: 0x40000000 goes out as 0x0000, 0x4000.
void PutDword(std::vector<WORD>& out, DWORD value) {
  out.push_back(LOWORD(value));
  out.push_back(HIWORD(value));
}
// Each byte becomes one UTF-16 unit without code page conversion, so text should be ASCII; null
// writes just the terminator.
void PutString(std::vector<WORD>& out, const char* text) {
  for (const char* c = text; c && *c; ++c) out.push_back(static_cast<unsigned char>(*c));
  out.push_back(0);
}
void AlignToDword(std::vector<WORD>& out) {
  if (out.size() % 2) out.push_back(0);
}

// The predefined classes are written as ordinals, as the resource compiler does.
WORD ClassOrdinal(const char* className) {
  static const struct {
    const char* name;
    WORD ordinal;
  } kOrdinals[] = {{"Button", 0x80}, {"Edit", 0x81}, {"Static", 0x82}, {"ComboBox", 0x85}};
  for (const auto& entry : kOrdinals) {
    if (SameName(className, entry.name)) return entry.ordinal;
  }
  // Zero makes BuildTemplate write the class by name.
  return 0;
}

}  // namespace

std::vector<WORD> BuildTemplate(DWORD style, const char* title, const std::vector<ControlItem>& controls) {
  std::vector<WORD> out;
  PutWord(out, 1);       // version
  PutWord(out, 0xFFFF);  // extended template
  PutDword(out, 0);      // help id
  PutDword(out, 0);      // extended style
  // DS_SETFONT announces the font fields after the title; without it they would be read as the
  // first control.
  PutDword(out, style | DS_SETFONT);
  PutWord(out, static_cast<WORD>(controls.size()));
  PutWord(out, 10);  // x, y, cx, cy
  PutWord(out, 10);
  PutWord(out, 240);
  PutWord(out, 120);
  PutWord(out, 0);  // no menu
  PutWord(out, 0);  // the dialog class
  PutString(out, title);
  PutWord(out, 8);       // point size
  PutWord(out, 0);       // weight
  PutWord(out, 0x0100);  // not italic, character set 1
  PutString(out, "MS Shell Dlg");
  for (const ControlItem& control : controls) {
    // Strings can leave an odd length: the title "combo box probe" ends the header at 47 words,
    // padded to 48.
    AlignToDword(out);
    PutDword(out, 0);  // help id
    PutDword(out, control.exStyle);
    PutDword(out, control.style | WS_CHILD);
    PutWord(out, static_cast<WORD>(control.x));
    PutWord(out, static_cast<WORD>(control.y));
    PutWord(out, static_cast<WORD>(control.cx));
    PutWord(out, static_cast<WORD>(control.cy));
    PutDword(out, static_cast<DWORD>(control.id));
    if (WORD ordinal = ClassOrdinal(control.className)) {
      PutWord(out, 0xFFFF);
      PutWord(out, ordinal);
    } else {
      PutString(out, control.className);
    }
    PutString(out, control.text ? control.text : "");
    PutWord(out, 0);  // no creation data
  }
  return out;
}

void Type(HWND control, const std::string& characters) {
  // The cast keeps characters above 0x7F from being sign-extended into wParam.
  for (char c : characters) SendMessageA(control, WM_CHAR, static_cast<unsigned char>(c), 1);
}

ProbeDialog::ProbeDialog(const std::vector<WORD>& words) : hwnd_(nullptr) {
  INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
  // The trackbar class must be registered before a template naming it is created.
  InitCommonControlsEx(&classes);
  hwnd_ = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), AsTemplate(words), nullptr, RecordingDialogProc, 0);
  Pump();
}

ProbeDialog::~ProbeDialog() {
  // Recording stops before the window goes, because the probes' state callbacks read its controls.
  StopRecording();
  SetDialogHandler(nullptr);
  // Covers failed creation and a window already destroyed.
  if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
  Pump();
}

}  // namespace probe
