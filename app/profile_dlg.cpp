/*
 * Runs the dialog that saves the current setting under a name or deletes a stored profile. Opening
 * copies the nameable profiles into m_offered and the name box; lookups through Offered ignore
 * ASCII case and see only that copy, while a save also asks ProfileExists. A refused name or a
 * failed write leaves the dialog open; a completed save and a completed delete both end it with
 * IDOK.
 */
#include "profile_dlg.h"

#include <ddx.h>
#include <winapp.h>

#include "program_icons.h"
#include "resource.h"

BEGIN_MESSAGE_MAP(CProfileDlg, CDialog)
ON_CBN_EDITCHANGE(IDC_PROFILE_NAME, &CProfileDlg::OnNameEditChange)
ON_CBN_SELCHANGE(IDC_PROFILE_NAME, &CProfileDlg::OnNameSelChange)
ON_BN_CLICKED(IDC_PROFILE_DELETE, &CProfileDlg::OnDeleteClicked)
END_MESSAGE_MAP()

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameRegardlessOfCase(const char* a, const char* b) {
  while (*a && Lower(*a) == Lower(*b)) ++a, ++b;
  // The loop also stops at the first difference, so the names match only when both have ended:
  // "Fan" and "fan2" do not.
  return !*a && !*b;
}

// A reason as the dialog shows it: "A profile name has 1 to 32 characters."
CString Sentence(const char* reason) {
  CString text;
  // A lowercase first letter loses 32 ('a' 97 becomes 'A' 65). The reason must not be empty, since
  // the rest is read from its second character.
  text.Format("%c%s.", *reason - ('a' <= *reason && *reason <= 'z' ? 'a' - 'A' : 0), reason + 1);
  return text;
}

CString StoreError(const char* what, LONG error) {
  const char* meaning = control::StoreErrorMeaning(error);
  CString text;
  text.Format("Could not %s the profile: %s (error %ld).", what, meaning ? meaning : "Windows refused",
              static_cast<long>(error));
  return text;
}

}  // namespace

CProfileDlg::CProfileDlg(const ProfileValues& values, const CString& setting, CWnd* pParent)
    : CDialog(IDD_PROFILE, pParent), m_values(values), m_strSetting(setting) {}

void CProfileDlg::DoDataExchange(CDataExchange* pDX) { DDX_Control(pDX, IDC_PROFILE_NAME, m_nameBox); }

// The box offers the profiles that can be named; one whose name breaks the
// rules is left to the registry editor.
BOOL CProfileDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  ShowOwnersIcons(m_hWnd);
  GetDlgItem(IDC_PROFILE_SETTING)->SetWindowText(CString("Current setting: ") + m_strSetting);
  for (const Profile& profile : ReadProfiles()) {
    if (profile.fault == ProfileFault::Name) continue;
    // OnNameSelChange uses the box's index in m_offered, so both must hold the same profiles in
    // the same order.
    m_offered.profiles[m_offered.count++] = profile;
    m_nameBox.AddString(profile.name);
  }
  return TRUE;
}

const Profile* CProfileDlg::Offered(const char* name) const {
  for (const Profile& profile : m_offered) {
    if (SameRegardlessOfCase(profile.name, name)) return &profile;
  }
  return nullptr;
}

void CProfileDlg::NameChanged(const char* name) {
  GetDlgItem(IDC_PROFILE_DELETE)->EnableWindow(Offered(name) != nullptr);
  GetDlgItem(IDC_PROFILE_REASON)->SetWindowText("");
}

void CProfileDlg::OnNameEditChange() {
  CString name;
  m_nameBox.GetWindowText(name);
  NameChanged(name);
}

// The pick is in place before its notification, the box's text only after.
void CProfileDlg::OnNameSelChange() {
  int picked = m_nameBox.GetCurSel();
  // No selection gives -1, which the first test stops before the cast makes it a huge index.
  if (picked >= 0 && static_cast<size_t>(picked) < m_offered.count) NameChanged(m_offered.profiles[picked].name);
}

void CProfileDlg::Refuse(const CString& reason) {
  GetDlgItem(IDC_PROFILE_REASON)->SetWindowText(reason);
  // TRUE says that the first parameter is a window handle. The whole name is then selected, so
  // that typing replaces it.
  SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_nameBox.m_hWnd), TRUE);
  m_nameBox.SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
}

void CProfileDlg::OnOK() {
  CString name;
  m_nameBox.GetWindowText(name);
  control::NameFault fault = control::ProfileNameFault(name.str());
  if (fault != control::NameFault::None) return Refuse(Sentence(control::NameFaultText(fault)));
  if (!RoomForProfile(name)) return Refuse(Sentence(control::kNoRoomText));
  if (ProfileExists(name)) {
    const Profile* stored = Offered(name);
    CString question;
    // The question shows the stored spelling; a profile that exists but is not in m_offered is
    // named as typed.
    question.Format("Replace the profile \"%s\" with the current setting?", stored ? stored->name : name.str().c_str());
    // No is the default button, and choosing it returns to the name with the reason line cleared.
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return Refuse("");
  }
  LONG result = WriteProfile(name, m_values);
  if (result != ERROR_SUCCESS) {
    AfxMessageBox(StoreError("save", result), MB_ICONWARNING | MB_OK);
    return;
  }
  EndDialog(IDOK);
}

// Delete is enabled only while the box names an offered profile.
void CProfileDlg::OnDeleteClicked() {
  CString typed;
  m_nameBox.GetWindowText(typed);
  const Profile* profile = Offered(typed);
  if (!profile) return;
  CString question;
  question.Format("Delete the profile \"%s\"?", profile->name);
  if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
  LONG result = DeleteProfile(profile->name);
  // A profile that is already gone counts as deleted.
  if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND) {
    AfxMessageBox(StoreError("delete", result), MB_ICONWARNING | MB_OK);
    return;
  }
  EndDialog(IDOK);
}
