#include "cmdtarget.h"

// The root of every chain of maps: no entries.
const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
  static const AFX_MSGMAP map = {nullptr, &entries[0]};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode) {
  const AFX_MSGMAP_ENTRY* entry = AfxFindMessageEntry(GetMessageMap(), WM_COMMAND, static_cast<UINT>(nCode), nID);
  if (!entry) return FALSE;
  LRESULT ignored;
  // The command as WM_COMMAND carries it: a handler of a range reads its id.
  return entry->pfnDispatch(this, MAKEWPARAM(nID, nCode), 0, &ignored) ? TRUE : FALSE;
}
