// Profiles from the tray: the "Profiles" submenu lists them in name order,
// each ticked while the board's last call carries exactly its values and
// greyed when it cannot be applied; choosing one applies it as one change of
// the board. "Save current setting as..." opens the profile dialog.
#include <profiles.h>

#include "profile_dlg.h"
#include "pwm_dlg.h"

static_assert(ID_TRAY_PROFILE_LAST - ID_TRAY_PROFILE_FIRST + 1 == control::kMostProfiles,
              "the submenu has an item for every profile there may be");

namespace {

// A name as its menu item shows it: an ampersand underlines nothing, and a
// name made by hand that breaks the rules shows greyed, a control character
// in it as "?".
struct MenuText {
  char text[2 * kProfileNameRoom] = "";
  explicit MenuText(const char* name) {
    char* out = text;
    for (const char* c = name; *c; ++c) {
      if (*c == '&') *out++ = '&';
      *out++ = static_cast<unsigned char>(*c) < 0x20 || *c == 0x7F ? '?' : *c;
    }
  }
};

}  // namespace

ProfileValues C_PWM_SampleDlg::BoardValues() const { return {m_nPort, m_nAppliedFreq, m_nDuty, m_bEnable}; }

// The values go in as a set of all four from pwmctl would: one device call,
// one save, and the panel and the tray following.
void C_PWM_SampleDlg::ApplyProfile(const ProfileValues& values) {
  control::Request request;
  request.command = static_cast<uint32_t>(control::Command::Set);
  request.fields = control::kAllFields;
  request.port = values.port;
  request.frequency = values.frequency;
  request.duty = values.duty;
  request.enable = values.enable;
  ApplyRequestedValues(request);
}

// The submenu is made afresh as the tray menu opens, so it shows what the
// registry holds then. It is the tray menu's one submenu; its last item is
// "Save current setting as...".
void C_PWM_SampleDlg::OnTrayRButtonDown(POINT pt) {
  CMenu* tray = m_trayMenu.GetSubMenu(0);
  CMenu* menu = nullptr;
  for (int i = 0; tray && !menu && i < tray->GetMenuItemCount(); ++i) menu = tray->GetSubMenu(i);
  if (menu) {
    while (menu->GetMenuItemCount() > 1) menu->DeleteMenu(0, MF_BYPOSITION);
    m_menuProfiles = ReadProfiles();
    const ProfileValues board = BoardValues();
    UINT at = 0;
    for (const Profile& profile : m_menuProfiles) {
      UINT state = !profile.Usable() ? MF_GRAYED : profile.values == board ? MF_CHECKED : 0;
      menu->InsertMenu(at, MF_BYPOSITION | MF_STRING | state, ID_TRAY_PROFILE_FIRST + at, MenuText(profile.name).text);
      ++at;
    }
    if (at) menu->InsertMenu(at, MF_BYPOSITION | MF_SEPARATOR);
  }
  CTrayDialog::OnTrayRButtonDown(pt);
}

// The profile is read again as it is chosen: one edited since the menu
// opened is applied as it is now, or not at all. While a box of the program
// is open, the box comes to the front instead, as for a set from pwmctl.
void C_PWM_SampleDlg::OnTrayProfile(UINT nID) {
  size_t index = nID - ID_TRAY_PROFILE_FIRST;
  if (index >= m_menuProfiles.count || BringOpenBoxToFront()) return;
  Profile profile;
  if (ReadProfile(m_menuProfiles.profiles[index].name, profile) == ERROR_SUCCESS && profile.Usable()) {
    ApplyProfile(profile.values);
  }
}

void C_PWM_SampleDlg::OnTraySaveProfile() {
  if (BringOpenBoxToFront()) return;
  const ProfileValues board = BoardValues();
  CProfileDlg dialog(board, DeviceStateText(board.port, board.enable, board.frequency, board.duty), this);
  dialog.DoModal();
}
