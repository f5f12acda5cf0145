// Requests from pwmctl, the console companion, as the pipe's thread hands
// them over (control_channel.h). Every request is checked here again against
// the panel's own lists and ranges; a malformed one is refused before
// anything happens. A request is taken between handlers only: one that
// arrives inside a handler (through a box or a menu the handler runs) would
// be undone by the handler, which goes on with what it read before.
#include <settings.h>
#include <wnd.h>

#include <cstring>
#include <optional>
#include <string_view>

#include "control_channel.h"
#include "pwm_dlg.h"
#include "pwm_tables.h"

namespace {

using control::Command;
using control::Request;

// pwmctl checks its values against the shared lists; the two must describe
// the same panel.
constexpr bool SamePorts() {
  if (sizeof control::kPortNumbers / sizeof control::kPortNumbers[0] != kPortCount) return false;
  for (int i = 0; i < kPortCount; ++i) {
    if (control::kPortNumbers[i] != kPorts[i].number) return false;
  }
  return true;
}
constexpr bool SamePresetFrequencies() {
  if (sizeof control::kPresetFrequencies / sizeof control::kPresetFrequencies[0] != kFrequencyCount - 1) return false;
  for (int i = kCustomFrequency + 1; i < kFrequencyCount; ++i) {
    if (control::kPresetFrequencies[i - 1] != kFrequencies[i].hertz) return false;
  }
  return true;
}
static_assert(SamePorts(), "pwmctl's ports are the port list's");
static_assert(SamePresetFrequencies(), "pwmctl's preset frequencies are the frequency list's");
static_assert(control::kLowestFrequency == kLowestSettings.freq && control::kHighestFrequency == kHighestSettings.freq,
              "pwmctl's frequencies are those the five-digit box shows");
static_assert(control::kLowestDuty == kSliderLowest && control::kHighestDuty == kSliderHighest,
              "pwmctl's duties are the slider's");

bool InRange(int value, int lowest, int highest) { return value >= lowest && value <= highest; }

// A Set changes at least one value, and each it changes is one the panel can
// show; every value it leaves alone is 0.
bool SetFits(const Request& request) {
  if (request.fields == 0 || (request.fields & ~control::kAllFields) != 0) return false;
  struct Value {
    uint32_t field;
    int value;
    bool fits;
  };
  const Value values[] = {
      {control::kPortField, request.port, C_PWM_SampleDlg::SelectionFromPortNumber(request.port).has_value()},
      {control::kFrequencyField, request.frequency,
       InRange(request.frequency, kLowestSettings.freq, kHighestSettings.freq)},
      {control::kDutyField, request.duty, InRange(request.duty, kSliderLowest, kSliderHighest)},
      {control::kEnableField, request.enable, request.enable == 0 || request.enable == 1},
  };
  for (const Value& value : values) {
    bool given = (request.fields & value.field) != 0;
    if (given ? !value.fits : value.value != 0) return false;
  }
  return true;
}

// A profile command names a profile by a name that keeps the rules, with
// its NUL in the field and nothing after it; every other command leaves the
// field empty.
bool ProfileNameFits(const Request& request, bool named) {
  const char* end = static_cast<const char*>(std::memchr(request.profile, '\0', sizeof request.profile));
  if (!end) return false;
  for (const char* c = end; c < request.profile + sizeof request.profile; ++c) {
    if (*c) return false;
  }
  std::string_view name(request.profile, end - request.profile);
  return named ? control::ProfileNameFault(name) == control::NameFault::None : name.empty();
}

bool NoValues(const Request& request) {
  return !request.fields && !request.port && !request.frequency && !request.duty && !request.enable;
}

}  // namespace

// The version comes first: it gives the record's size, and the commands
// the request may carry.
std::optional<Request> C_PWM_SampleDlg::ReadRequest(const std::string& message, control::Reply* refusal) {
  uint32_t head[2] = {};
  if (message.size() < sizeof head) {
    *refusal = control::ReplyOf(control::kFirstVersion, control::kMalformed);
    return std::nullopt;
  }
  std::memcpy(head, message.data(), sizeof head);
  const uint32_t version = head[1];
  if (version < control::kFirstVersion || version > control::kVersion) {
    *refusal = control::ReplyOf(version, control::kVersionUnknown);
    return std::nullopt;
  }
  *refusal = control::ReplyOf(version, control::kMalformed);
  Request request;
  if (message.size() != control::RequestSize(version) || head[0] != message.size()) return std::nullopt;
  std::memcpy(&request, message.data(), message.size());
  const Command command = static_cast<Command>(request.command);
  bool fits = false;
  switch (command) {
    case Command::Set: fits = SetFits(request) && ProfileNameFits(request, false); break;
    case Command::Status:
    case Command::Show:
    case Command::Exit:
    case Command::ProfileList: fits = NoValues(request) && ProfileNameFits(request, false); break;
    case Command::ProfileSave:
    case Command::ProfileApply:
    case Command::ProfileDelete: fits = NoValues(request) && ProfileNameFits(request, true); break;
  }
  if (!fits || control::VersionOf(command) > version) return std::nullopt;
  return request;
}

