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

// The five presets keep their ids and order; "Profiles", "Start with Windows"
// and "Exit" follow, each after a separator. "Profiles" holds only "Save
// current setting as..." until the program fills it as the menu opens.
TEST_F(ModuleResources, TrayMenuHoldsTheDutyPresetsThenProfilesStartWithWindowsAndExit) {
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
      // A submenu: no id, and its item count in the state's high byte.
      {"Profiles", static_cast<UINT>(-1), MF_POPUP | 1u << 8},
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
  HMENU profiles = GetSubMenu(popup, 6);
  ASSERT_NE(profiles, nullptr);
  ASSERT_EQ(1, GetMenuItemCount(profiles));
  EXPECT_EQ("Save current setting as...", MenuText(profiles, 0));
  EXPECT_EQ(32800u, GetMenuItemID(profiles, 0));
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

// --- The icons ---------------------------------------------------------------

// One image as the group's directory lists it and as its RT_ICON holds it.
struct IconImage {
  int side;  // pixels, 256 for the directory's 0
  int bitCount;
  bool png;
};

bool operator==(const IconImage& a, const IconImage& b) {
  return a.side == b.side && a.bitCount == b.bitCount && a.png == b.png;
}

void PrintTo(const IconImage& i, std::ostream* out) {
  *out << i.side << "x" << i.side << " " << i.bitCount << " bpp" << (i.png ? " PNG" : "");
}

// The pixels of a 32-bit image as straight BGRA, bottom row first.
struct IconPixels {
  int side = 0;
  std::vector<uint8_t> bgra;
  bool maskAgrees = true;  // the mask is set exactly where alpha is 0
};

struct StoredImage {
  IconImage header;
  IconPixels pixels;  // empty for a PNG
};

const uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t BigEndian(const std::vector<uint8_t>& bytes, size_t offset) {
  return static_cast<uint32_t>(bytes[offset]) << 24 | static_cast<uint32_t>(bytes[offset + 1]) << 16 |
         static_cast<uint32_t>(bytes[offset + 2]) << 8 | bytes[offset + 3];
}

// A PNG (signature, then IHDR: width, height, bit depth 8, RGBA or palette
// colour) or a BITMAPINFOHEADER with 32-bit rows and the 1-bit mask rows.
StoredImage ReadImage(const std::vector<uint8_t>& bytes) {
  StoredImage result;
  if (bytes.size() >= 33 && std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin())) {
    bool header = std::string(bytes.begin() + 12, bytes.begin() + 16) == "IHDR" && bytes[24] == 8 &&
                  (bytes[25] == 6 || bytes[25] == 3) && BigEndian(bytes, 16) == BigEndian(bytes, 20);
    result.header = {header ? static_cast<int>(BigEndian(bytes, 16)) : -1, 32, true};
    return result;
  }
  int side = ValueAt<int32_t>(bytes, 4);
  int bitCount = ValueAt<uint16_t>(bytes, 14);
  result.header = {side, bitCount, false};
  size_t maskStride = static_cast<size_t>((side + 31) / 32 * 4);
  size_t colour = 40;
  size_t mask = colour + 4 * static_cast<size_t>(side) * static_cast<size_t>(side);
  if (ValueAt<uint32_t>(bytes, 0) != 40 || ValueAt<int32_t>(bytes, 8) != 2 * side ||
      ValueAt<uint16_t>(bytes, 12) != 1 || ValueAt<uint32_t>(bytes, 16) != 0 || bitCount != 32 || side <= 0 ||
      mask + maskStride * static_cast<size_t>(side) != bytes.size()) {
    result.header.side = -1;  // not a 32-bit image of the size it claims, with its mask
    return result;
  }
  result.pixels.side = side;
  result.pixels.bgra.assign(bytes.begin() + static_cast<long>(colour), bytes.begin() + static_cast<long>(mask));
  for (size_t y = 0; y < static_cast<size_t>(side); ++y) {
    for (size_t x = 0; x < static_cast<size_t>(side); ++x) {
      bool transparent = (bytes[mask + y * maskStride + x / 8] >> (7 - x % 8)) & 1;
      bool clear = result.pixels.bgra[4 * (y * static_cast<size_t>(side) + x) + 3] == 0;
      if (transparent != clear) result.pixels.maskAgrees = false;
    }
  }
  return result;
}

