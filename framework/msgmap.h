// Message maps: each class that handles messages has a table of entries,
// chained to its base class's table. An entry names a message (and, for
// commands and notifications, a code and a control or command id) and a member
// handler; a small function made from the handler's pointer unpacks the
// message's parameters and calls it.
#pragma once

#include <windows.h>

class CCmdTarget;
class CWnd;

// The code of a menu command (WM_COMMAND from a menu or without a control);
// it equals BN_CLICKED, so a button's click and a command share entries.
#define CN_COMMAND 0

// Calls the entry's handler on `target`; returns whether the message was
// handled, with the message's result in *result.
typedef bool (*AFX_DISPATCH)(CCmdTarget* target, WPARAM wParam, LPARAM lParam, LRESULT* result);

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // WM_COMMAND, WM_NOTIFY, or the window message handled
  UINT nCode;     // notification code, for WM_COMMAND and WM_NOTIFY entries
  UINT nID;       // command or control id, for WM_COMMAND and WM_NOTIFY entries
  UINT nLastID;
  AFX_DISPATCH pfnDispatch;
  // A registered message: the variable that holds its number, which is known
  // only once the program runs.
  const UINT* pnRegisteredMessage = nullptr;
};

struct AFX_MSGMAP {
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// Finds the first entry for the message in the map and its base maps.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id);

namespace afx {

template <typename F>
struct MemberOf;
template <typename C, typename R, typename... A>
struct MemberOf<R (C::*)(A...)> {
  using Class = C;
};

template <auto F>
auto* Target(CCmdTarget* target) {
  return static_cast<typename MemberOf<decltype(F)>::Class*>(target);
}

// void OnNotify(NMHDR*, LRESULT*)
template <auto F>
bool Notify(CCmdTarget* t, WPARAM, LPARAM lParam, LRESULT* r) {
  *r = 0;
  (Target<F>(t)->*F)(reinterpret_cast<NMHDR*>(lParam), r);
  return true;
}

// LRESULT OnMessage(WPARAM, LPARAM)
template <auto F>
bool Message(CCmdTarget* t, WPARAM wParam, LPARAM lParam, LRESULT* r) {
  *r = (Target<F>(t)->*F)(wParam, lParam);
  return true;
}

// void OnXxx(): commands, control notifications, WM_DESTROY, WM_PAINT, WM_CLOSE
template <auto F>
bool Void(CCmdTarget* t, WPARAM, LPARAM, LRESULT* r) {
  (Target<F>(t)->*F)();
  *r = 0;
  return true;
}

// void OnXxx(UINT nID): a command of a range
template <auto F>
bool Range(CCmdTarget* t, WPARAM wParam, LPARAM, LRESULT* r) {
  (Target<F>(t)->*F)(LOWORD(wParam));
  *r = 0;
  return true;
}

// int OnCreate(LPCREATESTRUCTA)
template <auto F>
bool Create(CCmdTarget* t, WPARAM, LPARAM lParam, LRESULT* r) {
  *r = (Target<F>(t)->*F)(reinterpret_cast<LPCREATESTRUCTA>(lParam));
  return true;
}

// void OnSysCommand(UINT nID, LPARAM lParam)
template <auto F>
bool SysCommand(CCmdTarget* t, WPARAM wParam, LPARAM lParam, LRESULT* r) {
  (Target<F>(t)->*F)(static_cast<UINT>(wParam), lParam);
  *r = 0;
  return true;
}

// HCURSOR OnQueryDragIcon()
template <auto F>
bool QueryDragIcon(CCmdTarget* t, WPARAM, LPARAM, LRESULT* r) {
  *r = reinterpret_cast<LRESULT>((Target<F>(t)->*F)());
  return true;
}

// UINT OnPowerBroadcast(UINT nPowerEvent, LPARAM nEventData)
template <auto F>
bool PowerBroadcast(CCmdTarget* t, WPARAM wParam, LPARAM lParam, LRESULT* r) {
  *r = static_cast<LRESULT>((Target<F>(t)->*F)(static_cast<UINT>(wParam), lParam));
  return true;
}

// void OnTimer(UINT_PTR nIDEvent)
template <auto F>
bool Timer(CCmdTarget* t, WPARAM wParam, LPARAM, LRESULT* r) {
  (Target<F>(t)->*F)(static_cast<UINT_PTR>(wParam));
  *r = 0;
  return true;
}

// void OnEnable(BOOL bEnable)
template <auto F>
bool Enable(CCmdTarget* t, WPARAM wParam, LPARAM, LRESULT* r) {
  (Target<F>(t)->*F)(static_cast<BOOL>(wParam));
  *r = 0;
  return true;
}

// void OnSettingChange(UINT uFlags, LPCSTR lpszSection)
template <auto F>
bool SettingChange(CCmdTarget* t, WPARAM wParam, LPARAM lParam, LRESULT* r) {
  (Target<F>(t)->*F)(static_cast<UINT>(wParam), reinterpret_cast<LPCSTR>(lParam));
  *r = 0;
  return true;
}

// void OnEnterIdle(UINT nWhy, CWnd* pWho); defined in wnd.h
template <auto F>
bool EnterIdle(CCmdTarget* t, WPARAM wParam, LPARAM lParam, LRESULT* r);

// void OnHScroll(UINT nSBCode, UINT nPos, CWnd* pScrollBar); defined in wnd.h
template <auto F>
bool HScroll(CCmdTarget* t, WPARAM wParam, LPARAM lParam, LRESULT* r);

// BOOL OnCopyData(CWnd* pWnd, COPYDATASTRUCT* pCopyDataStruct); defined in wnd.h
template <auto F>
bool CopyData(CCmdTarget* t, WPARAM wParam, LPARAM lParam, LRESULT* r);

// void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu); defined in wnd.h
template <auto F>
bool InitMenuPopup(CCmdTarget* t, WPARAM wParam, LPARAM lParam, LRESULT* r);

}  // namespace afx

// In a class: declares its map.
#define DECLARE_MESSAGE_MAP()                       \
 protected:                                         \
  static const AFX_MSGMAP* GetThisMessageMap();     \
  const AFX_MSGMAP* GetMessageMap() const override; \
                                                    \
 private:

// The map itself, in the class's source file.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                      \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                                 \
    typedef theClass ThisClass [[maybe_unused]];                                    \
    typedef baseClass TheBaseClass;                                                 \
    static const AFX_MSGMAP_ENTRY entries[] = {
#define END_MESSAGE_MAP()                                                        \
  { 0, 0, 0, 0, nullptr }                                                        \
  }                                                                              \
  ;                                                                              \
  static const AFX_MSGMAP map = {&TheBaseClass::GetThisMessageMap, &entries[0]}; \
  return &map;                                                                   \
  }

