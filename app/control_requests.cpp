// Requests from pwmctl, the console companion: WM_COPYDATA to the panel,
// answered with the message's result and a reply of the board's state. Any
// process of the session can send one, so every request is checked here
// again, against the panel's own lists and ranges; a malformed one is refused
// before anything happens.
#include <settings.h>

#include <cstring>
#include <optional>

#include "pwm_dlg.h"
#include "pwm_tables.h"

namespace {

using pwmctl::Command;
using pwmctl::Request;

// pwmctl checks its values against the request's own lists; the two must
// describe the same panel.
constexpr bool SamePorts() {
  if (sizeof pwmctl::kPortNumbers / sizeof pwmctl::kPortNumbers[0] != kPortCount) return false;
  for (int i = 0; i < kPortCount; ++i) {
    if (pwmctl::kPortNumbers[i] != kPorts[i].number) return false;
  }
  return true;
}
static_assert(SamePorts(), "pwmctl's ports are the port list's");
static_assert(pwmctl::kLowestFrequency == kLowestSettings.freq && pwmctl::kHighestFrequency == kHighestSettings.freq,
              "pwmctl's frequencies are those the five-digit box shows");
static_assert(pwmctl::kLowestDuty == kSliderLowest && pwmctl::kHighestDuty == kSliderHighest,
              "pwmctl's duties are the slider's");

// The reply goes back while pwmctl waits for its own message to return, so a
// window that does not take it at once is not waited for long.
constexpr UINT kReplyMilliseconds = 1000;

bool InRange(int value, int lowest, int highest) { return value >= lowest && value <= highest; }

// A Set changes at least one value, and each it changes is one the panel can
// show; every value it leaves alone is 0.
bool SetFits(const Request& request) {
  if (request.fields == 0 || (request.fields & ~pwmctl::kAllFields) != 0) return false;
  struct Value {
    uint32_t field;
    int value;
    bool fits;
  };
  const Value values[] = {
      {pwmctl::kPortField, request.port, C_PWM_SampleDlg::SelectionFromPortNumber(request.port).has_value()},
      {pwmctl::kFrequencyField, request.frequency,
       InRange(request.frequency, kLowestSettings.freq, kHighestSettings.freq)},
      {pwmctl::kDutyField, request.duty, InRange(request.duty, kSliderLowest, kSliderHighest)},
      {pwmctl::kEnableField, request.enable, request.enable == 0 || request.enable == 1},
  };
  for (const Value& value : values) {
    bool given = (request.fields & value.field) != 0;
    if (given ? !value.fits : value.value != 0) return false;
  }
  return true;
}

// The request, when it is one: exactly the record's size, the version this
// program speaks, a known command, and values that fit.
std::optional<Request> ReadRequest(const COPYDATASTRUCT& data) {
  if (data.cbData != sizeof(Request) || !data.lpData) return std::nullopt;
  Request request;
  std::memcpy(&request, data.lpData, sizeof request);
  if (request.size != sizeof request || request.version != pwmctl::kVersion) return std::nullopt;
  switch (static_cast<Command>(request.command)) {
    case Command::Set:
      if (!SetFits(request)) return std::nullopt;
      return request;
    case Command::Status:
    case Command::Show:
    case Command::Exit:
      if (request.fields || request.port || request.frequency || request.duty || request.enable) return std::nullopt;
      return request;
  }
  return std::nullopt;
}

}  // namespace

BOOL C_PWM_SampleDlg::OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct) {
  if (!pCopyDataStruct || pCopyDataStruct->dwData != pwmctl::kRequestTag) return pwmctl::kNotUnderstood;
  std::optional<Request> request = ReadRequest(*pCopyDataStruct);
  if (!request) return pwmctl::kMalformed;
  pwmctl::Answer answer = TakeRequest(*request);
  if (answer == pwmctl::kDone) SendReply(pWnd ? pWnd->m_hWnd : nullptr);
  return answer;
}

