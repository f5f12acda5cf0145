// The built-in controls: their window procedures, their registration, and
// what the simulated user needs to know of them.
#pragma once

#include <windows.h>

namespace winsim {

LRESULT CALLBACK ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK TrackbarProc(HWND, UINT, WPARAM, LPARAM);

// The standard controls and the dialog class, registered with every desktop;
// the trackbar comes with InitCommonControlsEx.
void RegisterSystemClasses();

// Trackbar geometry for the user's drag: the x coordinate of a position.
int TrackbarPixelOf(HWND trackbar, int position);
// Combo box: the user's pick from the dropped-down list arrives as this
// message (wParam the item), standing for the mouse input it takes.
UINT ComboPickMessage();

}  // namespace winsim
