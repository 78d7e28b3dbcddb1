#include "dialogs/dialogs.h"

#include <commctrl.h>

#include "core/appstate.h"
#include "core/letterkey.h"
#include "core/screen.h"
#include "resources/resource.h"

static const char LetterFormTemplate[] = "<Alt>+<Ctrl>+<Z>";
static const char LetterFormat[] = "%c";
static const char UndefinedHotkeyText[] = "[undefined]";
static const char FailureText[] = "Hotkey cannot be assigned.\rOccupied by another application?";
static const char FailureCaption[] = "Error";

enum {
  HotkeyModifiers = HOTKEYF_CONTROL | HOTKEYF_ALT,
  LetterFormIndex = 14,
  HotkeyAssigned = 1,
  NoWindowHotkeys = 0,  // the answer of a system without window hotkeys
  NoSelection = -1,
  LetterTextSize = 2
};

// Where the system keeps no window hotkeys, the same key combination is
// registered as a hotkey of the main window's thread.
static bool RegisterThreadHotkey(HWND window, BYTE key) {
  UnregisterHotKey(window, HotkeyId);
  return RegisterHotKey(window, HotkeyId, MOD_ALT | MOD_CONTROL, key) != FALSE;
}

// The letter is the key a person presses for it: the one that types it,
// or on a layout without Latin letters (Russian, Greek) the one at its
// place.
bool RegisterWindowHotkey(HWND window, int letter) {
  if (letter < FirstHotkeyLetter || letter > LastHotkeyLetter)
    return false;
  BYTE key = LetterKey(letter);
  LRESULT answer = SendMessageA(window, WM_SETHOTKEY, MAKEWORD(key, HotkeyModifiers), 0);
  if (answer == NoWindowHotkeys)
    return RegisterThreadHotkey(window, key);
  return answer == HotkeyAssigned;
}

void SetHotkeyText() {
  lstrcpyA(AppState.HotkeyText, LetterFormTemplate);
  AppState.HotkeyText[LetterFormIndex] = (char)LOBYTE(AppState.HotkeyLetter);
}

// What the system does for a window hotkey: the window comes to the front,
// restored when it was minimised.
void ActivateFromHotkey(HWND window) {
  SetForegroundWindow(window);
  if (IsIconic(window))
    ShowWindow(window, SW_RESTORE);
}

static void FillLetterList(HWND dialog) {
  char text[LetterTextSize];
  for (int letter = FirstHotkeyLetter; letter <= LastHotkeyLetter; letter++) {
    wvsprintfA(text, LetterFormat, (va_list)&letter);
    SendDlgItemMessageA(dialog, IDC_HOTKEYLIST, CB_ADDSTRING, 0, (LPARAM)text);
  }
  SendDlgItemMessageA(dialog, IDC_HOTKEYLIST, CB_SETCURSEL, AppState.HotkeyLetter - FirstHotkeyLetter, 0);
}

static void AssignChosenLetter(HWND dialog) {
  int index = (int)SendDlgItemMessageA(dialog, IDC_HOTKEYLIST, CB_GETCURSEL, 0, 0);
  AppState.HotkeyLetter = index + FirstHotkeyLetter;
  if (RegisterWindowHotkey(GetParent(dialog), AppState.HotkeyLetter)) {
    SetHotkeyText();
    EndDialog(dialog, IDOK);
    return;
  }
  AppState.HotkeyLetter = 0;
  lstrcpyA(AppState.HotkeyText, UndefinedHotkeyText);
  ShowMessageBox(dialog, FailureText, FailureCaption, MB_OK | MB_ICONWARNING);
  SendDlgItemMessageA(dialog, IDC_HOTKEYLIST, CB_SETCURSEL, (WPARAM)NoSelection, 0);
}

INT_PTR CALLBACK HotkeyDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_INITDIALOG:
    CenterDialog(dialog);
    FillLetterList(dialog);
    return TRUE;
  case WM_COMMAND:
    if (wParam == IDOK) {
      AssignChosenLetter(dialog);
      return TRUE;
    }
    if (wParam == IDCANCEL)
      EndDialog(dialog, IDCANCEL);
    return FALSE;
  }
  return FALSE;
}
