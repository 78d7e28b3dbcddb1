#include "core/platform.h"

#include "core/appstate.h"

// The system adds the extension ".dll" to the names of the libraries
// loaded late.
static const char SystemLibraryName[] = "ntdll.dll";
static const char UserLibraryName[] = "user32.dll";
static const char GdiLibraryName[] = "gdi32.dll";
static const char AccessLibraryName[] = "oleacc";
static const char AutomationLibraryName[] = "oleaut32";
static const char ComLibraryName[] = "ole32";
static const char ScriptLibraryName[] = "usp10.dll";
static const char WineVersionEntry[] = "wine_get_version";
// GetVersion's high bit: set on the Windows 95 family.
static const DWORD Windows95FamilyBit = 0x80000000;

enum {
  // GetVersion's low byte: the major version, 5 for Windows 2000, the
  // first with Unicode key events.
  UnicodeKeyMajorVersion = 5,
  LibraryUntried = 0,
  LibraryPresent,
  LibraryMissing
};

static SystemFunctionTable System;
static bool SystemLooked;
static BYTE AccessLibraries, ScriptLibrary;

// The one way a function of the system is looked up: the entry's own type
// is the type it is stored as. Null where the library or the function is
// missing.
template <typename Entry> static bool LookUp(HMODULE library, const char *name, Entry *entry) {
  *entry = library ? reinterpret_cast<Entry>(GetProcAddress(library, name)) : NULL;
  return *entry != NULL;
}

static void LookUpMonitorFunctions(HMODULE user) {
  LookUp(user, "MonitorFromWindow", &System.MonitorOfWindow);
  LookUp(user, "MonitorFromPoint", &System.MonitorOfPoint);
  LookUp(user, "GetMonitorInfoA", &System.MonitorInfo);
}

static void LookUpFaceFunctions(HMODULE gdi) {
  LookUp(gdi, "GetGlyphIndicesA", &System.GlyphIndices);
  LookUp(gdi, "GetFontUnicodeRanges", &System.UnicodeRanges);
}

const SystemFunctionTable &SystemFunctions() {
  if (SystemLooked)
    return System;
  HMODULE user = GetModuleHandleA(UserLibraryName), gdi = GetModuleHandleA(GdiLibraryName);
  LookUp(user, "SendInput", &System.SendInput);
  LookUp(user, "NotifyWinEvent", &System.WinEventNotify);
  LookUp(user, "CreateWindowExW", &System.CreateWindowWide);
  LookUp(user, "SendMessageW", &System.SendMessageWide);
  LookUp(user, "GetMessageW", &System.GetMessageWide);
  LookUp(user, "DispatchMessageW", &System.DispatchMessageWide);
  LookUpMonitorFunctions(user);
  LookUp(user, "GetGUIThreadInfo", &System.GuiThreadInfo);
  LookUp(gdi, "TranslateCharsetInfo", &System.CharsetInfo);
  LookUpFaceFunctions(gdi);
  SystemLooked = true;
  return System;
}

void LookUpFaceFunctionsAgain() {
  if (!SystemLooked)
    SystemFunctions();
  else
    LookUpFaceFunctions(GetModuleHandleA(GdiLibraryName));
}

// Never imported, since a Windows 95 may lack them; where a part is
// missing, none of the entries is kept.
bool LoadAccessFunctions() {
  if (AccessLibraries != LibraryUntried)
    return AccessLibraries == LibraryPresent;
  HMODULE access = LoadLibraryA(AccessLibraryName);
  HMODULE automation = LoadLibraryA(AutomationLibraryName);
  HMODULE com = LoadLibraryA(ComLibraryName);
  bool present = LookUp(access, "LresultFromObject", &System.ResultFromObject) &
                 LookUp(access, "AccessibleObjectFromWindow", &System.ObjectFromWindow) &
                 LookUp(access, "CreateStdAccessibleObject", &System.StandardObject) &
                 LookUp(automation, "SysAllocString", &System.AllocString) &
                 LookUp(com, "CoInitialize", &System.ComStart);
  if (!present) {
    System.ResultFromObject = NULL;
    System.ObjectFromWindow = NULL;
    System.StandardObject = NULL;
    System.AllocString = NULL;
    System.ComStart = NULL;
  }
  AccessLibraries = present ? LibraryPresent : LibraryMissing;
  return present;
}

bool LoadScriptFunctions() {
  if (ScriptLibrary != LibraryUntried)
    return ScriptLibrary == LibraryPresent;
  HMODULE script = LoadLibraryA(ScriptLibraryName);
  bool present = LookUp(script, "ScriptStringAnalyse", &System.ScriptAnalyse) &
                 LookUp(script, "ScriptStringOut", &System.ScriptOut) &
                 LookUp(script, "ScriptStringFree", &System.ScriptFree);
  if (!present)
    System.ScriptAnalyse = NULL;
  ScriptLibrary = present ? LibraryPresent : LibraryMissing;
  return present;
}

bool IsWindows95Family() { return (GetVersion() & Windows95FamilyBit) != 0; }

bool HasUnicodeKeyEvents(DWORD version) {
  return (version & Windows95FamilyBit) == 0 && LOBYTE(LOWORD(version)) >= UnicodeKeyMajorVersion;
}

// Wine is known by the version entry of its system library (Windows 95
// has no such library at all).
static bool IsWine() {
  FARPROC version;
  return LookUp(GetModuleHandleA(SystemLibraryName), WineVersionEntry, &version);
}

// Wine composes no character from Alt + keypad codes, its rich edit
// control ignores Shift+Insert, and its antialiased rasteriser ends the
// process on some faces; it has Unicode key events, as Windows 2000 and
// later do.
void ChooseKeyDelivery() {
  bool wine = IsWine();
  AppState.UnicodeKeyInput = NULL;
  if (wine || HasUnicodeKeyEvents(GetVersion()))
    AppState.UnicodeKeyInput = SystemFunctions().SendInput;
  AppState.WineAdaptations = wine && AppState.UnicodeKeyInput != NULL;
}

// Windows NT and its successors have Unicode controls: a pasted sign or a
// character of a dead key reaches the query as itself, and the message
// loop takes Unicode messages so that a typed one stays itself too. The
// Windows 95 family's query is in the Windows code page, its class names
// ANSI texts.
void ChooseFindControls() {
  AppState.CreateControl = reinterpret_cast<decltype(&::CreateWindowExW)>(&CreateWindowExA);
  AppState.SendControl = SendMessageA;
  AppState.GetInput = GetMessageA;
  AppState.DispatchInput = DispatchMessageA;
  if (IsWindows95Family())
    return;
  const SystemFunctionTable &system = SystemFunctions();
  AppState.UnicodeControls = true;
  AppState.CreateControl = system.CreateWindowWide;
  AppState.SendControl = system.SendMessageWide;
  AppState.GetInput = system.GetMessageWide;
  AppState.DispatchInput = system.DispatchMessageWide;
}

// Where one of the three is missing (Windows 95, NT 4) the strip keeps to
// the one screen. Looked up anew with each decision.
void ChooseMonitorFunctions() {
  if (!SystemLooked)
    SystemFunctions();
  else
    LookUpMonitorFunctions(GetModuleHandleA(UserLibraryName));
  AppState.MonitorInfo = System.MonitorInfo;
  if (System.MonitorOfWindow == NULL || System.MonitorOfPoint == NULL)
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
