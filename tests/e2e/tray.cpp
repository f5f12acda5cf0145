/*
 * Builds expectations about icons and tips as pairs of texts: the one wanted, and a function that
 * describes what the running program shows. Tray checks first scan the program's memory for its
 * record and demand exactly one. Icon handles from that record or from a window are then judged
 * inside the program's process, by a hook that answers through shared memory. The icons stored in
 * the program's file take another path, being decoded here from its resources. Failures along the
 * way become texts too, so a mismatch says what went wrong.
 */
#include "tray.h"

#include <cstddef>
#include <cstring>
#include <optional>
#include <set>

#include "window_icons.h"

namespace e2e {

namespace {

constexpr char kTrayTitle[] = "PWM Controller";

// Protect is a set of bits, so PAGE_GUARD can accompany a writable protection and has to be ruled
// out separately.
bool Readable(const MEMORY_BASIC_INFORMATION& region) {
  constexpr DWORD kWritable = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
  return region.State == MEM_COMMIT && (region.Protect & kWritable) && !(region.Protect & PAGE_GUARD);
}

// The tip is the program's name alone, or the name and a second line.
bool TipOfTheProgram(const char* tip, size_t room) {
  // The title has 14 characters, so tip[14] must end the text or start the second line; "PWM
  // Controllers" is refused. Demanding room > length keeps that index inside the field.
  size_t length = std::strlen(kTrayTitle);
  return room > length && std::memcmp(tip, kTrayTitle, length) == 0 && (tip[length] == '\0' || tip[length] == '\n');
}

std::string Shown(const std::string& text) {
  std::string shown;
  for (char c : text) shown += c == '\n' ? std::string("\\n") : std::string(1, c);
  return shown;
}

// Puts the icon question to a window of the program through the hook library
// (window_icons.h); none when no answer came by the deadline.
std::optional<IconAnswer> AskIcons(HWND window, HICON asked) {
  // Loaded on the first question and kept, since SetWindowsHookExA needs the module handle to
  // bring the procedure into the other process.
  static const HMODULE library = LoadLibraryA(kIconHookLibrary);
  auto procedure =
      library ? reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(library, kIconHookProcedure)))
              : nullptr;
  if (!procedure || !window) return std::nullopt;
  // A new section backed by the paging file starts zeroed, so answered reads 0 until a reply is
  // written.
  HANDLE memory =
      CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, sizeof(IconAnswer), kIconAnswerMemory);
  auto* answer =
      memory ? static_cast<IconAnswer*>(MapViewOfFile(memory, FILE_MAP_WRITE, 0, 0, sizeof(IconAnswer))) : nullptr;
  std::optional<IconAnswer> result;
  if (answer) {
    // A WH_GETMESSAGE hook sees messages as the window's thread takes them from its queue. The
    // question must therefore be posted, not sent, and the hook must be in place before it.
    HHOOK hook = SetWindowsHookExA(WH_GETMESSAGE, procedure, library, GetWindowThreadProcessId(window, nullptr));
    if (hook && PostMessageA(window, RegisterWindowMessageA(kIconQuestion), reinterpret_cast<WPARAM>(asked), 0) &&
        WaitUntil([&] { return answer->answered != 0; })) {
      // Copied out here because the view is unmapped below.
      result = *answer;
    }
    if (hook) UnhookWindowsHookEx(hook);
    UnmapViewOfFile(answer);
  }
  if (memory) CloseHandle(memory);
  return result;
}

std::string Pixels(int side) { return std::to_string(side) + " px"; }

std::string DescribeIcons(HWND window) {
  if (!window) return "no window";
  std::optional<IconAnswer> answer = AskIcons(window, nullptr);
  if (!answer) return "no answer about the icons";
  if (!answer->big || !answer->small) {
    return std::string(answer->big ? "" : "no big icon ") + (answer->small ? "" : "no small icon");
  }
  return "big icon " + Pixels(answer->bigSide) + ", small icon " + Pixels(answer->smallSide);
}

