// The module's resources, read from a compiled .res file (what windres makes
// from the resource script), and what is loaded from them: strings and icons.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>

#include "state.h"

using namespace winsim;

namespace {

const HMODULE kModule = reinterpret_cast<HMODULE>(static_cast<uintptr_t>(0x400000));

// A name or type in a resource call: an ordinal or a string, compared without case.
struct ResourceName {
  bool isId = false;
  WORD id = 0;
  std::u16string name;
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
    for (const char* c = text; *c; ++c)
      result.name += static_cast<char16_t>(std::toupper(static_cast<unsigned char>(*c)));
  }
  return result;
}

ResourceName FromWide(const char16_t* text) {
  ResourceName result;
  if (IS_INTRESOURCE(text)) {
    result.isId = true;
    result.id = static_cast<WORD>(reinterpret_cast<uintptr_t>(text));
  } else {
    for (const char16_t* c = text; *c; ++c) result.name += *c < 0x80 ? static_cast<char16_t>(std::toupper(*c)) : *c;
  }
  return result;
}

bool Same(const ResourceName& wanted, WORD id, const std::u16string& name) {
  if (wanted.isId) return name.empty() && id == wanted.id;
  std::u16string upper;
  for (char16_t c : name) upper += c < 0x80 ? static_cast<char16_t>(std::toupper(c)) : c;
  return !name.empty() && upper == wanted.name;
}

HRSRC Find(const ResourceName& name, const ResourceName& type) {
  const std::vector<Resource>& resources = S().resources;
  for (size_t i = 0; i < resources.size(); ++i) {
    const Resource& r = resources[i];
    if (Same(type, r.typeId, r.typeName) && Same(name, r.nameId, r.name)) {
      return reinterpret_cast<HRSRC>(i + 1);
    }
  }
  S().lastError = ERROR_RESOURCE_NAME_NOT_FOUND;
  return nullptr;
}

const Resource* EntryOf(HRSRC handle) {
  auto index = reinterpret_cast<uintptr_t>(handle);
  if (index == 0 || index > S().resources.size()) return nullptr;
  return &S().resources[index - 1];
}

class ResReader {
 public:
  explicit ResReader(const std::vector<unsigned char>& bytes) : bytes_(bytes) {}
  bool AtEnd() const { return pos_ >= bytes_.size(); }
  template <typename T>
  T Read() {
    if (pos_ + sizeof(T) > bytes_.size()) Fatal("LoadModule: truncated resource file");
    T value;
    std::memcpy(&value, bytes_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return value;
  }
  void ReadNameOrId(WORD* id, std::u16string* name) {
    WORD first = Read<WORD>();
    if (first == 0xFFFF) {
      *id = Read<WORD>();
      return;
    }
    while (first != 0) {
      *name += static_cast<char16_t>(first);
      first = Read<WORD>();
    }
  }
  void Align() { pos_ = (pos_ + 3) & ~static_cast<size_t>(3); }
  size_t pos() const { return pos_; }
  void Seek(size_t pos) { pos_ = pos; }
  std::vector<unsigned char> Bytes(size_t count) {
    if (pos_ + count > bytes_.size()) Fatal("LoadModule: truncated resource data");
    std::vector<unsigned char> result(bytes_.begin() + static_cast<long>(pos_),
                                      bytes_.begin() + static_cast<long>(pos_ + count));
    pos_ += count;
    return result;
  }

 private:
  const std::vector<unsigned char>& bytes_;
  size_t pos_ = 0;
};

}  // namespace

