// The monitor the strip comes up on, and the geometry of it that every
// place of the strip, its dialogs and its message boxes is taken from.
#include "shell/shell.h"

#include "shell/appstate.h"

static const char UserLibraryName[] = "user32.dll";
static const char MonitorOfWindowName[] = "MonitorFromWindow";
static const char MonitorOfPointName[] = "MonitorFromPoint";
static const char MonitorInfoName[] = "GetMonitorInfoA";

// Decided once at start. Where one of the three is missing (Windows 95,
// NT 4) the strip keeps to the one screen. Looked up here rather than
// through the output's lookup, so that the shell, which every part uses,
// uses no part above it.
void ChooseMonitorFunctions() {
  HMODULE user = GetModuleHandleA(UserLibraryName);
  AppState.MonitorOfWindow = (MonitorOfWindowEntry)GetProcAddress(user, MonitorOfWindowName);
  AppState.MonitorOfPoint = (MonitorOfPointEntry)GetProcAddress(user, MonitorOfPointName);
  AppState.MonitorInfo = (MonitorInfoEntry)GetProcAddress(user, MonitorInfoName);
  if (AppState.MonitorOfWindow == NULL || AppState.MonitorOfPoint == NULL)
    AppState.MonitorInfo = NULL;
  AppState.MonitorCount = GetSystemMetrics(SM_CMONITORS);
}

// The shell's desktop lies across every monitor and tells nothing of where
// the user looks. Known by its class: the system's monitor functions cost
// more under Wine than the whole rest of the choice.
static const char ShellDesktopClass[] = "Progman";
static const char ShellWallpaperClass[] = "WorkerW";

enum { ClassNameSize = 16 };

static bool IsDesktopWindow(HWND window) {
  char name[ClassNameSize];
  GetClassNameA(window, name, ClassNameSize);
  return window == GetDesktopWindow() || lstrcmpA(name, ShellDesktopClass) == 0 ||
         lstrcmpA(name, ShellWallpaperClass) == 0;
}

static HMONITOR MonitorUnderPointer() {
  POINT pointer;
  GetCursorPos(&pointer);
  return AppState.MonitorOfPoint(pointer, MONITOR_DEFAULTTONEAREST);
}

// When the hotkey comes the application the user types into is still in
// front: the strip goes to its monitor. With no such window the user's
// pointer tells. A hotkey while the strip is up leaves it where it is.
// With one monitor there is nothing to choose, and the look-ups would be
// most of what the hotkey costs before the strip is up.
void ChooseStripMonitor(HWND window) {
  if (AppState.MonitorInfo == NULL || AppState.MonitorCount == 1)
    return;
  HWND front = GetForegroundWindow();
  if (front == window && !IsIconic(window))
    return;
  if (front == NULL || front == window || IsDesktopWindow(front))
    AppState.StripMonitor = MonitorUnderPointer();
  else
    AppState.StripMonitor = AppState.MonitorOfWindow(front, MONITOR_DEFAULTTONEAREST);
}

// The strip's monitor as it is now: its whole rectangle and its work area.
// The primary (whose rectangle is the screen's), a system without
// monitors, and a strip whose monitor has gone take the desktop's work
// area, exactly as a single screen does.
void GetStripGeometry(RECT *screen, RECT *area) {
  MONITORINFO info;
  info.cbSize = sizeof(info);
  if (AppState.MonitorInfo != NULL) {
    if (AppState.StripMonitor == NULL)
      AppState.StripMonitor = MonitorUnderPointer();
    if (AppState.MonitorInfo(AppState.StripMonitor, &info)) {
      *screen = info.rcMonitor;
      *area = info.rcWork;
      if (!(info.dwFlags & MONITORINFOF_PRIMARY))
        return;
      SystemParametersInfoA(SPI_GETWORKAREA, 0, area, 0);
      return;
    }
  }
  SetRect(screen, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, area, 0))
    *area = *screen;
}

// The system would open the box where it likes; it is moved as it is
// activated, which is after its own placing and before it is seen.
static LRESULT CALLBACK PlaceMessageBox(int code, WPARAM wParam, LPARAM lParam) {
  HHOOK hook = AppState.MessageBoxHook;
  if (code != HCBT_ACTIVATE)
    return CallNextHookEx(hook, code, wParam, lParam);
  UnhookWindowsHookEx(hook);
  AppState.MessageBoxHook = NULL;
  CenterDialog((HWND)wParam);
  return 0;
}

// Every message box of the strip opens in the middle of the strip's
// monitor; on a system without monitors the system places it, as ever.
int ShowMessageBox(HWND owner, const char *text, const char *caption, UINT style) {
  if (AppState.MonitorInfo != NULL)
    AppState.MessageBoxHook =
        SetWindowsHookExA(WH_CBT, PlaceMessageBox, NULL, GetCurrentThreadId());
  int answer = MessageBoxA(owner, text, caption, style);
  if (AppState.MessageBoxHook != NULL)
    UnhookWindowsHookEx(AppState.MessageBoxHook);
  AppState.MessageBoxHook = NULL;
  return answer;
}

// A mode set, a monitor added or removed, a taskbar moved: the strip, when
// up, goes to its monitor's new place at once.
void RefitMainWindow(HWND window) {
  AppState.MonitorCount = GetSystemMetrics(SM_CMONITORS);
  if (!IsIconic(window))
    PlaceMainWindow(window);
}
