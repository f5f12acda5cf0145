// Reading a dialog template (DLGTEMPLATE or DLGTEMPLATEEX) as the dialog
// manager does; also used by tests that check the compiled resources.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <windows.h>

namespace winsim {

struct DialogItemTemplate {
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  DWORD id = 0;
  std::string className;  // "Button", "Edit", "Static", "ComboBox", ... or the class named in the template
  std::string text;       // empty when the template gives an ordinal
  WORD textOrdinal = 0;   // a resource id in place of the text (an icon static's icon)
};

struct DialogTemplate {
  bool extended = false;
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  std::string menu;
  WORD menuOrdinal = 0;
  std::string className;
  std::string title;
  WORD pointSize = 0;
  WORD weight = 0;
  BYTE italic = 0;
  BYTE charset = 0;
  std::string typeface;
  std::vector<DialogItemTemplate> items;
};

// Parses `size` bytes of a template; returns false when it is malformed.
bool ParseDialogTemplate(const void* data, size_t size, DialogTemplate* out);

}  // namespace winsim