namespace winsim {

void LoadModule(const std::string& resPath, const std::string& fileName) {
  std::ifstream file(resPath, std::ios::binary);
  if (!file) Fatal("LoadModule: cannot read " + resPath);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<Resource> resources;
  ResReader in(bytes);
  while (!in.AtEnd()) {
    size_t start = in.pos();
    DWORD dataSize = in.Read<DWORD>();
    DWORD headerSize = in.Read<DWORD>();
    Resource resource;
    in.ReadNameOrId(&resource.typeId, &resource.typeName);
    in.ReadNameOrId(&resource.nameId, &resource.name);
    in.Align();
    in.Read<DWORD>();  // data version
    in.Read<WORD>();   // memory flags
    resource.language = in.Read<WORD>();
    in.Seek(start + headerSize);
    resource.data = in.Bytes(dataSize);
    in.Align();
    if (resource.typeId != 0 || !resource.typeName.empty()) resources.push_back(std::move(resource));
  }
  S().resources = std::move(resources);
  S().moduleFileName = fileName;
}

const Resource* FindResourceEntryById(WORD id, WORD type) {
  ResourceName name{true, id, {}};
  ResourceName kind{true, type, {}};
  return EntryOf(Find(name, kind));
}

int IconResourceId(HICON icon) {
  auto it = S().icons.find(icon);
  return it == S().icons.end() ? 0 : it->second.resourceId;
}

}  // namespace winsim

extern "C" {

HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName) { return lpModuleName ? nullptr : kModule; }

DWORD WINAPI GetModuleFileNameA(HMODULE hModule, LPSTR lpFilename, DWORD nSize) {
  if ((hModule && hModule != kModule) || nSize == 0) return 0;
  const std::string& name = S().moduleFileName;
  DWORD count = std::min<DWORD>(static_cast<DWORD>(name.size()), nSize - 1);
  std::memcpy(lpFilename, name.data(), count);
  lpFilename[count] = 0;
  return count;
}

HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
  if (hModule && hModule != kModule) return nullptr;
  return Find(FromNarrow(lpName), FromNarrow(lpType));
}

HRSRC WINAPI FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType) {
  if (hModule && hModule != kModule) return nullptr;
  return Find(FromWide(lpName), FromWide(lpType));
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

BOOL WINAPI FreeResource(HGLOBAL) { return FALSE; }

int WINAPI LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
  if ((hInstance && hInstance != kModule) || !lpBuffer || cchBufferMax <= 0) return 0;
  lpBuffer[0] = 0;
  const Resource* block = FindResourceEntryById(static_cast<WORD>(uID / 16 + 1), 6);
  if (!block) return 0;
  size_t pos = 0;
  const std::vector<unsigned char>& data = block->data;
  for (UINT i = 0; i < uID % 16; ++i) {
    if (pos + 2 > data.size()) return 0;
    WORD length;
    std::memcpy(&length, data.data() + pos, 2);
    pos += 2 + 2 * static_cast<size_t>(length);
  }
  if (pos + 2 > data.size()) return 0;
  WORD length;
  std::memcpy(&length, data.data() + pos, 2);
  pos += 2;
  int count = std::min<int>(length, cchBufferMax - 1);
  for (int i = 0; i < count; ++i) {
    WORD c;
    std::memcpy(&c, data.data() + pos + 2 * static_cast<size_t>(i), 2);
    lpBuffer[i] = c < 0x100 ? static_cast<char>(c) : '?';
  }
  lpBuffer[count] = 0;
  return count;
}

HICON WINAPI LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName) {
  Sim& sim = S();
  int id;
  if (!hInstance) {
    if (!IS_INTRESOURCE(lpIconName)) return nullptr;
    id = -static_cast<int>(reinterpret_cast<uintptr_t>(lpIconName));  // a system icon
  } else {
    if (hInstance != kModule || !IS_INTRESOURCE(lpIconName)) return nullptr;
    id = static_cast<int>(reinterpret_cast<uintptr_t>(lpIconName));
    if (!FindResourceEntryById(static_cast<WORD>(id), 14)) return nullptr;
  }
  for (const auto& [handle, icon] : sim.icons) {
    if (icon.resourceId == id) return handle;  // loaded icons are shared
  }
  HICON handle = reinterpret_cast<HICON>(sim.nextIcon);
  sim.nextIcon += 4;
  sim.icons[handle] = Icon{id, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)};
  return handle;
}

HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
  if (!IS_INTRESOURCE(lpIconName)) return nullptr;
  return LoadIconW(hInstance, reinterpret_cast<LPCWSTR>(lpIconName));
}

BOOL WINAPI DestroyIcon(HICON hIcon) { return S().icons.count(hIcon) ? TRUE : FALSE; }

}  // extern "C"