// How the image decodes: its side in pixels, and whether it carries alpha.
std::string DecodedImage(HICON icon) {
  ICONINFO info{};
  // GetIconInfo hands over bitmaps of its own making, which the caller must delete; hence the
  // DeleteObject calls below.
  if (!icon || !GetIconInfo(icon, &info)) return "(not decoded)";
  BITMAP bitmap{};
  // A monochrome icon has no colour bitmap, and its mask holds two halves stacked. A 32-pixel one
  // therefore reads as "32x64(no alpha)".
  GetObjectA(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  std::string text = std::to_string(bitmap.bmWidth);
  if (bitmap.bmWidth != bitmap.bmHeight) text += "x" + std::to_string(bitmap.bmHeight);
  std::set<int> alphas;
  if (info.hbmColor) {
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = bitmap.bmWidth;
    format.bmiHeader.biHeight = -bitmap.bmHeight;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    // At 32 bits a pixel takes 4 bytes and rows need no padding: a 16 by 16 image fills 1024
    // bytes, with alpha at offsets 3, 7, 11 and so on.
    std::vector<BYTE> bgra(4 * static_cast<size_t>(bitmap.bmWidth) * static_cast<size_t>(bitmap.bmHeight));
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, info.hbmColor, 0, static_cast<UINT>(bitmap.bmHeight), bgra.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    for (size_t i = 3; i < bgra.size(); i += 4) alphas.insert(bgra[i]);
    DeleteObject(info.hbmColor);
  }
  if (info.hbmMask) DeleteObject(info.hbmMask);
  // Solid pixels and clearer ones: an alpha channel.
  return alphas.count(255) && alphas.size() >= 2 ? text : text + "(no alpha)";
}

// The images of icon group `id` of the image file, in the directory's order,
// each decoded at its own size.
std::string DecodedImages(const std::string& path, int id) {
  // Loaded as data, so none of the file's code runs. The resource pointers below hold until
  // FreeLibrary.
  HMODULE file = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!file) return "cannot read the program's file";
  std::string text;
  HRSRC group = FindResourceA(file, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
  const auto* directory = group ? static_cast<const BYTE*>(LockResource(LoadResource(file, group))) : nullptr;
  if (!directory) text = "no icon " + std::to_string(id);
  // The directory has a 6-byte header with the count at offset 4, then 14-byte entries with the
  // image's id at offset 12. Entry 2 starts at 6 + 28 = 34 and has its id at 46.
  WORD count = directory ? *reinterpret_cast<const WORD*>(directory + 4) : 0;
  for (WORD i = 0; i < count; ++i) {
    const BYTE* entry = directory + 6 + 14 * i;
    WORD imageId = *reinterpret_cast<const WORD*>(entry + 12);
    HRSRC image = FindResourceA(file, MAKEINTRESOURCEA(imageId), MAKEINTRESOURCEA(3));  // RT_ICON
    HICON icon = nullptr;
    if (image) {
      auto* bytes = static_cast<BYTE*>(LockResource(LoadResource(file, image)));
      // Zero width and height without LR_DEFAULTSIZE keep the image's stored size instead of
      // scaling it.
      icon = CreateIconFromResourceEx(bytes, SizeofResource(file, image), TRUE, 0x00030000, 0, 0, LR_DEFAULTCOLOR);
    }
    // An image that fails still adds "(not decoded)", so the others keep their places in the text.
    text += (i ? " " : "") + DecodedImage(icon);
    if (icon) DestroyIcon(icon);
  }
  FreeLibrary(file);
  return text;
}

}  // namespace

