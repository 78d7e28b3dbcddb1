#include "dialogs/dialogs.h"

#include "common/regstr.h"
#include "core/appstate.h"
#include "core/screen.h"
#include "resources/resource.h"

enum {
  MacroLimit = 200,
  MacroReadSize = 255,        // what is read back from the edit box, NUL included
  DefaultMacroStart = 42,     // the notice's third line
  DefaultMacroLength = 91,
  MacroTextSize = 401
};

static_assert(MacroReadSize <= MacroTextSize && DefaultMacroLength < MacroTextSize,
              "the macro's text holds what the box holds");

// With nothing stored the dialog offers the maker's lines of the notice.
static void LoadMacroText(char *text) {
  ReadRegString(HKEY_CURRENT_USER, SettingsKey, MacroValueName, text, MacroTextSize);
  if (text[0] != '\0')
    return;
  if (lstrlenA(NoticeText) > DefaultMacroStart)
    lstrcpynA(text, NoticeText + DefaultMacroStart, DefaultMacroLength + 1);
}

// Some dialog managers select the whole text again once the dialog shows,
// after the focus notification; the user still starts before the first
// character, so that typing does not replace the stored macro.
static void PutCaretAtStartOnceShown(HWND dialog) {
  PostMessageA(GetDlgItem(dialog, IDC_MACROEDIT), EM_SETSEL, 0, 0);
}

static void InitMacroDialog(HWND dialog) {
  char text[MacroTextSize];
  CenterDialog(dialog);
  SendDlgItemMessageA(dialog, IDC_MACROEDIT, EM_LIMITTEXT, MacroLimit, 0);
  LoadMacroText(text);
  SetDlgItemTextA(dialog, IDC_MACROEDIT, text);
  PutCaretAtStartOnceShown(dialog);
}

static void StoreMacroText(HWND dialog) {
  char text[MacroTextSize];
  GetDlgItemTextA(dialog, IDC_MACROEDIT, text, MacroReadSize);
  WriteRegString(HKEY_CURRENT_USER, SettingsKey, MacroValueName, text);
  EndDialog(dialog, IDOK);
}

// The dialog manager selects the whole text when the focus enters the edit
// box; the user starts before the first character instead.
static void PutCaretAtStart(HWND dialog) {
  SendDlgItemMessageA(dialog, IDC_MACROEDIT, EM_SETSEL, 0, 0);
  SendDlgItemMessageA(dialog, IDC_MACROEDIT, EM_SCROLLCARET, 0, 0);
}

static void ClearMacroText(HWND dialog) {
  HWND edit = GetDlgItem(dialog, IDC_MACROEDIT);
  SetWindowTextA(edit, "");
  SetFocus(edit);
}

static INT_PTR HandleMacroCommand(HWND dialog, int id, int notification) {
  switch (id) {
  case IDOK: StoreMacroText(dialog); return FALSE;
  case IDCANCEL: EndDialog(dialog, IDCANCEL); return FALSE;
  case IDC_MACROEDIT:
    if (notification == EN_SETFOCUS)
      PutCaretAtStart(dialog);
    return FALSE;
  case IDC_MACRODELETE: ClearMacroText(dialog); return TRUE;
  }
  return FALSE;
}

INT_PTR CALLBACK MacroDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_INITDIALOG:
    InitMacroDialog(dialog);
    return TRUE;
  case WM_COMMAND:
    return HandleMacroCommand(dialog, LOWORD(wParam), HIWORD(wParam));
  }
  return FALSE;
}
