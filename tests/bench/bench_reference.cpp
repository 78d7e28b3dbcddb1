// The yardstick for KAVO's start and quit: the least a resident window
// program with settings does. No run-time library, built with the same
// compiler, flags and linker options as KAVO. It reads five values of its
// registry key at start, shows a minimised window of KAVO's size at the
// system's DPI, comes to the front restored on its own hotkey (Alt+Ctrl+Y)
// as KAVO does on its one, and writes the five values back when command
// 999 ends its message loop. Built a second time with
// REFERENCE_ENUMERATES_FONTS, it also enumerates the fonts of the three
// character sets KAVO lists, once, before its message loop: the floor of a
// start that fills a font list.
#include <windows.h>

static const char ReferenceClass[] = "KavoBenchReference";
static const char ReferenceKey[] = "SOFTWARE\\KavoBench\\Reference";
static const char *const ValueNames[] = {"One", "Two", "Three", "Four", "Five"};

enum {
  ValueCount = 5,
  ValueSize = 256,
  QuitCommand = 999,
  WindowWidth = 640,
  WindowHeight = 232,
  BaseDpi = 96,
  HotkeyId = 1,
  HotkeyLetter = 'Y'
};

static char Values[ValueCount][ValueSize];

#ifdef REFERENCE_ENUMERATES_FONTS
static int FontEntries;

static int CALLBACK CountFont(const LOGFONTA *, const TEXTMETRICA *, DWORD, LPARAM) {
  FontEntries++;
  return 1;
}

static void EnumerateFonts(HWND window) {
  static const BYTE Charsets[] = {ANSI_CHARSET, SYMBOL_CHARSET, OEM_CHARSET};
  HDC dc = GetDC(window);
  for (unsigned i = 0; i < sizeof(Charsets); i++) {
    LOGFONTA pattern = {};
    pattern.lfCharSet = Charsets[i];
    EnumFontFamiliesExA(dc, &pattern, CountFont, 0, 0);
  }
  ReleaseDC(window, dc);
}
#endif

static void ReadValues() {
  for (int i = 0; i < ValueCount; i++) {
    HKEY key;
    DWORD size = ValueSize - 1;
    Values[i][0] = '\0';
    if (RegOpenKeyA(HKEY_CURRENT_USER, ReferenceKey, &key) != ERROR_SUCCESS)
      continue;
    RegQueryValueExA(key, ValueNames[i], NULL, NULL, (BYTE *)Values[i], &size);
    RegCloseKey(key);
  }
}

static void WriteValues() {
  for (int i = 0; i < ValueCount; i++) {
    HKEY key;
    if (RegCreateKeyA(HKEY_CURRENT_USER, ReferenceKey, &key) != ERROR_SUCCESS)
      continue;
    if (Values[i][0] == '\0')
      lstrcpyA(Values[i], "NO");
    RegSetValueExA(key, ValueNames[i], 0, REG_SZ, (const BYTE *)Values[i], lstrlenA(Values[i]) + 1);
    RegCloseKey(key);
  }
}

static LRESULT CALLBACK ReferenceProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == QuitCommand) {
    PostQuitMessage(0);
    return 0;
  }
  if (message == WM_HOTKEY) {
    SetForegroundWindow(window);
    if (IsIconic(window))
      ShowWindow(window, SW_RESTORE);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

extern "C" void ReferenceEntry() {
  HINSTANCE instance = GetModuleHandleA(NULL);
  ReadValues();
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = ReferenceProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(NULL, IDC_ARROW);
  windowClass.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
  windowClass.lpszClassName = ReferenceClass;
  RegisterClassA(&windowClass);
  HDC screen = GetDC(NULL);
  int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(NULL, screen);
  HWND window = CreateWindowExA(0, ReferenceClass, "Reference",
                                WS_MINIMIZE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0,
                                MulDiv(WindowWidth, dpi, BaseDpi),
                                MulDiv(WindowHeight, dpi, BaseDpi), NULL, NULL, instance, NULL);
#ifdef REFERENCE_ENUMERATES_FONTS
  EnumerateFonts(window);
#endif
  RegisterHotKey(window, HotkeyId, MOD_ALT | MOD_CONTROL, HotkeyLetter);
  ShowWindow(window, SW_MINIMIZE);
  UpdateWindow(window);
  MSG message;
  while (GetMessageA(&message, NULL, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  WriteValues();
  ExitProcess(0);
}
