// The one recording dialog procedure of the tests that drive plain Win32
// dialogs (the conformance probes, on winsim and under Wine, and winsim's own
// tests): while recording, it writes a readable line for every control
// notification (WM_COMMAND, focus changes left out) and scroll message.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace testing_support {

// `state`, when set, adds what the controls hold at the moment of each line.
void StartRecording(std::function<std::string()> state = nullptr);
void StopRecording();
void Record(const std::string& line);
std::vector<std::string> Recorded();

// A dialog procedure of the test's own, consulted before the recording one
// (nonzero: handled); cleared with nullptr.
void SetDialogHandler(std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> handler);
INT_PTR CALLBACK RecordingDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

std::string ClassOf(HWND hwnd);
std::string TextOf(HWND hwnd);

// Dispatches what is queued for the thread (posted messages, input, paint).
void Pump();

}  // namespace testing_support
