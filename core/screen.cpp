// The strip's monitor as it is now, the one place every position of the
// strip, its dialogs and its message boxes is taken from.
#include "core/screen.h"

#include "core/appstate.h"
#include "core/platform.h"

// The hook that places a message box of KAVO's as it opens.
static HHOOK MessageBoxHook;

HMONITOR MonitorUnderPointer() {
  POINT pointer;
  GetCursorPos(&pointer);
  return SystemFunctions().MonitorOfPoint(pointer, MONITOR_DEFAULTTONEAREST);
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

// Dialogs open in the middle of the work area of the strip's monitor.
void CenterDialog(HWND dialog) {
  RECT screen, area, frame;
  GetStripGeometry(&screen, &area);
  GetWindowRect(dialog, &frame);
  int x = area.left + ((area.right - area.left) - (frame.right - frame.left)) / 2;
  int y = area.top + ((area.bottom - area.top) - (frame.bottom - frame.top)) / 2;
  SetWindowPos(dialog, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

// The system would open the box where it likes; it is moved as it is
// activated, which is after its own placing and before it is seen.
static LRESULT CALLBACK PlaceMessageBox(int code, WPARAM wParam, LPARAM lParam) {
  HHOOK hook = MessageBoxHook;
  if (code != HCBT_ACTIVATE)
    return CallNextHookEx(hook, code, wParam, lParam);
  UnhookWindowsHookEx(hook);
  MessageBoxHook = NULL;
  CenterDialog((HWND)wParam);
  return 0;
}

// Every message box of the strip opens in the middle of the strip's
// monitor; on a system without monitors the system places it, as ever.
int ShowMessageBox(HWND owner, const char *text, const char *caption, UINT style) {
  if (AppState.MonitorInfo != NULL)
    MessageBoxHook =
        SetWindowsHookExA(WH_CBT, PlaceMessageBox, NULL, GetCurrentThreadId());
  int answer = MessageBoxA(owner, text, caption, style);
  if (MessageBoxHook != NULL)
    UnhookWindowsHookEx(MessageBoxHook);
  MessageBoxHook = NULL;
  return answer;
}
