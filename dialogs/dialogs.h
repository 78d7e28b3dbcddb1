// The hotkey and the three dialogs of the character map.
#ifndef KAVO_DIALOGS_H
#define KAVO_DIALOGS_H

#include <windows.h>

enum { HotkeyId = 1 };


bool RegisterWindowHotkey(HWND window, int letter);
void SetHotkeyText();
// The thread hotkey that stands in where the system offers no window hotkey.
void ActivateFromHotkey(HWND window);

INT_PTR CALLBACK HotkeyDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK MacroDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

#endif
