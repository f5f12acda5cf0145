// The shell's callback: the data exchange from the controls on every callback,
// then the icon id and the mouse message choose one of the five operations,
// which gets the cursor position.
#include "tray_fixture.h"

namespace {

struct Callback {
  const char* name;
  WPARAM id;
  LPARAM message;
  const char* operation;  // nullptr: none is called and the cursor is not read
  LRESULT result;
};

const Callback kCallbacks[] = {
    {"context menu", 1, WM_CONTEXTMENU, "OnTrayRButtonDown", 1},
    {"mouse move", 1, WM_MOUSEMOVE, "OnTrayMouseMove", 1},
    {"left button down", 1, WM_LBUTTONDOWN, "OnTrayLButtonDown", 1},
    {"left double-click", 1, WM_LBUTTONDBLCLK, "OnTrayLButtonDblClk", 1},
    {"right button down", 1, WM_RBUTTONDOWN, "OnTrayRButtonDown", 1},
    {"right double-click", 1, WM_RBUTTONDBLCLK, "OnTrayRButtonDblClk", 1},
    {"left button up", 1, WM_LBUTTONUP, nullptr, 1},
    {"right button up", 1, WM_RBUTTONUP, nullptr, 1},
    // The message is compared as a whole: a high word makes it another one.
    {"mouse move with a high word", 1, MAKELPARAM(WM_MOUSEMOVE, 1), nullptr, 1},
    {"icon 2, double-click", 2, WM_LBUTTONDBLCLK, nullptr, 0},
    {"icon 2, right button down", 2, WM_RBUTTONDOWN, nullptr, 0},
    {"icon 0, mouse move", 0, WM_MOUSEMOVE, nullptr, 0},
};

void PrintTo(const Callback& row, std::ostream* out) { *out << row.name; }

using CallbackTest = TrayTableTest<Callback>;

// The dialog is shown and has no tray menu, so the default bodies of the
// operations change nothing here.
TEST_P(CallbackTest, ExchangesDataThenCallsTheOperationWithTheCursor) {
  const Callback& row = GetParam();
  TrayTestDialog dialog;
  LRESULT result = -99;
  std::vector<std::string> log;
  bool cursorReadable = false;
  std::vector<winsim::Entry> seen;
  Run(dialog, {[&] {
        winsim::user::MoveCursor(130, 570);
        // Armed so that a read of the cursor shows: it then reads as (0, 0).
        if (!row.operation) winsim::FailNextGetCursorPos();
        result = Notify(dialog, row.id, row.message);
        log = dialog.m_log;
        POINT cursor;
        cursorReadable = GetCursorPos(&cursor) != FALSE;
        seen = Seen();
      }});

  EXPECT_EQ(row.result, result);
  std::vector<std::string> expected = {kExchange};
  if (row.operation) expected.push_back(Operation(row.operation, 130, 570));
  EXPECT_SEQUENCE(expected, log);
  if (!row.operation) {
    EXPECT_FALSE(cursorReadable) << "the cursor was read";
  }
  EXPECT_SEQUENCE(std::vector<winsim::Entry>{}, seen);
}

INSTANTIATE_TEST_SUITE_P(Callbacks, CallbackTest, ::testing::ValuesIn(kCallbacks), RowName<Callback>);

std::vector<Callback> WithAnOperation() {
  std::vector<Callback> rows;
  for (const Callback& row : kCallbacks) {
    if (row.operation) rows.push_back(row);
  }
  return rows;
}

using UnreadableCursorTest = TrayTableTest<Callback>;

TEST_P(UnreadableCursorTest, GivesTheOperationTheOrigin) {
  const Callback& row = GetParam();
  TrayTestDialog dialog;
  std::vector<std::string> log;
  Run(dialog, {[&] {
        winsim::user::MoveCursor(320, 240);
        winsim::FailNextGetCursorPos();
        Notify(dialog, row.id, row.message);
        log = dialog.m_log;
      }});

  EXPECT_SEQUENCE((std::vector<std::string>{kExchange, Operation(row.operation, 0, 0)}), log);
}

INSTANTIATE_TEST_SUITE_P(Callbacks, UnreadableCursorTest, ::testing::ValuesIn(WithAnOperation()), RowName<Callback>);

// A failed validation shows its own message (none here) and is otherwise
// ignored: the callback is handled all the same.
TEST_F(TrayTest, CallbackIsHandledWhenTheExchangeFails) {
  TrayTestDialog dialog;
  dialog.m_failExchange = true;
  Run(dialog, {[&] {
        winsim::user::MoveCursor(5, 6);

        EXPECT_EQ(1, Notify(dialog, 1, WM_MOUSEMOVE));

        EXPECT_EQ((std::vector<std::string>{kExchange, Operation("OnTrayMouseMove", 5, 6)}), dialog.m_log);
      }});
}

}  // namespace
