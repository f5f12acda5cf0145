// "Start with Windows" in the tray menu: ticked while this user's logon task
// starts this program, and choosing it adds or removes that task. A task is
// made only for a program in a place that only administrators can change, and
// only for the account logged on to the session; otherwise a message says why
// and what to do. A start removes this user's tasks that start a program in
// an unsafe place, and says so once.
#include <winapp.h>

#include <accounts.h>
#include <logon_task.h>
#include <wide_text.h>

#include "pwm_dlg.h"

namespace {

// The texts; %1, %2 and %3 stand for the values each names.
constexpr char kAdvice[] =
    "\n\nRun the installer, or move the program into a folder under Program Files, and choose \"Start with "
    "Windows\" there.";
// %1: why the place is not safe.
constexpr char kUnsafePlace[] =
    "\"Start with Windows\" would start R412 PWM Control at every logon with administrator rights and without "
    "asking, so it starts it only from a folder that only administrators can change. Here, %1.";
// %1: the program's account; %2: the session's, or that it is not known.
constexpr char kOtherAccount[] =
    "R412 PWM Control runs as %1, but %2. A task made now would start the program only when %1 logs on, so "
    "\"Start with Windows\" stays off.\n\nTo have it start when %1 logs on, choose \"Start with Windows\" while "
    "logged on as %1.";
constexpr char kSessionAccount[] = "%1 is logged on to this Windows session";
constexpr char kUnknownSessionAccount[] = "the account logged on to this Windows session could not be told";
// %1: the program the removed task started; %2: why its place is not safe.
constexpr char kRemoved[] =
    "\"Start with Windows\" is off now. Its task started %1 with your administrator rights at every logon, but %2, "
    "so it could have started someone else's program. The task was removed.";
// %1: what went wrong.
constexpr char kCouldNotTurnOn[] = "Could not turn on \"Start with Windows\": %1.";
constexpr char kCouldNotTurnOff[] = "Could not turn off \"Start with Windows\": %1.";

// Why a place is not safe. %1: the path; %2: the account that may change it;
// %3: the file system or the error.
struct IssueText {
  PlaceIssue issue;
  const char* text;
};
constexpr IssueText kIssueTexts[] = {
    {PlaceIssue::Changeable, "%1 can be changed by %2"},
    {PlaceIssue::Owned, "%1 belongs to %2, who may change its permissions"},
    {PlaceIssue::Removable, "%1, a folder above the program, can be deleted or renamed by %2"},
    {PlaceIssue::NoPermissions, "the drive %1 keeps no permissions (%3)"},
    {PlaceIssue::Network, "%1 is on another computer, which decides who may change it"},
    {PlaceIssue::Missing, "%1 does not exist"},
    {PlaceIssue::Unreadable, "the permissions of %1 could not be read (%3)"},
    {PlaceIssue::NotAFullPath, "%1 is not a full path"},
};

std::string Filled(const char* text, const std::string& first, const std::string& second = {},
                   const std::string& third = {}) {
  const std::string* values[] = {&first, &second, &third};
  std::string filled;
  for (; *text; ++text) {
    if (text[0] == '%' && text[1] >= '1' && text[1] <= '3') {
      filled += *values[*++text - '1'];
    } else {
      filled += *text;
    }
  }
  return filled;
}

std::string ReasonText(const PlaceProblem& problem) {
  for (const IssueText& known : kIssueTexts) {
    if (known.issue == problem.issue) {
      return Filled(known.text, problem.path, problem.account.empty() ? "others" : AccountName(problem.account),
                    problem.detail);
    }
  }
  return problem.path;
}

// A message in the system's ANSI code page: paths and account names may
// hold any character.
void Tell(const std::string& utf8, UINT type) {
  std::vector<WCHAR> wide = WideText(utf8);
  int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<size_t>(size > 0 ? size : 1), '\0');
  WideCharToMultiByte(CP_ACP, 0, wide.data(), -1, ansi.data(), size, nullptr, nullptr);
  AfxMessageBox(ansi.c_str(), type | MB_OK);
}

std::string RefusalText(const LogonTaskChange& change, bool turningOn) {
  switch (change.refusal) {
    case LogonTaskRefusal::UnsafePlace: return Filled(kUnsafePlace, ReasonText(change.place)) + kAdvice;
    case LogonTaskRefusal::OtherAccount:
      return Filled(kOtherAccount, AccountName(change.processUser),
                    change.sessionUser.empty() ? kUnknownSessionAccount
                                               : Filled(kSessionAccount, AccountName(change.sessionUser)));
    case LogonTaskRefusal::SchedulerError:
      return Filled(turningOn ? kCouldNotTurnOn : kCouldNotTurnOff, TaskErrorText(change.result));
    case LogonTaskRefusal::None: break;
  }
  return {};
}

}  // namespace

// The mark shows what the Task Scheduler says as the menu opens, so a task
// removed, disabled or added elsewhere shows as it is.
void C_PWM_SampleDlg::OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu) {
  CTrayDialog::OnInitMenuPopup(pPopupMenu, nIndex, bSysMenu);
  CMenu* trayPopup = m_trayMenu.GetSubMenu(0);
  if (bSysMenu || !pPopupMenu || !trayPopup || pPopupMenu->m_hMenu != trayPopup->m_hMenu) return;
  m_trayMenu.CheckMenuItem(ID_TRAY_STARTWITHWINDOWS, MF_BYCOMMAND | (LogonTaskOn() ? MF_CHECKED : MF_UNCHECKED));
}

void C_PWM_SampleDlg::OnTrayStartWithWindows() {
  bool on = LogonTaskOn();
  LogonTaskChange change = on ? RemoveLogonTask() : AddLogonTask();
  if (change.refusal == LogonTaskRefusal::None) return;
  Tell(RefusalText(change, !on), MB_ICONWARNING);
}

// Once the program is in the tray: this user's tasks that would start a
// program from an unsafe place go, and the user hears of it once, since the
// program no longer starts at their logon.
void C_PWM_SampleDlg::RepairStartWithWindows() {
  std::optional<RemovedLogonTask> removed = TidyLogonTasks();
  if (removed) Tell(Filled(kRemoved, removed->program, ReasonText(removed->place)) + kAdvice, MB_ICONINFORMATION);
}