std::vector<NOTIFYICONDATAA> TrayRecords(const Program& program) {
  constexpr size_t kTipOffset = offsetof(NOTIFYICONDATAA, szTip);
  std::vector<NOTIFYICONDATAA> records;
  MEMORY_BASIC_INFORMATION region{};
  for (char* address = nullptr;
       VirtualQueryEx(program.process.hProcess, address, &region, sizeof region) == sizeof region;) {
    if (Readable(region)) {
      std::vector<char> bytes(region.RegionSize);
      SIZE_T read = 0;
      ReadProcessMemory(program.process.hProcess, region.BaseAddress, bytes.data(), bytes.size(), &read);
      // Here at is where a tip would start, and the record begins kTipOffset bytes earlier. The
      // bound keeps the whole record within the bytes read, and a failed read leaves 0 bytes and
      // no passes.
      for (size_t at = kTipOffset; at - kTipOffset + sizeof(NOTIFYICONDATAA) <= read; ++at) {
        if (!TipOfTheProgram(bytes.data() + at, sizeof(NOTIFYICONDATAA::szTip))) continue;
        // Copied rather than cast, because the scan moves byte by byte and the match may be
        // unaligned.
        NOTIFYICONDATAA record;
        std::memcpy(&record, bytes.data() + at - kTipOffset, sizeof record);
        // The title alone can occur elsewhere in memory; the window, id and callback message tell
        // the record from such text.
        if (record.hWnd == program.panel && record.uID == kTrayIconId && record.uCallbackMessage == kTrayNotify) {
          records.push_back(record);
        }
      }
    }
    char* next = static_cast<char*>(region.BaseAddress) + region.RegionSize;
    // Ends the walk if the address wraps round at the top of the address space.
    if (next <= address) break;
    address = next;
  }
  return records;
}

Expect TrayTip(const std::string& state) {
  return {"tray tip \"" + Shown(std::string(kTrayTitle) + "\n" + state) + "\"", [](const Program& p) {
            std::vector<NOTIFYICONDATAA> records = TrayRecords(p);
            if (records.size() != 1) return std::to_string(records.size()) + " tray records";
            const char* tip = records[0].szTip;
            // The length is bounded by the field, so a tip without a terminator is not read past
            // its end.
            return "tray tip \"" + Shown(std::string(tip, strnlen(tip, sizeof records[0].szTip))) + "\"";
          }};
}

Expect TrayIconShowsOutput(bool on) {
  std::string small = Pixels(GetSystemMetrics(SM_CXSMICON));
  return {(on ? "tray icon the panel's small one, " : "tray icon another, ") + small, [](const Program& p) {
            std::vector<NOTIFYICONDATAA> records = TrayRecords(p);
            if (records.size() != 1) return std::to_string(records.size()) + " tray records";
            if (!records[0].hIcon) return std::string("no tray icon");
            std::optional<IconAnswer> answer = AskIcons(p.panel, records[0].hIcon);
            if (!answer) return std::string("no answer about the icons");
            // Handles are compared, not pictures: the tray must use the same HICON that the panel
            // reports as its small icon.
            bool panels = answer->asked == answer->small;
            return (panels ? "tray icon the panel's small one, " : "tray icon another, ") + Pixels(answer->askedSide);
          }};
}

// WM_GETICON: Alt+Tab shows the big icon, the title bar the small one.
Expect PanelIcons() {
  return {"big icon " + Pixels(GetSystemMetrics(SM_CXICON)) + ", small icon " + Pixels(GetSystemMetrics(SM_CXSMICON)),
          [](const Program& p) { return DescribeIcons(p.panel); }};
}

Expect AboutIcons() {
  Expect panel = PanelIcons();
  // A missing About box shows up as "no window", which cannot equal the wanted sizes.
  return {panel.wanted, [](const Program& p) { return DescribeIcons(FindWindowOf(p, nullptr, kAboutTitle, false)); }};
}

Expect IconSizes(int id, const std::string& sizes) {
  return {"icon " + std::to_string(id) + ": " + sizes,
          [id](const Program& p) { return "icon " + std::to_string(id) + ": " + DecodedImages(ImagePath(p), id); },
          true};
}

}  // namespace e2e
