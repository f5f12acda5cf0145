#include "program.h"

#include <commctrl.h>

#include <map>
#include <regex>
#include <utility>

#include "pwm_app.h"
#include "pwm_dlg.h"
#include "winsim/environment.h"
#include "winsim/user.h"

namespace program_test {

using winsim::Entry;
using winsim::Kind;

Entry Init() { return {Kind::Sdk, "ZETPWMInit"}; }

Entry Call(int port, int enable, int freq, int duty) {
  return {Kind::Sdk, "ZETPWM " + std::to_string(port) + " " + std::to_string(enable) + " " + std::to_string(freq) +
                         " " + std::to_string(duty)};
}

Entry Save(int port, int freqId, int freq, int duty) {
  return {Kind::Registry, "save Port " + std::to_string(port) + ", FreqID " + std::to_string(freqId) + ", Freq " +
                              std::to_string(freq) + ", Value " + std::to_string(duty)};
}

Entry KeyCreated() { return {Kind::Registry, "key created"}; }

std::vector<Entry> MenuMarks(int checked) {
  std::vector<Entry> marks;
  for (int i = 0; i < 5; ++i) {
    marks.push_back(
        {Kind::Menu, "CheckMenuItem " + std::to_string(32778 + i) + (i == checked ? " MF_CHECKED" : " MF_UNCHECKED")});
  }
  return marks;
}

std::vector<Entry> DeviceAndSettings() {
  static const std::regex open(R"(RegOpenKeyExA HKCU\\Software\\PWM access 0x2001F -> 0 (#\d+))");
  static const std::regex create(R"(RegCreateKeyExA HKCU\\Software\\PWM -> 0 #\d+)");
  static const std::regex write(R"(RegSetValueExA (#\d+) (\w+) REG_DWORD (-?\d+) -> 0)");
  static const std::regex close(R"(RegCloseKey (#\d+) -> 0)");
  std::vector<Entry> result;
  std::map<std::string, std::string> writes;  // handle -> the writes made through it
  for (const Entry& entry : winsim::GetJournal().Entries()) {
    std::smatch m;
    if (entry.kind == Kind::Sdk) {
      result.push_back(entry);
    } else if (entry.kind != Kind::Registry) {
      continue;
    } else if (std::regex_match(entry.text, m, open)) {
      writes[m[1]] = "";
    } else if (std::regex_match(entry.text, create)) {
      result.push_back(KeyCreated());
    } else if (std::regex_match(entry.text, m, write)) {
      std::string& list = writes[m[1]];
      list += (list.empty() ? "" : ", ") + m[2].str() + " " + m[3].str();
    } else if (std::regex_match(entry.text, m, close)) {
      auto it = writes.find(m[1]);
      if (it != writes.end() && !it->second.empty()) result.push_back({Kind::Registry, "save " + it->second});
      if (it != writes.end()) writes.erase(it);
    }
  }
  return result;
}

namespace {

HKEY OpenSettings(REGSAM access) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\PWM", 0, access, &key) != ERROR_SUCCESS) return nullptr;
  return key;
}

}  // namespace

void StoreSettings(int port, int freqId, int freq, int duty) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\PWM", 0, nullptr, REG_OPTION_NON_VOLATILE,
                            KEY_READ | KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  const std::pair<const char*, int> values[] = {{"Port", port}, {"FreqID", freqId}, {"Freq", freq}, {"Value", duty}};
  for (const auto& [name, value] : values) {
    auto data = static_cast<DWORD>(value);
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data);
  }
  RegCloseKey(key);
  winsim::GetJournal().Clear();
}

std::optional<int> StoredValue(const char* name) {
  HKEY key = OpenSettings(KEY_READ);
  if (!key) return std::nullopt;
  DWORD data = 0;
  DWORD size = sizeof data;
  DWORD type = 0;
  LSTATUS status = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
  RegCloseKey(key);
  if (status != ERROR_SUCCESS || type != REG_DWORD || size != 4) return std::nullopt;
  return static_cast<int>(data);
}

bool SettingsKeyExists() {
  HKEY key = OpenSettings(KEY_READ);
  if (key) RegCloseKey(key);
  return key != nullptr;
}

void DeleteSettingsKey() { RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\PWM"); }

void ProgramTest::SetUp() {
  winsim::Reset();
  winsim::LoadModule(R412_PROGRAM_RES_PATH, "R412_PWM_Utility.exe");
}

void ProgramTest::TearDown() {
  EXPECT_EQ(winsim::OpenRegistryHandles(), 0u) << "a registry handle was left open";
  winsim::Reset();
}

void ProgramTest::Then(std::function<void()> step) { winsim::WhenIdle(std::move(step)); }

void ProgramTest::RunProgram() {
  // The program's own application object is the one the entry point runs;
  // naming it here also links it in from the library.
  ASSERT_EQ(AfxGetApp(), &theApp);
  AfxWinMain(GetModuleHandleA(nullptr), nullptr, const_cast<char*>(""), SW_SHOW);
}

void ProgramTest::ShowPanelThenClearJournal() {
  Then([] { winsim::user::DoubleClickTrayIcon(); });
  ClearJournal();
}

void ProgramTest::ClearJournal() {
  Then([] { winsim::GetJournal().Clear(); });
}

HWND Panel() { return FindWindowA(nullptr, "R412 PWM Control"); }

HWND Item(int id) { return GetDlgItem(Panel(), id); }
bool Checked(int id) { return SendMessageA(Item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
bool Enabled(int id) { return IsWindowEnabled(Item(id)) != FALSE; }
int Selection(int id) { return static_cast<int>(SendMessageA(Item(id), CB_GETCURSEL, 0, 0)); }
int SliderPosition() { return static_cast<int>(SendMessageA(Item(IDC_DUTY_SLIDER), TBM_GETPOS, 0, 0)); }

HWND ComboEdit(int id) { return GetWindow(Item(id), GW_CHILD); }

std::string Text(int id) {
  char text[256] = "";
  GetWindowTextA(Item(id), text, sizeof text);
  return text;
}

}  // namespace program_test
