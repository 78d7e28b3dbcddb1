#include "output/output.h"

#include "core/appstate.h"
#include "core/platform.h"
#include "fonts/fonts.h"

enum {
  KeyDown = 0,
  KeyUp = KEYEVENTF_KEYUP,
  NoScanCode = 0,
  DecimalBase = 10,
  EventsPerUnit = 2,
  // How long the application below may take to put its keyboard focus
  // back after the activation; it is always far shorter, the bound only
  // keeps the window from hanging when nothing takes the activation.
  FocusWaitLimit = 500,
  FocusPollInterval = 5
};

// The scan codes of the keypad's digits 0 to 9, which an Alt code is typed
// with.
static const BYTE NumpadScanCodes[] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};

static bool CanTakeActivation(HWND window) {
  return IsWindowVisible(window) && IsWindowEnabled(window) && !IsIconic(window) &&
         !(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
}

// The window below this one that can take the activation. A window being
// minimised may already stand at the bottom of the order, with the
// application it came from above it: then the first such window from the
// top is taken, as the default minimise handling does.
static HWND WindowToActivate(HWND window) {
  for (HWND next = GetWindow(window, GW_HWNDNEXT); next; next = GetWindow(next, GW_HWNDNEXT))
    if (CanTakeActivation(next))
      return next;
  for (HWND other = GetWindow(window, GW_HWNDFIRST); other && other != window;
       other = GetWindow(other, GW_HWNDNEXT))
    if (CanTakeActivation(other))
      return other;
  return NULL;
}

// Minimising hands the keyboard back to the application below. Some systems
// leave the minimised window active, and the keys meant for that
// application would come back here: it is then activated explicitly, as the
// default minimise handling does elsewhere.
static void ActivateWindowBelow(HWND window) {
  if (GetForegroundWindow() != window)
    return;
  HWND next = WindowToActivate(window);
  if (next != NULL)
    SetForegroundWindow(next);
}

// Set while the minimised strip hides and shows again: the deactivation
// that brings is no new hand-over.
static bool ReleasingDisplayFocus;

// Where the display's keyboard focus stays with the strip after the
// hand-over (the application's own claim on it is refused as older), it
// goes to the desktop's window once the minimised strip is hidden, and
// from there the keys the user types reach the application in front.
// Shown again at once, the strip keeps its place. Not while a window of
// the strip's own takes over (a dialog, which has the main window
// disabled, is active or in front): it takes the focus itself.
static void ReleaseDisplayFocus(HWND window) {
  HWND front = GetForegroundWindow();
  HWND active = GetActiveWindow();
  if (!IsWindowEnabled(window) || (active != NULL && active != window) ||
      (front != NULL && GetWindowThreadProcessId(front, NULL) == GetCurrentThreadId()))
    return;
  ReleasingDisplayFocus = true;
  ShowWindow(window, SW_HIDE);
  ShowWindow(window, SW_SHOWMINNOACTIVE);
  ReleasingDisplayFocus = false;
}

// Set while a hand-over minimises the strip and waits for the application:
// the display's focus is let go only once the hand-over's keys are sent.
static bool HandingOver;

void MinimiseMainWindow(HWND window) {
  if (ReleasingDisplayFocus)
    return;
  SendMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  ActivateWindowBelow(window);
  if (AppState.ReleaseDisplayFocus && !HandingOver)
    ReleaseDisplayFocus(window);
}

void ReleaseFocusAfterHandOver(HWND window) {
  if (AppState.ReleaseDisplayFocus)
    ReleaseDisplayFocus(window);
}

// The application takes the keyboard once its own thread has processed
// the activation and put its focus back; keys sent before that went to
// its frame and were lost.
static bool ThreadHasFocus(HWND target, decltype(&::GetGUIThreadInfo) threadInfo) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof(info);
  DWORD thread = GetWindowThreadProcessId(target, NULL);
  return threadInfo(thread, &info) && info.hwndActive == target && info.hwndFocus != NULL;
}

