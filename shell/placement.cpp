#include "shell/shell.h"

#include "shell/appstate.h"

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

// Whether the window stands exactly at a place already.
static bool StandsAt(HWND window, int x, int y, int width, int height) {
  RECT frame;
  return GetWindowRect(window, &frame) && frame.left == x && frame.top == y &&
         frame.right - frame.left == width && frame.bottom - frame.top == height;
}

// A strip at the top or bottom of the work area of the strip's monitor,
// centred on the monitor's full width, so it hides as little as possible
// of the application being typed in. Restored by the hotkey it mostly
// stands there already: moving it onto its own place would cost the
// hotkey as much again as the restore.
void PlaceMainWindow(HWND window) {
  RECT screen, area;
  GetStripGeometry(&screen, &area);
  int width = Scaled(MainWindowWidth), height = Scaled(MainWindowHeight);
  int y = AppState.WindowAtBottom ? area.bottom - height : area.top;
  int x = screen.left + (screen.right - screen.left) / 2 - width / 2;
  if (!StandsAt(window, x, y, width, height))
    SetWindowPos(window, NULL, x, y, width, height, SWP_NOZORDER);
}

void CenterDialog(HWND dialog) {
  RECT screen, area, frame;
  GetStripGeometry(&screen, &area);
  GetWindowRect(dialog, &frame);
  int x = area.left + ((area.right - area.left) - (frame.right - frame.left)) / 2;
  int y = area.top + ((area.bottom - area.top) - (frame.bottom - frame.top)) / 2;
  SetWindowPos(dialog, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}
