// Resource ids of R412 PWM Control, shared by the resource script and the code.
#pragma once

// Dialogs.
#define IDD_ABOUTBOX 100
#define IDD_R412_PWM_SAMPLE_DIALOG 102
#define IDD_PROFILE 103

// Strings.
#define IDS_ABOUTBOX 101

// The program's icon, also the tray's while the PWM output is on; the tray's
// icon while it is off; the tray menu.
#define IDR_MAINFRAME 128
#define IDI_PWM_OFF 129
#define IDR_TRAY_MENU 130

// Controls of the control panel.
#define IDC_DUTY_0 1000
#define IDC_DUTY_25 1001
#define IDC_DUTY_50 1008
#define IDC_DUTY_75 1009
#define IDC_DUTY_100 1010
#define IDC_DUTY_SLIDER 1018
#define IDC_DUTY_LABEL 1019
#define IDC_FREQ_LIST 1022
#define IDC_PWM_ENABLE 1023
#define IDC_PORT_LIST 1024
#define IDC_CUSTOM_FREQ 1025

// Controls of the profile dialog.
#define IDC_PROFILE_SETTING 1030
#define IDC_PROFILE_NAME 1031
#define IDC_PROFILE_REASON 1032
#define IDC_PROFILE_DELETE 1033

// Tray menu commands.
#define ID_TRAY_DUTYCYCLE0 32778
#define ID_TRAY_DUTYCYCLE25 32779
#define ID_TRAY_DUTYCYCLE50 32780
#define ID_TRAY_DUTYCYCLE75 32781
#define ID_TRAY_DUTYCYCLE100 32782
#define ID_TRAY_STARTWITHWINDOWS 32783
#define ID_TRAY_EXIT 32784
// The "Profiles" submenu: "Save current setting as...", and one item per
// profile, made as the menu opens.
#define ID_TRAY_SAVEPROFILE 32800
#define ID_TRAY_PROFILE_FIRST 32801
#define ID_TRAY_PROFILE_LAST 32820

// The system menu's About item.
#define IDM_ABOUTBOX 0x0010