// Window messages, to the handler of the framework's name.
#define ON_WM_CREATE() {WM_CREATE, 0, 0, 0, &afx::Create<&ThisClass::OnCreate>},
#define ON_WM_DESTROY() {WM_DESTROY, 0, 0, 0, &afx::Void<&ThisClass::OnDestroy>},
#define ON_WM_SYSCOMMAND() {WM_SYSCOMMAND, 0, 0, 0, &afx::SysCommand<&ThisClass::OnSysCommand>},
#define ON_WM_PAINT() {WM_PAINT, 0, 0, 0, &afx::Void<&ThisClass::OnPaint>},
#define ON_WM_QUERYDRAGICON() {WM_QUERYDRAGICON, 0, 0, 0, &afx::QueryDragIcon<&ThisClass::OnQueryDragIcon>},
#define ON_WM_CLOSE() {WM_CLOSE, 0, 0, 0, &afx::Void<&ThisClass::OnClose>},
#define ON_WM_HSCROLL() {WM_HSCROLL, 0, 0, 0, &afx::HScroll<&ThisClass::OnHScroll>},
#define ON_WM_TIMER() {WM_TIMER, 0, 0, 0, &afx::Timer<&ThisClass::OnTimer>},
#define ON_WM_INITMENUPOPUP() {WM_INITMENUPOPUP, 0, 0, 0, &afx::InitMenuPopup<&ThisClass::OnInitMenuPopup>},
#define ON_WM_POWERBROADCAST() {WM_POWERBROADCAST, 0, 0, 0, &afx::PowerBroadcast<&ThisClass::OnPowerBroadcast>},
#define ON_WM_COPYDATA() {WM_COPYDATA, 0, 0, 0, &afx::CopyData<&ThisClass::OnCopyData>},
#define ON_WM_ENABLE() {WM_ENABLE, 0, 0, 0, &afx::Enable<&ThisClass::OnEnable>},
#define ON_WM_ENTERIDLE() {WM_ENTERIDLE, 0, 0, 0, &afx::EnterIdle<&ThisClass::OnEnterIdle>},
#define ON_WM_SETTINGCHANGE() {WM_SETTINGCHANGE, 0, 0, 0, &afx::SettingChange<&ThisClass::OnSettingChange>},

// A message by number: LRESULT handler(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn) {static_cast<UINT>(message), 0, 0, 0, &afx::Message<memberFxn>},
// A registered message (RegisterWindowMessage), by the variable that holds
// its number: LRESULT handler(WPARAM, LPARAM).
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) \
  {0xC000, 0, 0, 0, &afx::Message<memberFxn>, &(nMessageVariable)},

// Menu commands and control notifications: void handler().
#define ON_COMMAND(id, memberFxn) \
  {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), &afx::Void<memberFxn>},
// Menu commands id to idLast: void handler(UINT nID).
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
  {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(idLast), &afx::Range<memberFxn>},
#define ON_CONTROL(code, id, memberFxn) \
  {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), &afx::Void<memberFxn>},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)

// WM_NOTIFY codes from a control: void handler(NMHDR*, LRESULT*).
#define ON_NOTIFY(code, id, memberFxn) \
  {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), &afx::Notify<memberFxn>},