// The images of icon group `id`, in the directory's order.
std::vector<StoredImage> IconImages(int id, std::vector<IconImage>& listed) {
  std::vector<uint8_t> group = RawResource(id, RT_GROUP_ICON);
  std::vector<StoredImage> images;
  if (group.size() < 6 || ValueAt<uint16_t>(group, 2) != 1) return images;  // icons, not cursors
  int count = ValueAt<uint16_t>(group, 4);
  if (group.size() != 6u + 14u * static_cast<size_t>(count)) return images;
  for (int i = 0; i < count; ++i) {
    size_t entry = 6 + 14 * static_cast<size_t>(i);
    int side = group[entry] ? group[entry] : 256;
    std::vector<uint8_t> image = RawResource(ValueAt<uint16_t>(group, entry + 12), RT_ICON);
    EXPECT_EQ(image.size(), ValueAt<uint32_t>(group, entry + 8)) << "image " << i << " of icon " << id;
    images.push_back(ReadImage(image));
    listed.push_back({side, ValueAt<uint16_t>(group, entry + 6), images.back().header.png});
  }
  return images;
}

// How far a pixel is from grey: its largest colour channel less its smallest.
int Colourfulness(const IconPixels& p, size_t pixel) {
  const uint8_t* bgr = &p.bgra[4 * pixel];
  return std::max({bgr[0], bgr[1], bgr[2]}) - std::min({bgr[0], bgr[1], bgr[2]});
}

// Both icons hold the small and big sizes from 100 % to 300 % display scale,
// up to 32 pixels as 32-bit images with alpha and their masks, from 40 on
// (and 256) as PNG. The off icon is the same drawing (the same shape, pixel
// for pixel) in greys.
TEST_F(ModuleResources, OnAndOffIconsHoldEverySizeWithAlpha) {
  const std::vector<IconImage> kExpected = {{16, 32, false}, {20, 32, false}, {24, 32, false}, {32, 32, false},
                                            {40, 32, true},  {48, 32, true},  {256, 32, true}};
  std::vector<IconImage> listedOn, listedOff;
  std::vector<StoredImage> on = IconImages(128, listedOn);
  std::vector<StoredImage> off = IconImages(129, listedOff);
  EXPECT_EQ(listedOn, kExpected);
  EXPECT_EQ(listedOff, kExpected);
  ASSERT_EQ(on.size(), kExpected.size());
  ASSERT_EQ(off.size(), kExpected.size());
  for (size_t i = 0; i < kExpected.size(); ++i) {
    SCOPED_TRACE(std::to_string(kExpected[i].side) + " pixels");
    EXPECT_EQ(on[i].header, kExpected[i]);
    EXPECT_EQ(off[i].header, kExpected[i]);
    if (kExpected[i].png) continue;
    const IconPixels& a = on[i].pixels;
    const IconPixels& b = off[i].pixels;
    ASSERT_EQ(a.bgra.size(), b.bgra.size());
    EXPECT_TRUE(a.maskAgrees);
    EXPECT_TRUE(b.maskAgrees);
    std::set<int> alphas;
    int mostColourfulOn = 0, mostColourfulOff = 0;
    bool sameShape = true;
    for (size_t pixel = 0; pixel < a.bgra.size() / 4; ++pixel) {
      alphas.insert(a.bgra[4 * pixel + 3]);
      if (a.bgra[4 * pixel + 3] != b.bgra[4 * pixel + 3]) sameShape = false;
      if (a.bgra[4 * pixel + 3]) mostColourfulOn = std::max(mostColourfulOn, Colourfulness(a, pixel));
      if (b.bgra[4 * pixel + 3]) mostColourfulOff = std::max(mostColourfulOff, Colourfulness(b, pixel));
    }
    // A shaped outline with smoothed corners: solid pixels and clearer ones.
    EXPECT_TRUE(alphas.count(255) && alphas.size() >= 2);
    EXPECT_TRUE(sameShape);
    EXPECT_GE(mostColourfulOn, 128);  // the green trace
    EXPECT_LE(mostColourfulOff, 8);   // greys only
  }
  EXPECT_NE(LoadIconW(GetModuleHandleA(nullptr), MAKEINTRESOURCEW(128)), nullptr);
  EXPECT_NE(LoadIconW(GetModuleHandleA(nullptr), MAKEINTRESOURCEW(129)), nullptr);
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
