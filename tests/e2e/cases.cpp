// The cases, one table each. Expected SDK lines follow from the program's
// behaviour: a start sends three times (four when the duty is a preset); a
// slider notification sends once, and once more when it lands on 0, 25, 50,
// 75 or 100; a key on the slider is two notifications (the step on the press,
// the end of tracking on the release); a frequency preset sends twice.
#include "cases.h"

#include <resource.h>

#include "binary.h"
#include "tray.h"

namespace e2e {

namespace {

using testing_support::kNoPreset;

// An SDK log line carries four values: port number, PWM Enable, frequency in Hz and duty in
// percent. The settings key holds the port's place in the list instead of its number, and has no
// field for PWM Enable, so StoredSettings{6, 7, 200, 50} goes with this line: place 6 is port 14,
// frequency choice 7 is 200 Hz, and enable is 1 after a start. Elsewhere in the tables places 4, 5
// and 7 are ports 5, 7 and 15.
const std::string kDefaults = "ZETPWM 14 1 200 50";

// Steps share one program and one settings key, so the second start in the first table finds what
// the first start stored; a step that names no stored settings claims the key is unchanged. The
// first start expects three calls although its duty is 50, while the start that reads 50 from the
// key expects four. In Shows, the fourth value follows the frequency choice: only choice 0 opens
// the box for a custom frequency. The seventh is the preset's place, 2 for 50 and 3 for 75, or
// kNoPreset for duties such as 37.
std::vector<Case> StartupCases() {
  return {
      {"startup",
       "first start stores the defaults, the next start restores them",
       std::nullopt,
       {
           {"first start", StartProgram(), StartCalls(3, kDefaults), {Hidden()}, StoredSettings{6, 7, 200, 50}},
           {"tray double-click", TrayDoubleClick(), {}, {Shown(), Shows({6, 7, "200", false, 50, "50%", 2, true, 9})}},
           {"Escape", PanelKey(VK_ESCAPE), {}, {Exited()}},
           // 50 is a preset: the start applies it once more.
           {"next start", StartProgram(), StartCalls(4, kDefaults), {Hidden()}},
           {"tray double-click", TrayDoubleClick(), {}, {Shown()}},
           {"Enter", PanelKey(VK_RETURN), {}, {Exited()}},
       }},
      {"startup",
       "a stored duty that is no preset",
       StoredSettings{4, 1, 20000, 37},
       {
           {"start", StartProgram(), StartCalls(3, "ZETPWM 5 1 20000 37"), {Hidden()}},
           {"tray double-click",
            TrayDoubleClick(),
            {},
            {Shown(), Shows({4, 1, "20000", false, 37, "37%", kNoPreset, true, 9})}},
           {"Escape", PanelKey(VK_ESCAPE), {}, {Exited()}},
       }},
      {"startup",
       "a stored preset duty and a custom frequency",
       StoredSettings{7, 0, 1234, 75},
       {
           {"start", StartProgram(), StartCalls(4, "ZETPWM 15 1 1234 75"), {Hidden()}},
           {"tray double-click", TrayDoubleClick(), {}, {Shown(), Shows({7, 0, "1234", true, 75, "75%", 3, true, 9})}},
           {"Escape", PanelKey(VK_ESCAPE), {}, {Exited()}},
       }},
  };
}

// Each step begins from the slider position the last one left, so steps cannot be reordered
// without new numbers. End goes from 75 to 100: two notifications, each sent twice because 100 is
// a preset, make four lines. Left gives 99, no preset: two notifications, two lines, and the 100%
// button stays checked, which is a steady claim because it held before. Right is split into press
// and release to show that each half accounts for two of the four lines. The tray menu's preset,
// by contrast, sends a single line.
std::vector<Case> DutyCases() {
  return {
      {"duty",
       "tray menu preset while hidden, arrow keys on the slider",
       std::nullopt,
       {
           {"start", StartProgram(), StartCalls(3, kDefaults), {Hidden()}, StoredSettings{6, 7, 200, 50}},
           {"tray menu: Duty Cycle 75%",
            TrayMenuChoose(3),
            {"ZETPWM 14 1 200 75"},
            {Steady(Hidden()), Checked(IDC_DUTY_75), Unchecked(IDC_DUTY_50), SliderAt(75), Text(IDC_DUTY_LABEL, "75%")},
            StoredSettings{6, 7, 200, 75}},
           {"tray double-click", TrayDoubleClick(), {}, {Shown()}},
           {"End on the slider: 100, a preset",
            Key(IDC_DUTY_SLIDER, VK_END),
            Calls(4, "ZETPWM 14 1 200 100"),
            {SliderAt(100), Text(IDC_DUTY_LABEL, "100%"), Checked(IDC_DUTY_100), Unchecked(IDC_DUTY_75)},
            StoredSettings{6, 7, 200, 100}},
           {"Left on the slider: 99",
            Key(IDC_DUTY_SLIDER, VK_LEFT),
            Calls(2, "ZETPWM 14 1 200 99"),
            {SliderAt(99), Text(IDC_DUTY_LABEL, "99%"), Steady(Checked(IDC_DUTY_100))},
            StoredSettings{6, 7, 200, 99}},
           {"Right pressed: 100",
            KeyDown(IDC_DUTY_SLIDER, VK_RIGHT),
            Calls(2, "ZETPWM 14 1 200 100"),
            {SliderAt(100), Text(IDC_DUTY_LABEL, "100%")},
            StoredSettings{6, 7, 200, 100}},
           {"Right released",
            KeyUp(IDC_DUTY_SLIDER, VK_RIGHT),
            Calls(2, "ZETPWM 14 1 200 100"),
            {Steady(SliderAt(100))}},
           {"Escape", PanelKey(VK_ESCAPE), {}, {Exited()}},
       }},
  };
}

// PWM Enable is not part of the stored settings, so the steps that click it name none and thereby
// claim that the key stays as it was. FollowersEnabled leaves out the custom frequency box, which
// is checked on its own: it stays disabled through both clicks because a preset frequency is
// chosen. In the second table, Customize keeps 20000 and sends once, where a preset sends twice.
// Selecting the text first lets one Backspace empty the box, and an empty box counts as 0 in both
// log and key. Typing 1500 is four changes and so four lines, but the key is compared only with
// the final value.
std::vector<Case> ControlCases() {
  return {
      {"controls",
       "frequency preset, PWM Enable, resume while off, port",
       StoredSettings{5, 4, 2000, 37},
       {
           {"start", StartProgram(), StartCalls(3, "ZETPWM 7 1 2000 37"), {Hidden()}},
           {"tray double-click", TrayDoubleClick(), {}, {Shown()}},
           {"Down in the frequency list: 1 KHz",
            Key(IDC_FREQ_LIST, VK_DOWN),
            Calls(2, "ZETPWM 7 1 1000 37"),
            {Selection(IDC_FREQ_LIST, 5), Text(IDC_CUSTOM_FREQ, "1000"), Steady(Disabled(IDC_CUSTOM_FREQ))},
            StoredSettings{5, 5, 1000, 37}},
           {"PWM Enable cleared",
            Click(IDC_PWM_ENABLE),
            {"ZETPWM 7 0 1000 37"},
            {Unchecked(IDC_PWM_ENABLE), FollowersEnabled(false), Steady(Enabled(IDC_PWM_ENABLE)),
             Steady(Disabled(IDC_CUSTOM_FREQ))}},
           {"resume while off", Power(PBT_APMRESUMEAUTOMATIC), {"ZETPWM 7 0 1000 37"}, {}},
           {"PWM Enable ticked",
            Click(IDC_PWM_ENABLE),
            {"ZETPWM 7 1 1000 37"},
            {Checked(IDC_PWM_ENABLE), FollowersEnabled(true), Steady(Disabled(IDC_CUSTOM_FREQ))}},
           {"Down in the port list: Port 14",
            Key(IDC_PORT_LIST, VK_DOWN),
            {"ZETPWM 14 1 1000 37"},
            {Selection(IDC_PORT_LIST, 6)},
            StoredSettings{6, 5, 1000, 37}},
           {"Escape", PanelKey(VK_ESCAPE), {}, {Exited()}},
       }},
      {"controls",
       "Customize, then typing into the box",
       StoredSettings{6, 1, 20000, 37},
       {
           {"start", StartProgram(), StartCalls(3, "ZETPWM 14 1 20000 37"), {Hidden()}},
           {"tray double-click", TrayDoubleClick(), {}, {Shown()}},
           {"Up in the frequency list: Customize",
            Key(IDC_FREQ_LIST, VK_UP),
            {"ZETPWM 14 1 20000 37"},
            {Selection(IDC_FREQ_LIST, 0), Enabled(IDC_CUSTOM_FREQ), Text(IDC_CUSTOM_FREQ, "20000")},
            StoredSettings{6, 0, 20000, 37}},
           {"the box's text selected", SelectAll(IDC_CUSTOM_FREQ), {}, {}},
           {"Backspace",
            Type(IDC_CUSTOM_FREQ, "\b"),
            {"ZETPWM 14 1 0 37"},
            {Text(IDC_CUSTOM_FREQ, "")},
            StoredSettings{6, 0, 0, 37}},
           {"1500 typed",
            Type(IDC_CUSTOM_FREQ, "1500"),
            {"ZETPWM 14 1 1 37", "ZETPWM 14 1 15 37", "ZETPWM 14 1 150 37", "ZETPWM 14 1 1500 37"},
            {Text(IDC_CUSTOM_FREQ, "1500")},
            StoredSettings{6, 0, 1500, 37}},
           {"1 typed: five characters",
            Type(IDC_CUSTOM_FREQ, "1"),
            {"ZETPWM 14 1 15001 37"},
            {Text(IDC_CUSTOM_FREQ, "15001")},
            StoredSettings{6, 0, 15001, 37}},
           // The box refuses a sixth character yet still reports a change
           // (EN_MAXTEXT, then EN_CHANGE), so the same values go out again.
           {"2 typed: refused",
            Type(IDC_CUSTOM_FREQ, "2"),
            {"ZETPWM 14 1 15001 37"},
            {Steady(Text(IDC_CUSTOM_FREQ, "15001"))}},
           {"Escape", PanelKey(VK_ESCAPE), {}, {Exited()}},
       }},
  };
}

// The close box only hides the panel, while Escape ends the program. The command in the step named
// 21 is 16 + 5; with the low four bits cleared it is 16 again, the About command. After the key is
// edited to 1, 1, 1, 1, no later step names stored settings, so a save during suspend, resume or
// exit would show as a changed key. The automatic resume must still send the defaults, which
// proves that the program uses the values it holds and does not read the key again. A wake by the
// user brings both resume events, so only one of them may send.
std::vector<Case> WindowCases() {
  return {
      {"window",
       "close box, About box, power events, Escape",
       std::nullopt,
       {
           {"start", StartProgram(), StartCalls(3, kDefaults), {Hidden()}, StoredSettings{6, 7, 200, 50}},
           {"tray double-click", TrayDoubleClick(), {}, {Shown()}},
           {"close box", SysCommand(SC_CLOSE), {}, {Hidden(), StillRunning()}},
           {"tray double-click", TrayDoubleClick(), {}, {Shown()}},
           {"system menu: About", SysCommand(IDM_ABOUTBOX), {}, {AboutShown(), PanelEnabled(false)}},
           {"About: OK", AboutOk(), {}, {AboutGone(), Steady(Shown()), PanelEnabled(true), StillRunning()}},
           // The low four bits of a system command are the system's own.
           {"system command 21: About", SysCommand(IDM_ABOUTBOX + 5), {}, {AboutShown()}},
           {"About: Escape", AboutKey(VK_ESCAPE), {}, {AboutGone(), Steady(Shown()), StillRunning()}},
           // Values that only a save could overwrite.
           {"settings edited meanwhile", EditSettings({1, 1, 1, 1}), {}, {}, StoredSettings{1, 1, 1, 1}},
           {"suspend", Power(PBT_APMSUSPEND), {}, {}},
           {"resume by the user", Power(PBT_APMRESUMESUSPEND), {}, {}},
           {"automatic resume", Power(PBT_APMRESUMEAUTOMATIC), {kDefaults}, {}},
           {"Escape", PanelKey(VK_ESCAPE), {}, {Exited()}},
       }},
  };
}

// The complete ANSI tray record, up to hBalloonIcon: 508 bytes in the 32-bit
// program, 528 in the 64-bit one.
constexpr DWORD kTrayRecordBytes = sizeof(void*) == 4 ? 508 : 528;

// The namespace of the manifest's newer window settings; the older ones,
// such as dpiAware, are the default.
constexpr wchar_t kWindowsSettings2016[] = L"http://schemas.microsoft.com/SMI/2016/WindowsSettings";

// The images of both icons, each decoded at its size with its alpha.
const std::string kIconSizes = "16 20 24 32 40 48 256";

// A frequency cut to 16 bits would be logged as 33229, which is 98765 - 65536, and so could not
// pass for the right one. Clearing PWM Enable then changes the second argument alone, and the
// other three must stay in place. The second table puts its checks on the start step, since the
// tray record and the resources can be read while the panel is hidden. The expected record size
// comes from the driver's own pointer size, so driver and program must be built for the same
// machine.
std::vector<Case> BinaryCases() {
  return {
      // Four values that differ from one another, none of them 0 or a
      // default, and a frequency beyond 16 bits: an argument lost, swapped
      // or cut on its way through the C calling convention shows in the log.
      {"binary",
       "four distinct arguments reach the SDK intact",
       StoredSettings{4, 0, 98765, 63},
       {
           {"start", StartProgram(), StartCalls(3, "ZETPWM 5 1 98765 63"), {Hidden()}},
           {"tray double-click",
            TrayDoubleClick(),
            {},
            {Shown(), Shows({4, 0, "98765", true, 63, "63%", kNoPreset, true, 9})}},
           {"PWM Enable cleared", Click(IDC_PWM_ENABLE), {"ZETPWM 5 0 98765 63"}, {Unchecked(IDC_PWM_ENABLE)}},
           {"Escape", PanelKey(VK_ESCAPE), {}, {Exited()}},
       }},
      {"binary",
       "the tray record the program hands the shell; manifest, icons and version resource as the loader reads them",
       std::nullopt,
       {
           {"start",
            StartProgram(),
            StartCalls(3, kDefaults),
            {Hidden(), TrayRecordBytes(kTrayRecordBytes),
             ManifestRunLevel("run level requireAdministrator, UI access 0"),
             ManifestSetting(nullptr, "dpiAware", "true"),
             ManifestSetting(kWindowsSettings2016, "dpiAwareness", "system"),
             ManifestDependency("Microsoft.Windows.Common-Controls", 6), IconSizes(IDR_MAINFRAME, kIconSizes),
             IconSizes(IDI_PWM_OFF, kIconSizes),
             FixedVersion(
                 "file 1.0.0.0, product 1.0.0.0, flags 0x0, OS 0x40004, type 1, language 0x409 code page 1252"),
             VersionText("ProductName", "R412_PWM_Utility"), VersionText("ProductVersion", "1.0.0.0"),
             VersionText("FileVersion", "1.0.0.0"), VersionText("FileDescription", "R412 PWM Control"),
             VersionText("OriginalFilename", "R412_PWM_Utility.exe")},
            StoredSettings{6, 7, 200, 50}},
           {"tray double-click", TrayDoubleClick(), {}, {Shown()}},
           {"Escape", PanelKey(VK_ESCAPE), {}, {Exited()}},
       }},
  };
}

// The tray record's tip after every device call, hidden or shown, and its
// icon with "PWM Enable"; the windows' own icons.
std::vector<Case> TrayCases() {
  // The tip is made of the values last sent, with the port by number: stored place 4 reads as
  // "Port 5". The icon depends on PWM Enable alone, so choosing 25% while off must change the tip
  // and send a line with enable 0, yet leave the icon as it is; that is why the icon is a steady
  // claim there. The same claim after the close box makes sure that hiding the panel does not
  // bring back the icon for "on".
  return {
      {"tray",
       "the tip follows the device calls, the icon PWM Enable; the windows carry the program's icon",
       StoredSettings{4, 1, 20000, 37},
       {
           {"start",
            StartProgram(),
            StartCalls(3, "ZETPWM 5 1 20000 37"),
            {Hidden(), TrayTip("Port 5, 20000 Hz, 37%, on"), TrayIconShowsOutput(true)}},
           {"tray menu: Duty Cycle 75%",
            TrayMenuChoose(3),
            {"ZETPWM 5 1 20000 75"},
            {Steady(Hidden()), TrayTip("Port 5, 20000 Hz, 75%, on")},
            StoredSettings{4, 1, 20000, 75}},
           {"tray double-click", TrayDoubleClick(), {}, {Shown(), PanelIcons()}},
           {"PWM Enable cleared",
            Click(IDC_PWM_ENABLE),
            {"ZETPWM 5 0 20000 75"},
            {TrayTip("Port 5, 20000 Hz, 75%, off"), TrayIconShowsOutput(false)}},
           {"close box", SysCommand(SC_CLOSE), {}, {Hidden(), IconInTray(true), Steady(TrayIconShowsOutput(false))}},
           {"tray menu while off: Duty Cycle 25%",
            TrayMenuChoose(1),
            {"ZETPWM 5 0 20000 25"},
            {Steady(Hidden()), TrayTip("Port 5, 20000 Hz, 25%, off"), Steady(TrayIconShowsOutput(false))},
            StoredSettings{4, 1, 20000, 25}},
           {"tray double-click", TrayDoubleClick(), {}, {Shown()}},
           {"PWM Enable ticked",
            Click(IDC_PWM_ENABLE),
            {"ZETPWM 5 1 20000 25"},
            {TrayTip("Port 5, 20000 Hz, 25%, on"), TrayIconShowsOutput(true)}},
           {"Down in the port list: Port 7",
            Key(IDC_PORT_LIST, VK_DOWN),
            {"ZETPWM 7 1 20000 25"},
            {TrayTip("Port 7, 20000 Hz, 25%, on")},
            StoredSettings{5, 1, 20000, 25}},
           {"system menu: About", SysCommand(IDM_ABOUTBOX), {}, {AboutShown(), AboutIcons()}},
           {"About: OK", AboutOk(), {}, {AboutGone()}},
           {"Escape", PanelKey(VK_ESCAPE), {}, {Exited()}},
       }},
  };
}

}  // namespace

// The result keeps the order of the list below, with the library cases last. ScreenshotWalk is not
// among them; a caller that wants it must ask for it separately. The options serve only the
// library cases, whose expected message names a folder under the work folder.
std::vector<Case> AllCases(const Options& options) {
  std::vector<Case> cases;
  // The list deduces to plain function pointers of one type, so a group can join it only if it
  // takes no arguments and returns a vector of cases. LibraryCases takes the options and therefore
  // has its own loop.
  for (auto group : {StartupCases, DutyCases, ControlCases, WindowCases, BinaryCases, TrayCases, UnscriptedCases,
                     LogonCases, AutostartCases, PwmctlCases, ProfileCases}) {
    // The loop keeps the returned vector alive until it ends, so its cases can be moved out
    // instead of copied with all their steps, strings and function objects.
    for (Case& c : group()) cases.push_back(std::move(c));
  }
  // The options are needed only during this call: the library cases copy the names and paths they
  // use, and their actions later read the options through the Run they are given.
  for (Case& c : LibraryCases(options)) cases.push_back(std::move(c));
  return cases;
}

// A walk through what users see, stopping for a photograph at each sight; it
// checks the same things as the cases on its way.
Case ScreenshotWalk() {
  // Each photograph depends on the steps before it. The duty is set to 75% first, so the panel and
  // the tip show it. PWM Enable is ticked again before the tip is taken, which therefore reads
  // "on". The profiles must exist before their menu is opened. An opened menu has to be closed by
  // its own step, because its loop holds the program and later steps need it to respond. Steps
  // with empty lists still claim something: nothing is added to the SDK log and the settings key
  // is unchanged.
  return {"screenshots",
          "what users see",
          std::nullopt,
          {
              {"start", StartProgram(), StartCalls(3, kDefaults), {Hidden()}, StoredSettings{6, 7, 200, 50}},
              {"tray menu: Duty Cycle 75%",
               TrayMenuChoose(3),
               {"ZETPWM 14 1 200 75"},
               {Steady(Hidden())},
               StoredSettings{6, 7, 200, 75}},
              {"tray menu opened", TrayMenuOpen(), {}, {}},
              {"photograph: tray menu", Snap("tray-menu", Area::PopupMenu), {}, {}},
              {"tray menu closed", TrayMenuEscape(), {}, {Steady(Hidden())}},
              {"tray double-click", TrayDoubleClick(), {}, {Shown()}},
              {"photograph: control panel", Snap("control-panel", Area::Panel), {}, {}},
              {"PWM Enable cleared", Click(IDC_PWM_ENABLE), {"ZETPWM 14 0 200 75"}, {FollowersEnabled(false)}},
              {"photograph: PWM Enable cleared", Snap("pwm-enable-cleared", Area::Panel), {}, {}},
              {"PWM Enable ticked", Click(IDC_PWM_ENABLE), {"ZETPWM 14 1 200 75"}, {FollowersEnabled(true)}},
              {"system menu: About", SysCommand(IDM_ABOUTBOX), {}, {AboutShown()}},
              {"photograph: About box", Snap("about-box", Area::About), {}, {}},
              {"About: OK", AboutOk(), {}, {AboutGone()}},
              // Added again long after the shell has started, the icon sits
              // in the notification area for good.
              {"close box", SysCommand(SC_CLOSE), {}, {Hidden(), TrayTip("Port 14, 200 Hz, 75%, on")}},
              {"photograph: tray tip", Snap("tray-tip", Area::TrayTip), {}, {}},
              {"profiles made with the registry editor", MakeProfiles(), {}, {}},
              {"tray menu: Profiles opened", ProfilesMenuOpen(), {}, {}},
              {"photograph: profiles menu", Snap("profiles-menu", Area::PopupMenu), {}, {}},
              {"tray menu closed", ProfilesMenuClosed(), {}, {Steady(Hidden())}},
              {"tray menu: Profiles, Save current setting as...", ProfileDialogOpened(), {}, {}},
              {"photograph: profile dialog", Snap("profile-dialog", Area::Box), {}, {}},
              {"profile dialog: Escape", ProfileDialogEscape(), {}, {}},
              {"tray double-click", TrayDoubleClick(), {}, {Shown()}},
              {"Escape", PanelKey(VK_ESCAPE), {}, {Exited()}},
          }};
}

}  // namespace e2e
