#include "msgmap.h"

// A derived map comes before the maps it chains to. Window messages match by
// number alone; commands and notifications also by code and id; a registered
// message by the number its variable holds.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id) {
  for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    for (const AFX_MSGMAP_ENTRY* entry = map->lpEntries; entry->pfnDispatch; ++entry) {
      if (entry->pnRegisteredMessage) {
        if (message >= 0xC000 && *entry->pnRegisteredMessage == message) return entry;
        continue;
      }
      if (entry->nMessage != message) continue;
      if (message != WM_COMMAND && message != WM_NOTIFY) return entry;
      if (entry->nCode == code && id >= entry->nID && id <= entry->nLastID) return entry;
    }
  }
  return nullptr;
}
