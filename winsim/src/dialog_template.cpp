/*
 * Decodes a binary dialog resource, classic or extended, into a DialogTemplate. A single reader
 * moves forward through the header, the optional font block and then the items, so each field has
 * to be read in exactly the stored order and width. The format found at the start decides the
 * field order and sizes everywhere after it. The caller's output is assigned only once the whole
 * template has been read.
 */
#include "winsim/dialog_template.h"

#include "resource_reader.h"

namespace winsim {

namespace {

std::string PredefinedClass(WORD atom) {
  switch (atom) {
    case 0x80: return "Button";
    case 0x81: return "Edit";
    case 0x82: return "Static";
    case 0x83: return "ListBox";
    case 0x84: return "ScrollBar";
    case 0x85: return "ComboBox";
    default: return "#" + std::to_string(atom);
  }
}

}  // namespace

bool ParseDialogTemplate(const void* data, size_t size, DialogTemplate* out) {
  ResourceReader in(data, size);
  DialogTemplate result;
  WORD version = in.Read<WORD>();
  WORD signature = in.Read<WORD>();
  // In a classic template these four bytes are the style, low word first: 0x80C80080 reads as
  // version 0x0080 and signature 0x80C8, so it is not extended.
  result.extended = version == 1 && signature == 0xFFFF;
  WORD count;
  if (result.extended) {
    in.Read<DWORD>();  // help id
    result.exStyle = in.Read<DWORD>();
    result.style = in.Read<DWORD>();
  } else {
    in.Seek(0);
    result.style = in.Read<DWORD>();
    result.exStyle = in.Read<DWORD>();
  }
  count = in.Read<WORD>();
  result.x = in.Read<short>();
  result.y = in.Read<short>();
  result.cx = in.Read<short>();
  result.cy = in.Read<short>();
  in.ReadNameOrOrdinal(&result.menu, &result.menuOrdinal);
  WORD classOrdinal = 0;
  in.ReadNameOrOrdinal(&result.className, &classOrdinal);
  if (classOrdinal) result.className = PredefinedClass(classOrdinal);
  result.title = in.ReadString();
  if (result.style & DS_SETFONT) {
    result.pointSize = in.Read<WORD>();
    if (result.extended) {
      result.weight = in.Read<WORD>();
      result.italic = in.Read<BYTE>();
      result.charset = in.Read<BYTE>();
    }
    result.typeface = in.ReadString();
  }
  // A truncated resource ends the loop early whatever its count says; a half-read item may be
  // pushed, but the check after the loop discards the whole result.
  for (WORD i = 0; i < count && in.ok(); ++i) {
    in.AlignToDword();
    DialogItemTemplate item;
    if (result.extended) {
      in.Read<DWORD>();  // help id
      item.exStyle = in.Read<DWORD>();
      item.style = in.Read<DWORD>();
    } else {
      item.style = in.Read<DWORD>();
      item.exStyle = in.Read<DWORD>();
    }
    item.x = in.Read<short>();
    item.y = in.Read<short>();
    item.cx = in.Read<short>();
    item.cy = in.Read<short>();
    item.id = result.extended ? in.Read<DWORD>() : in.Read<WORD>();
    WORD itemClass = 0;
    in.ReadNameOrOrdinal(&item.className, &itemClass);
    if (itemClass) item.className = PredefinedClass(itemClass);
    in.ReadNameOrOrdinal(&item.text, &item.textOrdinal);
    WORD extra = in.Read<WORD>();
    in.Skip(extra);
    result.items.push_back(item);
  }
  if (!in.ok()) return false;
  *out = std::move(result);
  return true;
}

}  // namespace winsim
