#include "output/output.h"

#include "shell/appstate.h"

enum {
  ClipboardBlockFlags = GMEM_MOVEABLE | GMEM_NODISCARD,
  KeyDown = 0,
  KeyUp = KEYEVENTF_KEYUP,
  NoScanCode = 0,
  DecimalBase = 10
};

static bool CopyIntoBlock(HGLOBAL block, const char *text) {
  char *data = (char *)GlobalLock(block);
  if (data == NULL)
    return false;
  lstrcpyA(data, text);
  GlobalUnlock(block);
  return true;
}

// The block belongs to the system once the clipboard takes it; in every
// other case it is freed here.
static void PlaceOnClipboard(HWND owner, UINT format, bool emptyFirst, HGLOBAL block) {
  if (!OpenClipboard(owner)) {
    GlobalFree(block);
    return;
  }
  if (emptyFirst)
    EmptyClipboard();
  if (SetClipboardData(format, block) == NULL)
    GlobalFree(block);
  CloseClipboard();
}

void PutClipboardText(HWND owner, UINT format, bool emptyFirst, const char *text) {
  HGLOBAL block = GlobalAlloc(ClipboardBlockFlags, lstrlenA(text) + 1);
  if (block && CopyIntoBlock(block, text))
    PlaceOnClipboard(owner, format, emptyFirst, block);
  else if (block)
    GlobalFree(block);
  InvalidateRect(owner, NULL, TRUE);
}

static void SendKey(BYTE key, BYTE scan, DWORD direction) {
  keybd_event(key, scan, direction, 0);
}

// Four keypad digits with a leading zero, so the receiving system takes the
// code from the Windows code page rather than the OEM one.
void TypeAltCode(BYTE code) {
  int digits[AltCodeDigits];
  int value = code;
  for (int i = AltCodeDigits - 1; i >= 0; i--) {
    digits[i] = value % DecimalBase;
    value /= DecimalBase;
  }
  SendKey(VK_MENU, NoScanCode, KeyDown);
  for (int i = 0; i < AltCodeDigits; i++) {
    BYTE key = (BYTE)(VK_NUMPAD0 + digits[i]);
    BYTE scan = AppState.NumpadScanCodes[digits[i]];
    SendKey(key, scan, KeyDown);
    SendKey(key, scan, KeyUp);
  }
  SendKey(VK_MENU, NoScanCode, KeyUp);
}

static void SendChord(BYTE modifier, BYTE key) {
  SendKey(modifier, NoScanCode, KeyDown);
  SendKey(key, NoScanCode, KeyDown);
  SendKey(key, NoScanCode, KeyUp);
  SendKey(modifier, NoScanCode, KeyUp);
}

void SendShiftInsert() { SendChord(VK_SHIFT, VK_INSERT); }

void SendCtrlV() { SendChord(VK_CONTROL, 'V'); }

// Ctrl still held from the key that started the action means the user
// thinks of Ctrl+V.
void SendPasteKeystroke() {
  if (GetKeyState(VK_CONTROL) < 0)
    SendCtrlV();
  else
    SendShiftInsert();
}
