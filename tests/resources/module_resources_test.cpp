// The program's other resources: the tray menu, the strings, the icon, the
// version resource and the manifest.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <windows.h>

#include "program_module.h"

namespace resources_test {
namespace {

using ModuleResources = ProgramModule;

// --- The tray menu -----------------------------------------------------------

struct MenuItemRow {
  const char* text;
  UINT id;
  UINT state;  // what GetMenuState reports: nothing ticked or greyed in the resource
};

std::string Describe(const MenuItemRow& row) {
  char line[96];
  std::snprintf(line, sizeof line, "'%s' id %u state 0x%X", row.text, row.id, row.state);
  return line;
}

std::string MenuText(HMENU menu, int position) {
  char text[64] = {};
  GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
  return text;
}

// The five presets keep their ids and order; "Start with Windows" and "Exit"
// follow, each after a separator.
TEST_F(ModuleResources, TrayMenuHoldsTheDutyPresetsThenStartWithWindowsAndExit) {
  HMENU menu = LoadMenuW(GetModuleHandleA(nullptr), MAKEINTRESOURCEW(130));
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(GetMenuItemCount(menu), 1);
  EXPECT_EQ(MenuText(menu, 0), "R412 PWM Control");
  HMENU popup = GetSubMenu(menu, 0);
  ASSERT_NE(popup, nullptr);

  const MenuItemRow kExpected[] = {
      {"Duty Cycle 0%", 32778, 0},
      {"Duty Cycle 25%", 32779, 0},
      {"Duty Cycle 50%", 32780, 0},
      {"Duty Cycle 75%", 32781, 0},
      {"Duty Cycle 100%", 32782, 0},
      {"", 0, MF_SEPARATOR | MF_GRAYED | MF_DISABLED},
      {"Start with Windows", 32783, 0},
      {"", 0, MF_SEPARATOR | MF_GRAYED | MF_DISABLED},
      {"Exit", 32784, 0},
  };
  std::vector<std::string> expected, actual;
  for (const MenuItemRow& row : kExpected) expected.push_back(Describe(row));
  for (int i = 0; i < GetMenuItemCount(popup); ++i) {
    std::string text = MenuText(popup, i);
    UINT state = GetMenuState(popup, static_cast<UINT>(i), MF_BYPOSITION);
    actual.push_back(Describe({text.c_str(), GetMenuItemID(popup, i), state}));
  }
  EXPECT_EQ(expected, actual);
  DestroyMenu(menu);
}

// --- Strings -----------------------------------------------------------------

TEST_F(ModuleResources, StringsLoadWhole) {
  struct Row {
    UINT id;
    const char* text;
  };
  const Row kStrings[] = {
      {101, "&About R412_PWM_Sample..."},            // the system menu's About item
      {61716, "Enter no more than %1 characters."},  // the framework's, from framework.rc
  };
  for (const Row& row : kStrings) {
    SCOPED_TRACE(row.id);
    char text[256] = {};
    int length = LoadStringA(GetModuleHandleA(nullptr), row.id, text, sizeof text);
    EXPECT_EQ(std::string(text), row.text);
    EXPECT_EQ(length, static_cast<int>(std::string(row.text).size()));
  }
}

// --- The icon ----------------------------------------------------------------

struct IconImage {
  int width, height, colours, bitCount;
};

bool operator==(const IconImage& a, const IconImage& b) {
  return a.width == b.width && a.height == b.height && a.colours == b.colours && a.bitCount == b.bitCount;
}

void PrintTo(const IconImage& i, std::ostream* out) {
  *out << i.width << "x" << i.height << " " << i.colours << " colours " << i.bitCount << " bpp";
}

// One image of the group, read from its own RT_ICON resource: a bitmap header,
// the palette, the colour rows and the mask rows, bottom-up.
struct IconBitmap {
  IconImage header;
  std::set<int> opaqueColours;
  int transparentPixels = 0;
};

IconBitmap ReadIconBitmap(const std::vector<uint8_t>& bytes) {
  IconBitmap result;
  int width = ValueAt<int32_t>(bytes, 4);
  int doubledHeight = ValueAt<int32_t>(bytes, 8);
  int bitCount = ValueAt<uint16_t>(bytes, 14);
  result.header = {width, doubledHeight / 2, bitCount == 4 ? 16 : 0, bitCount};
  if (ValueAt<uint32_t>(bytes, 0) != 40 || ValueAt<uint16_t>(bytes, 12) != 1 || ValueAt<uint32_t>(bytes, 16) != 0 ||
      bitCount != 4 || width <= 0 || doubledHeight != 2 * width) {
    return result;
  }
  size_t colourStride = static_cast<size_t>((width * 4 + 31) / 32 * 4);
  size_t maskStride = static_cast<size_t>((width + 31) / 32 * 4);
  size_t colourRows = 40 + 16 * 4;
  size_t maskRows = colourRows + colourStride * static_cast<size_t>(width);
  if (maskRows + maskStride * static_cast<size_t>(width) != bytes.size()) {
    result.header.colours = -1;  // not the size a 4-bit image with its mask has
    return result;
  }
  for (size_t y = 0; y < static_cast<size_t>(width); ++y) {
    for (size_t x = 0; x < static_cast<size_t>(width); ++x) {
      uint8_t pair = bytes[colourRows + y * colourStride + x / 2];
      int colour = x % 2 ? pair & 0x0F : pair >> 4;
      bool transparent = (bytes[maskRows + y * maskStride + x / 8] >> (7 - x % 8)) & 1;
      if (transparent) {
        ++result.transparentPixels;
      } else {
        result.opaqueColours.insert(colour);
      }
    }
  }
  return result;
}

TEST_F(ModuleResources, IconHasA32And16PixelImageOf16Colours) {
  // RT_GROUP_ICON: a directory of the images, each stored as its own RT_ICON.
  std::vector<uint8_t> group = RawResource(128, RT_GROUP_ICON);
  ASSERT_GE(group.size(), 6u);
  EXPECT_EQ(ValueAt<uint16_t>(group, 2), 1);  // icons, not cursors
  int count = ValueAt<uint16_t>(group, 4);
  ASSERT_EQ(group.size(), 6u + 14u * static_cast<size_t>(count));

  std::vector<IconImage> listed, stored;
  for (int i = 0; i < count; ++i) {
    size_t entry = 6 + 14 * static_cast<size_t>(i);
    SCOPED_TRACE("image " + std::to_string(i));
    listed.push_back({group[entry], group[entry + 1], group[entry + 2], ValueAt<uint16_t>(group, entry + 6)});
    std::vector<uint8_t> image = RawResource(ValueAt<uint16_t>(group, entry + 12), RT_ICON);
    ASSERT_FALSE(image.empty());
    EXPECT_EQ(image.size(), ValueAt<uint32_t>(group, entry + 8));
    IconBitmap bitmap = ReadIconBitmap(image);
    stored.push_back(bitmap.header);
    // Artwork, not a blank square: a shaped outline and several colours.
    EXPECT_GT(bitmap.transparentPixels, 0);
    EXPECT_GE(bitmap.opaqueColours.size(), 4u);
  }
  const std::vector<IconImage> kExpected = {{32, 32, 16, 4}, {16, 16, 16, 4}};
  EXPECT_EQ(listed, kExpected);
  EXPECT_EQ(stored, kExpected);
  EXPECT_NE(LoadIconW(GetModuleHandleA(nullptr), MAKEINTRESOURCEW(128)), nullptr);
}

// --- The version resource ----------------------------------------------------

// One node of a VS_VERSIONINFO tree: length, value length, type, key, value,
// children, each start aligned to four bytes.
struct VersionNode {
  std::string key;
  size_t valueOffset = 0, valueSize = 0;
  bool text = false;
  std::vector<VersionNode> children;
};

size_t AlignUp(size_t offset) { return (offset + 3) & ~static_cast<size_t>(3); }

std::string WideText(const std::vector<uint8_t>& bytes, size_t offset, size_t end, size_t* after = nullptr) {
  std::string text;
  for (; offset + 2 <= end; offset += 2) {
    uint16_t c = ValueAt<uint16_t>(bytes, offset);
    if (c == 0) {
      offset += 2;
      break;
    }
    text += c < 0x80 ? static_cast<char>(c) : '?';
  }
  if (after) *after = offset;
  return text;
}

bool ReadVersionNode(const std::vector<uint8_t>& bytes, size_t offset, VersionNode* node) {
  size_t length = ValueAt<uint16_t>(bytes, offset);
  size_t valueLength = ValueAt<uint16_t>(bytes, offset + 2);
  node->text = ValueAt<uint16_t>(bytes, offset + 4) == 1;
  size_t end = offset + length;
  if (length < 6 || end > bytes.size()) return false;
  size_t pos;
  node->key = WideText(bytes, offset + 6, end, &pos);
  node->valueOffset = AlignUp(pos);
  node->valueSize = node->text ? 2 * valueLength : valueLength;
  pos = AlignUp(node->valueOffset + node->valueSize);
  while (pos + 6 <= end) {
    VersionNode child;
    if (!ReadVersionNode(bytes, pos, &child)) return false;
    pos = AlignUp(pos + ValueAt<uint16_t>(bytes, pos));
    node->children.push_back(child);
  }
  return true;
}

const VersionNode* Child(const VersionNode& node, const std::string& key) {
  for (const VersionNode& child : node.children) {
    std::string a = child.key, b = key;
    std::transform(a.begin(), a.end(), a.begin(), [](unsigned char c) { return std::toupper(c); });
    std::transform(b.begin(), b.end(), b.begin(), [](unsigned char c) { return std::toupper(c); });
    if (a == b) return &child;
  }
  return nullptr;
}

TEST_F(ModuleResources, VersionResourceNamesVersion1000AndTheProduct) {
  std::vector<uint8_t> bytes = RawResource(1, RT_VERSION);
  VersionNode root;
  ASSERT_TRUE(ReadVersionNode(bytes, 0, &root));
  EXPECT_EQ(root.key, "VS_VERSION_INFO");

  // VS_FIXEDFILEINFO.
  ASSERT_EQ(root.valueSize, 52u);
  struct Field {
    const char* name;
    size_t offset;
    uint32_t value;
  };
  const Field kFixed[] = {
      {"signature", 0, 0xFEEF04BD},
      {"file version MS", 8, 0x00010000},
      {"file version LS", 12, 0},
      {"product version MS", 16, 0x00010000},
      {"product version LS", 20, 0},
      {"flags", 28, 0},        // not a debug, pre-release or patched build
      {"OS", 32, 0x00040004},  // VOS_NT_WINDOWS32
      {"type", 36, 1},         // VFT_APP
  };
  for (const Field& field : kFixed) {
    EXPECT_EQ(ValueAt<uint32_t>(bytes, root.valueOffset + field.offset), field.value) << field.name;
  }

  const VersionNode* strings = Child(root, "StringFileInfo");
  ASSERT_NE(strings, nullptr);
  const VersionNode* english = Child(*strings, "040904E4");  // US English, Windows-1252
  ASSERT_NE(english, nullptr);
  struct Text {
    const char* key;
    const char* value;
  };
  const Text kTexts[] = {
      {"ProductName", "R412_PWM_Utility"},          {"ProductVersion", "1.0.0.0"},           {"FileVersion", "1.0.0.0"},
      {"OriginalFilename", "R412_PWM_Utility.exe"}, {"FileDescription", "R412 PWM Control"},
  };
  for (const Text& row : kTexts) {
    const VersionNode* value = Child(*english, row.key);
    ASSERT_NE(value, nullptr) << row.key;
    EXPECT_TRUE(value->text) << row.key;
    EXPECT_EQ(WideText(bytes, value->valueOffset, value->valueOffset + value->valueSize), row.value) << row.key;
  }

  const VersionNode* variables = Child(root, "VarFileInfo");
  ASSERT_NE(variables, nullptr);
  const VersionNode* translation = Child(*variables, "Translation");
  ASSERT_NE(translation, nullptr);
  ASSERT_EQ(translation->valueSize, 4u);
  EXPECT_EQ(ValueAt<uint16_t>(bytes, translation->valueOffset), 0x0409);
  EXPECT_EQ(ValueAt<uint16_t>(bytes, translation->valueOffset + 2), 1252);
}

// --- The manifest ------------------------------------------------------------

TEST_F(ModuleResources, ManifestAsksForAdministratorWithoutUiAccessAndIsDpiAware) {
  std::vector<uint8_t> bytes = RawResource(1, RT_MANIFEST);  // CREATEPROCESS_MANIFEST_RESOURCE_ID
  ASSERT_FALSE(bytes.empty());
  std::string manifest(bytes.begin(), bytes.end());
  // Comments must not count: remove them before looking.
  manifest = std::regex_replace(manifest, std::regex("<!--[\\s\\S]*?-->"), "");
  struct Row {
    const char* what;
    const char* pattern;
  };
  const Row kRequired[] = {
      {"XML declaration", R"(^<\?xml version="1\.0" encoding="UTF-8")"},
      {"execution level", R"(<requestedExecutionLevel\s+level="requireAdministrator"\s+uiAccess="false"\s*/>)"},
      {"DPI aware", R"(<dpiAware(\s[^>]*)?>\s*true\s*</dpiAware>)"},
      {"DPI awareness", R"(<dpiAwareness(\s[^>]*)?>\s*system\s*</dpiAwareness>)"},
  };
  for (const Row& row : kRequired) {
    EXPECT_TRUE(std::regex_search(manifest, std::regex(row.pattern))) << row.what << " missing from:\n" << manifest;
  }
}

}  // namespace
}  // namespace resources_test
