#include "core/platform.h"

#include "core/appstate.h"

static const char SystemLibraryName[] = "ntdll.dll";
static const char WineVersionEntry[] = "wine_get_version";
static const char UserLibraryName[] = "user32.dll";
static const char SendInputName[] = "SendInput";
static const char WinEventName[] = "NotifyWinEvent";
static const char WideCreateName[] = "CreateWindowExW";
static const char WideSendName[] = "SendMessageW";
static const char WideGetName[] = "GetMessageW";
static const char WideDispatchName[] = "DispatchMessageW";
static const char MonitorOfWindowName[] = "MonitorFromWindow";
static const char MonitorOfPointName[] = "MonitorFromPoint";
static const char MonitorInfoName[] = "GetMonitorInfoA";
// GetVersion's high bit: set on the Windows 95 family.
static const DWORD Windows95FamilyBit = 0x80000000;

enum {
  // GetVersion's low byte: the major version, 5 for Windows 2000, the
  // first with Unicode key events.
  UnicodeKeyMajorVersion = 5
};

FARPROC UserEntry(const char *name) {
  return GetProcAddress(GetModuleHandleA(UserLibraryName), name);
}

bool IsWindows95Family() { return (GetVersion() & Windows95FamilyBit) != 0; }

bool HasUnicodeKeyEvents(DWORD version) {
  return (version & Windows95FamilyBit) == 0 && LOBYTE(LOWORD(version)) >= UnicodeKeyMajorVersion;
}

// Wine is known by the version entry of its system library (Windows 95
// has no such library at all).
static bool IsWine() {
  HMODULE system = GetModuleHandleA(SystemLibraryName);
  return system != NULL && GetProcAddress(system, WineVersionEntry) != NULL;
}

// Wine composes no character from Alt + keypad codes, its rich edit
// control ignores Shift+Insert, and its antialiased rasteriser ends the
// process on some faces; it has Unicode key events, as Windows 2000 and
// later do. Its X11 driver leaves the display's keyboard focus with a
// window that has handed the activation back, and names the keys of a
// keyboard map it does not know by their X key symbols.
void ChooseKeyDelivery() {
  bool wine = IsWine();
  AppState.UnicodeKeyInput = NULL;
  if (wine || HasUnicodeKeyEvents(GetVersion()))
    AppState.UnicodeKeyInput = (SendInputEntry)UserEntry(SendInputName);
  AppState.WineAdaptations = wine && AppState.UnicodeKeyInput != NULL;
  AppState.ReleaseDisplayFocus = wine;
  AppState.KeysNamedBySymbol = wine;
}

void ChooseAccessEvents() {
  AppState.WinEventNotify = (WinEventEntry)UserEntry(WinEventName);
}

// Windows NT and its successors have Unicode controls: a pasted sign or a
// character of a dead key reaches the query as itself, and the message
// loop takes Unicode messages so that a typed one stays itself too. The
// Windows 95 family's query is in the Windows code page.
void ChooseFindControls() {
  AppState.CreateControl = (WideCreateEntry)CreateWindowExA;
  AppState.SendControl = SendMessageA;
  AppState.GetInput = GetMessageA;
  AppState.DispatchInput = DispatchMessageA;
  if (IsWindows95Family())
    return;
  AppState.UnicodeControls = true;
  AppState.CreateControl = (WideCreateEntry)UserEntry(WideCreateName);
  AppState.SendControl = (WideSendEntry)UserEntry(WideSendName);
  AppState.GetInput = (WideGetEntry)UserEntry(WideGetName);
  AppState.DispatchInput = (WideDispatchEntry)UserEntry(WideDispatchName);
}

// Where one of the three is missing (Windows 95, NT 4) the strip keeps to
// the one screen.
void ChooseMonitorFunctions() {
  HMODULE user = GetModuleHandleA(UserLibraryName);
  AppState.MonitorOfWindow = (MonitorOfWindowEntry)GetProcAddress(user, MonitorOfWindowName);
  AppState.MonitorOfPoint = (MonitorOfPointEntry)GetProcAddress(user, MonitorOfPointName);
  AppState.MonitorInfo = (MonitorInfoEntry)GetProcAddress(user, MonitorInfoName);
  if (AppState.MonitorOfWindow == NULL || AppState.MonitorOfPoint == NULL)
    AppState.MonitorInfo = NULL;
  AppState.MonitorCount = GetSystemMetrics(SM_CMONITORS);
}

// The strip's scale, decided once at start from the system's DPI: on a
// finer screen every figure grows with it, so the strip keeps its look and
// its characters their size, but it is never made wider than the screen.
void ChooseScale() {
  HDC screen = GetDC(NULL);
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(NULL, screen);
  int widest = GetSystemMetrics(SM_CXSCREEN) * BaseDpi / MainWindowWidth;
  if (dpi > widest)
    dpi = widest;
  AppState.Dpi = dpi < BaseDpi ? BaseDpi : dpi;
}

LANGID KeyboardLanguage() {
  return LOWORD((DWORD_PTR)GetKeyboardLayout(0));
}
