#include "shell/shell.h"

#include "shell/appstate.h"

// The desktop without the taskbar; the whole screen when the system cannot
// tell.
static void GetWorkArea(RECT *area) {
  if (SystemParametersInfoA(SPI_GETWORKAREA, 0, area, 0))
    return;
  SetRect(area, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
}

// A strip at the top or bottom of the work area, centred on the full screen
// width, so it hides as little as possible of the application being typed in.
void PlaceMainWindow(HWND window) {
  RECT area;
  GetWorkArea(&area);
  int y = AppState.WindowAtBottom ? area.bottom - MainWindowHeight : area.top;
  int x = GetSystemMetrics(SM_CXSCREEN) / 2 - MainWindowWidth / 2;
  SetWindowPos(window, NULL, x, y, MainWindowWidth, MainWindowHeight, SWP_NOZORDER);
}

void CenterDialog(HWND dialog) {
  RECT area, frame;
  GetWorkArea(&area);
  GetWindowRect(dialog, &frame);
  int x = area.left + ((area.right - area.left) - (frame.right - frame.left)) / 2;
  int y = area.top + ((area.bottom - area.top) - (frame.bottom - frame.top)) / 2;
  SetWindowPos(dialog, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}
