// The compiled dialog templates: the control panel (102) and the About box
// (100), header and every control in order, as the dialog manager reads them.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

#include "program_module.h"
#include "winsim/dialog_template.h"

namespace resources_test {
namespace {

constexpr DWORD kNoId = 0xFFFFFFFF;  // a control the program never addresses (-1)

// The expected dialog header. It has no fields for a menu or a window class, because Describe
// writes both as "none" for every expected dialog.
struct Header {
  DWORD style, exStyle;
  short x, y, cx, cy;
  const char* title;
  WORD pointSize, weight;
  BYTE italic, charset;
  const char* typeface;
};

// One expected control. The rows of kDialogs fill the fields by position, so a field added or
// moved here means changing every row.
struct Control {
  DWORD id;
  const char* className;
  const char* text;
  // 0 means the control has text; DescribeControl ignores the text when this is set.
  WORD iconId;  // an SS_ICON static names its icon by id instead of text
  short x, y, cx, cy;
  DWORD style, exStyle;
};

struct Dialog {
  // Only names the dialog in failure messages; the resource is found by id.
  const char* name;
  int id;
  Header header;
  std::vector<Control> controls;
};

// Pads to eight digits, so the result takes 11 characters with its terminator and fits the buffer.
std::string Hex(DWORD value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
  return text;
}

// Position, then size: the control panel's 0, 0, 255, 80 becomes "(0,0 255x80)".
std::string Rect(short x, short y, short cx, short cy) {
  return "(" + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(cx) + "x" + std::to_string(cy) + ")";
}

// Must keep the exact wording and field order of the overload for the parsed template, since the
// test compares the two strings. Comparing text rather than fields lets a failure print both
// headers in full.
std::string Describe(const Header& h) {
  return "DIALOGEX style=" + Hex(h.style) + " ex=" + Hex(h.exStyle) + " " + Rect(h.x, h.y, h.cx, h.cy) +
         " menu=none class=none title='" + h.title + "' font=" + std::to_string(h.pointSize) + "pt weight " +
         std::to_string(h.weight) + " italic " + std::to_string(h.italic) + " charset " + std::to_string(h.charset) +
         " '" + h.typeface + "'";
}

std::string Describe(const winsim::DialogTemplate& t) {
  // A menu can be given by name or by number. Either one makes this differ from the expected
  // "none": number 5 without a name gives "''#5".
  std::string menu =
      t.menu.empty() && t.menuOrdinal == 0 ? "none" : "'" + t.menu + "'#" + std::to_string(t.menuOrdinal);
  std::string cls = t.className.empty() ? "none" : "'" + t.className + "'";
  return std::string(t.extended ? "DIALOGEX" : "DIALOG") + " style=" + Hex(t.style) + " ex=" + Hex(t.exStyle) + " " +
         Rect(t.x, t.y, t.cx, t.cy) + " menu=" + menu + " class=" + cls + " title='" + t.title +
         "' font=" + std::to_string(t.pointSize) + "pt weight " + std::to_string(t.weight) + " italic " +
         std::to_string(t.italic) + " charset " + std::to_string(t.charset) + " '" + t.typeface + "'";
}

// Both the expected and the parsed controls go through here, so their lines can differ only where
// the data does. The About box's button becomes "id 1 button 'OK' (158,41 50x14) style=0x50030001
// ex=0x00000000".
std::string DescribeControl(DWORD id, const std::string& className, const std::string& text, WORD iconId, short x,
                            short y, short cx, short cy, DWORD style, DWORD exStyle) {
  std::string shown = iconId ? "icon #" + std::to_string(iconId) : "'" + text + "'";
  // Windows looks a class up without regard to case.
  std::string cls;
  // tolower is undefined for negative values, which a plain char may hold, hence the cast to
  // unsigned char first.
  for (char c : className) cls += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return "id " + (id == kNoId ? std::string("none") : std::to_string(id)) + " " + cls + " " + shown + " " +
         Rect(x, y, cx, cy) + " style=" + Hex(style) + " ex=" + Hex(exStyle);
}

// One line for each control, in table order, so that comparing the vectors also checks the number
// and order of the controls.
std::vector<std::string> Describe(const std::vector<Control>& controls) {
  std::vector<std::string> lines;
  for (const Control& c : controls) {
    lines.push_back(DescribeControl(c.id, c.className, c.text, c.iconId, c.x, c.y, c.cx, c.cy, c.style, c.exStyle));
  }
  return lines;
}

// The parsed counterpart: a control's text ordinal takes the place of the icon id, so an ordinal
// where text is expected shows up as "icon #" and its number.
std::vector<std::string> Describe(const std::vector<winsim::DialogItemTemplate>& items) {
  std::vector<std::string> lines;
  for (const winsim::DialogItemTemplate& i : items) {
    lines.push_back(
        DescribeControl(i.id, i.className, i.text, i.textOrdinal, i.x, i.y, i.cx, i.cy, i.style, i.exStyle));
  }
  return lines;
}

// Controls stand in the order of the template, and a row in another place fails the test even if
// its values are right. A control added to a dialog needs its row at the same position here.
const Dialog kDialogs[] = {
    {"control panel",
     102,
     {0x90C800C8, 0x00040000, 0, 0, 255, 80, "R412 PWM Control", 8, 0, 0, 1, "MS Shell Dlg"},
     {
         {1000, "Button", "0%", 0, 69, 42, 35, 10, 0x50030009, 0},
         {1001, "Button", "25%", 0, 105, 42, 35, 10, 0x50000009, 0},
         {1008, "Button", "50%", 0, 141, 42, 35, 10, 0x50000009, 0},
         {1009, "Button", "75%", 0, 179, 42, 35, 10, 0x50000009, 0},
         {1010, "Button", "100%", 0, 217, 42, 35, 10, 0x50000009, 0},
         {1018, "msctls_trackbar32", "", 0, 66, 60, 182, 12, 0x50010018, 0x00020000},
         {1019, "Static", "100%", 0, 12, 60, 38, 11, 0x50820001, 0x00020000},
         {1022, "ComboBox", "", 0, 66, 25, 66, 58, 0x50210002, 0},
         {kNoId, "Static", "PWM frequency", 0, 7, 25, 51, 8, 0x50000000, 0},
         {1023, "Button", "PWM Enable", 0, 138, 6, 55, 10, 0x50010003, 0},
         {kNoId, "Static", "PWM Port", 0, 7, 6, 36, 8, 0x50000000, 0},
         {1024, "ComboBox", "", 0, 66, 6, 66, 58, 0x50210002, 0},
         {kNoId, "Static", "PWM Duty Cycle", 0, 7, 42, 54, 8, 0x50000000, 0},
         {1025, "Edit", "", 0, 138, 25, 108, 13, 0x50813080, 0x00001000},
     }},
    {"About box",
     100,
     {0x80C800C8, 0, 0, 0, 215, 62, "About R412 PWM Control", 8, 0, 0, 1, "MS Shell Dlg"},
     {
         {kNoId, "Static", "", 128, 14, 14, 20, 20, 0x50000003, 0},
         {kNoId, "Static", "R412 PWM Control, Version 1.0", 0, 41, 10, 114, 8, 0x50020080, 0},
         {kNoId, "Static", "Copyright (C) 2026 R412 PWM Control developers", 0, 41, 20, 159, 19, 0x50020000, 0},
         {1, "Button", "OK", 0, 158, 41, 50, 14, 0x50030001, 0},
     }},
};

using DialogTemplates = ProgramModule;

TEST_F(DialogTemplates, CarryEveryControlWithItsLayoutAndStyles) {
  for (const Dialog& dialog : kDialogs) {
    // Both dialogs run through the same checks, so the trace tells which one failed.
    SCOPED_TRACE(dialog.name);
    std::vector<uint8_t> bytes = RawResource(dialog.id, RT_DIALOG);
    // The ASSERT checks end the whole test, later dialogs included, because without bytes or a
    // successful parse there is nothing to compare. The EXPECT checks go on, so one run can report
    // differences in the header and in the controls.
    ASSERT_FALSE(bytes.empty());
    winsim::DialogTemplate parsed;
    ASSERT_TRUE(winsim::ParseDialogTemplate(bytes.data(), bytes.size(), &parsed));
    EXPECT_TRUE(parsed.extended);
    EXPECT_EQ(Describe(dialog.header), Describe(parsed));
    EXPECT_EQ(Describe(dialog.controls), Describe(parsed.items));
  }
}

}  // namespace
}  // namespace resources_test
