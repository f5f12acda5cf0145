// The system's window classes: the standard controls, the dialog class, and
// the common controls registered by InitCommonControlsEx.
#include "state.h"

using namespace winsim;

namespace winsim {

namespace {
void AddSystemClass(const char* name, WNDPROC proc, int wndExtra) {
  WNDCLASSA wc{};
  wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = wndExtra;
  wc.lpszClassName = name;
  RegisterClassA(&wc);
}
}  // namespace

void RegisterSystemClasses() {
  AddSystemClass("Button", ButtonProc, 0);
  AddSystemClass("Edit", EditProc, 0);
  AddSystemClass("Static", StaticProc, 0);
  AddSystemClass("ComboBox", ComboBoxProc, 0);
  AddSystemClass("#32770", DefDlgProcA, static_cast<int>(DWLP_USER + sizeof(LONG_PTR)));
}

void RegisterCommonControlClasses() {
  if (S().commonControls) return;
  S().commonControls = true;
  AddSystemClass(TRACKBAR_CLASSA, TrackbarProc, 0);
}

}  // namespace winsim

extern "C" {

BOOL WINAPI InitCommonControlsEx(const INITCOMMONCONTROLSEX* picce) {
  if (!picce || picce->dwSize != sizeof(INITCOMMONCONTROLSEX)) return FALSE;
  if (picce->dwICC & ICC_BAR_CLASSES) RegisterCommonControlClasses();
  return TRUE;
}

}  // extern "C"
