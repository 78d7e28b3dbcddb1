/*
 * Fills the About box with the notice and the current hotkey text as it opens, and ends it on OK
 * or Cancel.
 */
#include "dialogs/dialogs.h"

#include "core/appstate.h"
#include "core/screen.h"
#include "resources/resource.h"

static const char RunningSentence[] =
    "KAVO is running in the background and can be activated any time. Hotkey: ";

static void InitAboutDialog(HWND dialog) {
  // The sizeof already counts the closing NUL, so the unchecked copy and append fit a hotkey text
  // of up to HotkeyTextSize characters.
  char sentence[sizeof(RunningSentence) + HotkeyTextSize];
  CenterDialog(dialog);
  SetDlgItemTextA(dialog, IDC_ABOUTNOTICE, NoticeText);
  lstrcpyA(sentence, RunningSentence);
  lstrcatA(sentence, AppState.HotkeyText);
  SetDlgItemTextA(dialog, IDC_ABOUTHOTKEY, sentence);
  MessageBeep(MB_ICONINFORMATION);
}

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_INITDIALOG:
    InitAboutDialog(dialog);
    return TRUE;
  case WM_COMMAND:
    // Comparing the whole wParam matches only notification code 0, a click.
    if (wParam == IDOK || wParam == IDCANCEL)
      EndDialog(dialog, wParam);
    return FALSE;
  }
  return FALSE;
}