// A busy application may not yet have worked off losing the activation
// when KAVO came up, so its thread still shows the old focus. The news of
// both activation changes reaches it as sent messages; one more sent
// message, answered, means it has handled them, and only then does its
// focus tell the truth. The first Windows 95 release cannot tell a
// thread's focus: the keys then follow at once.
static void WaitForTargetFocus(HWND window) {
  decltype(&::GetGUIThreadInfo) threadInfo = SystemFunctions().GuiThreadInfo;
  if (threadInfo == NULL)
    return;
  DWORD start = GetTickCount();
  HWND caughtUp = NULL;
  for (DWORD spent = 0; spent < FocusWaitLimit; spent = GetTickCount() - start) {
    HWND target = GetForegroundWindow();
    if (target != NULL && target != window) {
      if (target != caughtUp) {
        DWORD_PTR answer;
        SendMessageTimeoutA(target, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, FocusWaitLimit - spent, &answer);
        caughtUp = target;
      }
      if (ThreadHasFocus(target, threadInfo))
        return;
    }
    Sleep(FocusPollInterval);
  }
}

// The block belongs to the system once the clipboard takes it; in every
// other case it is freed here.
void PlaceOnClipboard(HWND owner, UINT format, bool emptyFirst, const void *data, DWORD size) {
  HGLOBAL block = NewClipboardBlock(data, size);
  if (block == NULL)
    return;
  if (!OpenClipboard(owner)) {
    GlobalFree(block);
    return;
  }
  if (emptyFirst)
    EmptyForTransientText(owner);
  if (!OfferForPaste(format, block) && SetClipboardData(format, block) == NULL)
    GlobalFree(block);
  CloseClipboard();
}

void PutClipboardText(HWND owner, UINT format, bool emptyFirst, const char *text) {
  PlaceOnClipboard(owner, format, emptyFirst, text, lstrlenA(text) + 1);
  InvalidateRect(owner, NULL, TRUE);
}

void PutClipboardCodePoint(HWND owner, DWORD codePoint, bool emptyFirst) {
  WCHAR text[CodePointUnitLimit + 1] = {};
  CodePointUnits(codePoint, text);
  PlaceOnClipboard(owner, CF_UNICODETEXT, emptyFirst, text, sizeof(text));
}

static void SendKey(BYTE key, BYTE scan, DWORD direction) {
  keybd_event(key, scan, direction, 0);
}

// Under Wine an application keeps the key state it last saw: the user's
// Alt and Ctrl of the hotkey went down while it was in front and came up
// after KAVO had taken over, so it still takes them as held, and turns
// Ctrl+V into Alt+Ctrl+V, which pastes nothing. Both are released once
// more for it, Ctrl first so that the Alt release alone does not open its
// menu. A Ctrl still held is pressed again by the paste that follows.
static void ReleaseHotkeyModifiers() {
  SendKey(VK_CONTROL, NoScanCode, KeyUp);
  SendKey(VK_MENU, NoScanCode, KeyUp);
}

// The keys KAVO sends reach the application in front whatever holds the
// display's focus; the user's own keys need it, and they come later. So it
// is let go once the current message, with its keys, is done.
void HandOverToTarget(HWND window) {
  HandingOver = true;
  MinimiseMainWindow(window);
  WaitForTargetFocus(window);
  HandingOver = false;
  if (AppState.WineAdaptations)
    ReleaseHotkeyModifiers();
  if (AppState.ReleaseDisplayFocus)
    PostMessageA(window, WM_HANDEDOVER, 0, 0);
}

void TypeCodePoint(DWORD codePoint) {
  WCHAR units[CodePointUnitLimit];
  TypeUnits(units, CodePointUnits(codePoint, units));
}

