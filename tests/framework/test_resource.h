// Resource ids of the framework tests' dialogs and menu, shared by the
// resource script and the tests.
#pragma once

#define IDD_TEST 200         // the test dialog, visible when created
#define IDD_TEST_HIDDEN 201  // the same controls, without WS_VISIBLE
#define IDR_TEST_MENU 300

// Controls of both dialogs, in template order. The radio group opened by A
// holds a trackbar between B and C and ends at the label (WS_GROUP); the
// radio button after the label belongs to the label's group.
#define IDC_RADIO_A 1000
#define IDC_RADIO_B 1001
#define IDC_SLIDER 1002
#define IDC_RADIO_C 1003
#define IDC_LABEL 1004
#define IDC_RADIO_OTHER 1005
#define IDC_CHECK 1006
#define IDC_COMBO 1007
#define IDC_EDIT 1008

// Items of the menu's one popup.
#define ID_TEST_FIRST 40001
#define ID_TEST_SECOND 40002
#define ID_TEST_UNHANDLED 40003
