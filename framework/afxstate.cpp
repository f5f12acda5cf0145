/*
 * Builds the shared framework state on the first call.
 */
#include "afxstate.h"

#include "menu.h"
#include "wnd.h"

AfxState& AfxGetState() {
  // Destroying its maps needs CWnd and CMenu as complete types.
  static AfxState state;
  return state;
}
