// The module's resources, read from a compiled .res file (what windres makes
// from the resource script), and what is loaded from them: strings and icons,
// each icon at a size.
#include "module.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

#include "code_pages.h"
#include "resource_reader.h"
#include "system.h"
#include "text.h"
#include "window_manager.h"
#include "winsim/environment.h"

using namespace winsim;

namespace {

const HMODULE kModule = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x400000));
constexpr WORD kStringTable = 6;  // RT_STRING
constexpr WORD kGroupIcon = 14;   // RT_GROUP_ICON

// A name or type in a resource call: an ordinal, or a string compared
// without case.
struct ResourceName {
  bool isId = false;
  WORD id = 0;
  std::string name;  // upper case
};

ResourceName FromNarrow(const char* text) {
  ResourceName result;
  if (IS_INTRESOURCE(text)) {
    result.isId = true;
    result.id = static_cast<WORD>(reinterpret_cast<uintptr_t>(text));
  } else if (text[0] == '#') {
    result.isId = true;
    result.id = static_cast<WORD>(std::atoi(text + 1));
  } else {
    result.name = Upper(text);
  }
  return result;
}

bool Same(const ResourceName& wanted, WORD id, const std::string& name) {
  if (wanted.isId) return name.empty() && id == wanted.id;
  return !name.empty() && Upper(name) == wanted.name;
}

HRSRC Find(const ResourceName& name, const ResourceName& type) {
  const std::vector<Resource>& resources = TheModule().resources;
  for (size_t i = 0; i < resources.size(); ++i) {
    const Resource& r = resources[i];
    if (Same(type, r.typeId, r.typeName) && Same(name, r.nameId, r.name)) {
      return reinterpret_cast<HRSRC>(i + 1);
    }
  }
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return nullptr;
}

const Resource* EntryOf(HRSRC handle) {
  auto index = reinterpret_cast<uintptr_t>(handle);
  if (index == 0 || index > TheModule().resources.size()) return nullptr;
  return &TheModule().resources[index - 1];
}

// The entries of a .res file: each a header (sizes, type, name, flags,
// language) and the data, both aligned to four bytes. The first entry, of
// type 0, only marks the format.
std::vector<Resource> ReadResFile(const std::vector<unsigned char>& bytes, const std::string& path) {
  std::vector<Resource> resources;
  ResourceReader in(bytes.data(), bytes.size());
  while (!in.AtEnd()) {
    size_t start = in.Position();
    DWORD dataSize = in.Read<DWORD>();
    DWORD headerSize = in.Read<DWORD>();
    Resource resource;
    in.ReadNameOrOrdinal(&resource.typeName, &resource.typeId);
    in.ReadNameOrOrdinal(&resource.name, &resource.nameId);
    in.AlignToDword();
    in.Read<DWORD>();  // data version
    in.Read<WORD>();   // memory flags
    resource.language = in.Read<WORD>();
    in.Seek(start + headerSize);
    resource.data = in.ReadBytes(dataSize);
    in.AlignToDword();
    if (resource.typeId != 0 || !resource.typeName.empty()) resources.push_back(std::move(resource));
  }
  if (!in.ok()) Fatal("LoadModule: " + path + " is truncated");
  return resources;
}

}  // namespace

namespace winsim {

void LoadModule(const std::string& resPath, const std::string& fileName) {
  std::ifstream file(resPath, std::ios::binary);
  if (!file) Fatal("LoadModule: cannot read " + resPath);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  TheModule().resources = ReadResFile(bytes, resPath);
  TheModule().fileName = fileName;
}

const Resource* FindResourceEntryById(WORD id, WORD type) {
  return EntryOf(Find(ResourceName{true, id, {}}, ResourceName{true, type, {}}));
}

int IconResourceId(HICON icon) {
  const std::map<HICON, Icon>& icons = TheIconTable().icons;
  auto it = icons.find(icon);
  return it == icons.end() ? 0 : it->second.resourceId;
}

SIZE IconSize(HICON icon) {
  const std::map<HICON, Icon>& icons = TheIconTable().icons;
  auto it = icons.find(icon);
  return it == icons.end() ? SIZE{0, 0} : SIZE{it->second.width, it->second.height};
}

}  // namespace winsim

extern "C" {

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) { return lpModuleName ? nullptr : kModule; }

DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  if ((hModule && hModule != kModule) || nSize == 0) return 0;
  const std::string& name = TheModule().fileName;
  DWORD count = std::min<DWORD>(static_cast<DWORD>(name.size()), nSize - 1);
  std::memcpy(lpFilename, name.data(), count);
  lpFilename[count] = 0;
  return count;
}

// As on Windows: a buffer too small gets the name cut short, NUL-terminated,
// with ERROR_INSUFFICIENT_BUFFER.
DWORD WINAPI GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize) {
  if ((hModule && hModule != kModule) || nSize == 0) return 0;
  const std::u16string name = Utf16FromAnsi(TheModule().fileName);
  DWORD count = std::min<DWORD>(static_cast<DWORD>(name.size()), nSize - 1);
  std::memcpy(lpFilename, name.data(), count * sizeof(WCHAR));
  lpFilename[count] = 0;
  if (count < name.size()) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return nSize;
  }
  return count;
}

HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
  if (hModule && hModule != kModule) return nullptr;
  return Find(FromNarrow(lpName), FromNarrow(lpType));
}

HGLOBAL WINAPI LoadResource(HMODULE, HRSRC hResInfo) {
  const Resource* resource = EntryOf(hResInfo);
  return resource ? const_cast<unsigned char*>(resource->data.data()) : nullptr;
}