// Each unit pressed and released, all in one call, so that no other key
// comes between the two halves of a pair or the parts of a sequence.
void TypeUnits(const WCHAR *units, int count) {
  if (AppState.UnicodeKeyInput == NULL || count > FoundUnitsSize)
    return;
  INPUT events[FoundUnitsSize * EventsPerUnit] = {};
  for (int i = 0; i < count * EventsPerUnit; i++) {
    events[i].type = INPUT_KEYBOARD;
    events[i].ki.wScan = units[i / EventsPerUnit];
    events[i].ki.dwFlags = KEYEVENTF_UNICODE | (i % EventsPerUnit ? KEYEVENTF_KEYUP : 0);
  }
  AppState.UnicodeKeyInput(count * EventsPerUnit, events, sizeof(INPUT));
}

// Four keypad digits with a leading zero, so the receiving system takes the
// code from the Windows code page rather than the OEM one.
// Under Wine the character is the one the Alt code gives on Windows: the
// byte in the Windows code page.
void TypeAltCode(BYTE code) {
  if (AppState.WineAdaptations) {
    CellEncoding windowsPage = {NoSymbolFaceMap, ReadCodePage, CP_ACP};
    CellContent cell = ReadCell(windowsPage, code);
    if (cell.CodePoint != 0)
      TypeCodePoint(cell.CodePoint);
    return;
  }
  int digits[AltCodeDigits];
  int value = code;
  for (int i = AltCodeDigits - 1; i >= 0; i--) {
    digits[i] = value % DecimalBase;
    value /= DecimalBase;
  }
  SendKey(VK_MENU, NoScanCode, KeyDown);
  for (int i = 0; i < AltCodeDigits; i++) {
    BYTE key = (BYTE)(VK_NUMPAD0 + digits[i]);
    BYTE scan = NumpadScanCodes[digits[i]];
    SendKey(key, scan, KeyDown);
    SendKey(key, scan, KeyUp);
  }
  SendKey(VK_MENU, NoScanCode, KeyUp);
}

// An Alt code, and the byte itself, stand for the Windows-code-page
// character; a character of another code page or of the Symbol encoding
// reaches the application only as a Unicode key event. The 95 family has
// none: it gets the Alt code, as ever, and so does a byte that the entry
// cannot read alone (the lead byte of a two-byte page).
// A symbol face's glyph goes as the character Unicode has for it.
void TypeEntryChar(BYTE code) {
  CellContent cell = EntryTextCell(code);
  if (AppState.UnicodeKeyInput && cell.Kind == CellSymbolFace) {
    TypeCodePoint(cell.CodePoint);
    return;
  }
  bool ownPage = AppState.CharsetCodePage == GetACP() && !AppState.SymbolEncoding;
  if (AppState.UnicodeKeyInput && !ownPage && cell.Kind == CellCodePage)
    TypeCodePoint(cell.CodePoint);
  else
    TypeAltCode(code);
}

// A plain-text application has only the byte of a symbol font's glyph, in
// the code page the entry reads it in.
CellContent EntryTextCell(BYTE code) {
  CellContent cell = ReadEntryCell(code);
  if (cell.Kind != CellPrivateUse)
    return cell;
  CellEncoding page = {NoSymbolFaceMap, ReadCodePage, AppState.CharsetCodePage};
  return ReadCell(page, code);
}

static void SendChord(BYTE modifier, BYTE key) {
  SendKey(modifier, NoScanCode, KeyDown);
  SendKey(key, NoScanCode, KeyDown);
  SendKey(key, NoScanCode, KeyUp);
  SendKey(modifier, NoScanCode, KeyUp);
}

void SendPlatformPaste() {
  if (AppState.WineAdaptations)
    SendCtrlV();
  else
    SendChord(VK_SHIFT, VK_INSERT);
}

void SendCtrlV() { SendChord(VK_CONTROL, 'V'); }

// Ctrl still held from the key that started the action means the user
// thinks of Ctrl+V.
void SendPasteKeystroke() {
  if (GetKeyState(VK_CONTROL) < 0)
    SendCtrlV();
  else
    SendPlatformPaste();
}