// A request comes while the panel waits for input, or inside a box it has
// opened: the length message or the About box, each of which disables the
// panel. A handler that opened the length message goes on once it closes,
// with what it read before, so no change is taken while a box is open.
pwmctl::Answer C_PWM_SampleDlg::TakeRequest(const Request& request) {
  if (!m_bStartupOver) return pwmctl::kStarting;
  if (!ContinueModal()) return pwmctl::kEnding;
  bool boxOpen = !IsWindowEnabled();
  switch (static_cast<Command>(request.command)) {
    case Command::Status: return pwmctl::kDone;
    case Command::Show: OnAnotherStart(0, 0); return pwmctl::kDone;
    case Command::Set:
      if (boxOpen) return pwmctl::kBusy;
      ApplyRequestedValues(request);
      return pwmctl::kDone;
    case Command::Exit:
      if (boxOpen) return pwmctl::kBusy;
      // A popup menu open meanwhile (the tray menu, the system menu) would
      // hold the modal loop until the user closed it.
      ::EndMenu();
      EndProgram();
      return pwmctl::kDone;
  }
  return pwmctl::kMalformed;
}

// One change of the board: the controls take the values as a user would have
// set them, without their handlers, then one device call and one save carry
// the result. A duty that is no preset leaves the preset buttons and the tray
// menu's marks as they are, as the slider does.
void C_PWM_SampleDlg::ApplyRequestedValues(const Request& request) {
  HWND focus = ::GetFocus();
  bool focusInside = focus && ::IsChild(m_hWnd, focus);
  bool exchange = false;
  if (request.fields & pwmctl::kPortField) {
    m_portList.SetCurSel(SelectionFromPortNumber(request.port).value_or(-1));
  }
  if (request.fields & pwmctl::kFrequencyField) {
    int selection = FrequencySelectionOf(request.frequency);
    m_freqList.SetCurSel(selection);
    GetDlgItem(IDC_CUSTOM_FREQ)->EnableWindow(selection == kCustomFrequency);
    m_nFreq = request.frequency;
    m_strFreqText.Format("%d", m_nFreq);
    exchange = true;
  }
  if (request.fields & pwmctl::kEnableField) {
    m_enableCheck.SetCheck(request.enable ? BST_CHECKED : BST_UNCHECKED);
    EnableFollowers(request.enable);
    m_bEnable = request.enable;
  }
  if (request.fields & pwmctl::kDutyField) {
    m_slider.SetPos(request.duty);
    m_dutyLabel.SetWindowText(DutyText(request.duty));
    int preset = DutyPresetOf(request.duty);
    if (preset >= 0) {
      m_nDutyPreset = preset;
      MarkTrayPreset(preset);
      exchange = true;
    }
  }
  // A control that is disabled loses the focus, and the panel would be left
  // with none: "PWM Enable", which a set never disables, takes it, as a
  // click on it would have.
  if (focusInside && !::GetFocus()) {
    SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(m_enableCheck.m_hWnd), TRUE);
  }
  UseStoredFrequency();
  // The exchange writes the box's text and the preset buttons. The box's
  // EN_CHANGE reaches no handler while it runs, so it sends nothing.
  if (exchange) UpdateData(FALSE);
  int portSel = CollectState();
  SendToDevice();
  SaveState(portSel);
}

// The state goes only to a reply window of pwmctl's class: the program runs
// with administrator rights and must not carry messages for any process to a
// window of another program.
void C_PWM_SampleDlg::SendReply(HWND replyWindow) const {
  char className[sizeof pwmctl::kReplyClass + 1] = "";
  if (!replyWindow || !::GetClassNameA(replyWindow, className, sizeof className) ||
      std::strcmp(className, pwmctl::kReplyClass) != 0) {
    return;
  }
  pwmctl::Reply reply;
  reply.port = m_nPort;
  reply.frequency = m_nAppliedFreq;
  reply.duty = m_nDuty;
  reply.enable = m_bEnable;
  COPYDATASTRUCT data{pwmctl::kReplyTag, sizeof reply, &reply};
  DWORD_PTR ignored = 0;
  ::SendMessageTimeoutA(replyWindow, WM_COPYDATA, reinterpret_cast<WPARAM>(m_hWnd), reinterpret_cast<LPARAM>(&data),
                        SMTO_BLOCK | SMTO_ABORTIFHUNG, kReplyMilliseconds, &ignored);
}