// Posted by the pipe's thread, which waits for the answer. Between handlers
// the request is taken; inside one it is answered at once when it can be,
// and otherwise taken once the handlers are over.
LRESULT C_PWM_SampleDlg::OnControlRequest(WPARAM, LPARAM) {
  std::optional<Request> request = m_pControlChannel ? m_pControlChannel->Waiting() : std::nullopt;
  if (!request) return 0;
  control::Reply reply = control::ReplyOf(request->version, control::kDone);
  std::optional<control::Answer> answer;
  if (AfxGetHandlerDepth() > 1) {
    answer = AnswerInsideAHandler(*request, reply);
    if (!answer) return 0;
  } else {
    answer = TakeRequest(*request, reply);
  }
  reply.answer = *answer;
  const Command command = static_cast<Command>(request->command);
  bool stateRead = command == Command::Status || command == Command::Set || command == Command::ProfileList ||
                   command == Command::ProfileApply;
  if (*answer == control::kDone && stateRead) {
    reply.port = m_nPort;
    reply.frequency = m_nAppliedFreq;
    reply.duty = m_nDuty;
    reply.enable = m_bEnable;
  }
  m_pControlChannel->Answer(reply);
  return 0;
}

// Inside a handler. While a box of the program is open (the length message,
// the About box, the profile dialog; each disables the panel) a change or an
// exit is refused at once, since the code that opened the box goes on once it
// closes; the state and the profiles are read and the panel (with the box
// over it) comes to the front as ever. Otherwise (a popup menu, a move of the
// window) the menu closes and the request is taken as soon as the handler is
// over; none is answered now.
std::optional<control::Answer> C_PWM_SampleDlg::AnswerInsideAHandler(const Request& request, control::Reply& reply) {
  const Command command = static_cast<Command>(request.command);
  bool reads = command == Command::Status || command == Command::ProfileList;
  if (reads || (BoxIsOpen() && command == Command::Show)) return TakeRequest(request, reply);
  if (BoxIsOpen()) return control::kBusy;
  ::EndMenu();
  AfxPostBetweenHandlers(m_hWnd, WM_CONTROLREQUEST);
  return std::nullopt;
}

// Between handlers, or a request that may be answered inside one.
control::Answer C_PWM_SampleDlg::TakeRequest(const Request& request, control::Reply& reply) {
  if (!m_bStartupOver) return control::kStarting;
  if (!ContinueModal()) return control::kEnding;
  switch (static_cast<Command>(request.command)) {
    case Command::Status: return control::kDone;
    case Command::Show: OnAnotherStart(0, 0); return control::kDone;
    case Command::Set: ApplyRequestedValues(request); return control::kDone;
    case Command::Exit: EndProgram(); return control::kDone;
    case Command::ProfileList:
    case Command::ProfileSave:
    case Command::ProfileApply:
    case Command::ProfileDelete: return TakeProfileRequest(request, reply);
  }
  return control::kMalformed;
}

// One change of the board: the controls take the values as a user would have
// set them, without their handlers, then one device call and one save carry
// the result. A duty that is no preset leaves the preset buttons and the tray
// menu's marks as they are, as the slider does.
void C_PWM_SampleDlg::ApplyRequestedValues(const Request& request) {
  HWND focus = ::GetFocus();
  bool focusInside = focus && ::IsChild(m_hWnd, focus);
  bool exchange = false;
  if (request.fields & control::kPortField) {
    m_portList.SetCurSel(SelectionFromPortNumber(request.port).value_or(-1));
  }
  if (request.fields & control::kFrequencyField) {
    int selection = FrequencySelectionOf(request.frequency);
    m_freqList.SetCurSel(selection);
    GetDlgItem(IDC_CUSTOM_FREQ)->EnableWindow(selection == kCustomFrequency);
    m_nFreq = request.frequency;
    m_strFreqText.Format("%d", m_nFreq);
    exchange = true;
  }
  if (request.fields & control::kEnableField) {
    m_enableCheck.SetCheck(request.enable ? BST_CHECKED : BST_UNCHECKED);
    EnableFollowers(request.enable);
    m_bEnable = request.enable;
  }
  if (request.fields & control::kDutyField) {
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
