#include "shell/shell.h"

#include "core/appstate.h"
#include "core/screen.h"

// A strip at the top or bottom of the work area of the strip's monitor,
// centred on the monitor's full width, so it hides as little as possible
// of the application being typed in.
void PlaceMainWindow(HWND window) {
  RECT screen, area;
  GetStripGeometry(&screen, &area);
  int width = Scaled(MainWindowWidth), height = Scaled(MainWindowHeight);
  int y = AppState.WindowAtBottom ? area.bottom - height : area.top;
  int x = screen.left + (screen.right - screen.left) / 2 - width / 2;
  SetWindowPos(window, NULL, x, y, width, height, SWP_NOZORDER);
}

// A mode set, a monitor added or removed, a taskbar moved: the strip, when
// up, goes to its monitor's new place at once.
void RefitMainWindow(HWND window) {
  if (!IsIconic(window))
    PlaceMainWindow(window);
}
