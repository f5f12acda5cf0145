// "Save current setting as...": the board's current setting under a name of
// the user's, a new profile or one that exists (replaced once the user
// agrees), and "Delete" for a profile that exists. The dialog itself saves or
// deletes; a name that breaks the rules, or a 21st profile, is refused in it
// with the reason.
#pragma once

#include <controls.h>
#include <dialog.h>
#include <profiles.h>

class CProfileDlg : public CDialog {
 public:
  // `setting` is the current setting as the tray's tip shows it.
  CProfileDlg(const ProfileValues& values, const CString& setting, CWnd* pParent);

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnNameEditChange();
  void OnNameSelChange();
  void OnDeleteClicked();

  DECLARE_MESSAGE_MAP()

 private:
  // The offered profile the text names, in any case; none when it names none.
  const Profile* Offered(const char* name) const;
  void NameChanged(const char* name);
  // The reason stands under the name box, which gets the focus with its
  // text selected, for the user to type another.
  void Refuse(const CString& reason);

  ProfileValues m_values;
  CString m_strSetting;
  ProfileList m_offered;  // the profiles the name box offers, in its order
  CComboBox m_nameBox;
};