LPVOID WINAPI LockResource(HGLOBAL hResData) { return hResData; }

DWORD WINAPI SizeofResource(HMODULE, HRSRC hResInfo) {
  const Resource* resource = EntryOf(hResInfo);
  return resource ? static_cast<DWORD>(resource->data.size()) : 0;
}

// A string table block holds 16 strings, each its length and its UTF-16
// characters; an absent string has length 0.
int WINAPI LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
  if ((hInstance && hInstance != kModule) || !lpBuffer || cchBufferMax <= 0) return 0;
  lpBuffer[0] = 0;
  const Resource* block = FindResourceEntryById(static_cast<WORD>(uID / 16 + 1), kStringTable);
  if (!block) return 0;
  ResourceReader in(block->data.data(), block->data.size());
  for (UINT i = 0; i < uID % 16; ++i) in.Skip(2 * static_cast<size_t>(in.Read<WORD>()));
  std::string text = in.ReadCountedString(in.Read<WORD>());
  if (!in.ok()) Fatal("LoadStringA: string table block " + std::to_string(uID / 16 + 1) + " is truncated");
  int count = std::min<int>(static_cast<int>(text.size()), cchBufferMax - 1);
  std::memcpy(lpBuffer, text.data(), static_cast<size_t>(count));
  lpBuffer[count] = 0;
  return count;
}

}  // extern "C"

namespace {

// The icon resource a load names, as the icon table keys it: the module's
// group icon id, or the negative id of a system icon (no module). None when
// there is no such icon.
std::optional<int> IconResource(HINSTANCE hInstance, LPCWSTR name) {
  if (!IS_INTRESOURCE(name)) return std::nullopt;
  int id = static_cast<int>(reinterpret_cast<uintptr_t>(name));
  if (!hInstance) return -id;
  if (hInstance != kModule || !FindResourceEntryById(static_cast<WORD>(id), kGroupIcon)) return std::nullopt;
  return id;
}

HICON NewIcon(const Icon& icon) {
  IconTable& table = TheIconTable();
  HICON handle = reinterpret_cast<HICON>(table.nextIcon);
  table.nextIcon += 4;
  table.icons[handle] = icon;
  return handle;
}

// A shared icon at a size: the same handle for every load of that icon at
// that size (measured under Wine for LoadIcon).
HICON SharedIcon(int id, int width, int height) {
  for (const auto& [handle, icon] : TheIconTable().icons) {
    if (icon.shared && icon.resourceId == id && icon.width == width && icon.height == height) return handle;
  }
  return NewIcon(Icon{id, width, height, true, false});
}

}  // namespace

namespace winsim {

size_t LiveIcons() {
  size_t live = 0;
  for (const auto& entry : TheIconTable().icons) {
    if (!entry.second.shared && !entry.second.destroyed) ++live;
  }
  return live;
}

bool IconDestroyed(HICON icon) {
  const std::map<HICON, Icon>& icons = TheIconTable().icons;
  auto it = icons.find(icon);
  return it != icons.end() && it->second.destroyed;
}

}  // namespace winsim

extern "C" {

// The shared icon at the big icon size.
HICON WINAPI LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName) {
  std::optional<int> id = IconResource(hInstance, lpIconName);
  if (!id) return nullptr;
  return SharedIcon(*id, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
}

// An icon of the loader's own at the size asked (LR_DEFAULTSIZE: the big
// icon size for a size of 0): a new handle at every load. A shared load is
// not simulated: Windows hands out the first image it cached of the
// resource, whatever the size asked.
HANDLE WINAPI LoadImageW(HINSTANCE hInst, LPCWSTR name, UINT type, int cx, int cy, UINT fuLoad) {
  if (type != IMAGE_ICON || (fuLoad & ~LR_DEFAULTSIZE)) {
    Fatal("LoadImageW: winsim loads icons of the loader's own only, not type " + std::to_string(type) + " with flags " +
          std::to_string(fuLoad));
  }
  if ((cx == 0 || cy == 0) && !(fuLoad & LR_DEFAULTSIZE)) Fatal("LoadImageW: an icon of its own size");
  if (cx == 0) cx = GetSystemMetrics(SM_CXICON);
  if (cy == 0) cy = GetSystemMetrics(SM_CYICON);
  std::optional<int> id = IconResource(hInst, name);
  if (!id) return nullptr;
  return NewIcon(Icon{*id, cx, cy, false, false});
}

HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
  if (!IS_INTRESOURCE(lpIconName)) return nullptr;
  return LoadIconW(hInstance, reinterpret_cast<LPCWSTR>(lpIconName));
}

// An icon that is gone, or was never loaded, is refused (as under Wine,
// without an error code). A shared icon belongs to the system, and a window
// still showing the icon (WM_SETICON) would draw a dead one: both are the
// program's mistakes.
BOOL WINAPI DestroyIcon(HICON hIcon) {
  std::map<HICON, Icon>& icons = TheIconTable().icons;
  auto it = icons.find(hIcon);
  if (it == icons.end() || it->second.destroyed) return FALSE;
  if (it->second.shared) Fatal("DestroyIcon: a shared icon (LoadIcon) belongs to the system");
  for (const auto& [handle, window] : TheWindowManager().windows) {
    if (!window->destroyed && (window->bigIcon == hIcon || window->smallIcon == hIcon)) {
      Fatal("DestroyIcon: window \"" + window->text + "\" still shows the icon");
    }
  }
  it->second.destroyed = true;
  return TRUE;
}

}  // extern "C"
