#include "shell/shell.h"

#include "core/appstate.h"
#include "core/screen.h"

// Where Tab has put the strip; the top at start.
static bool StripAtBottom;

void SetStripAtBottom(bool bottom) { StripAtBottom = bottom; }

bool IsStripAtBottom() { return StripAtBottom; }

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
  int y = StripAtBottom ? area.bottom - height : area.top;
  int x = screen.left + (screen.right - screen.left) / 2 - width / 2;
  if (!StandsAt(window, x, y, width, height))
    SetWindowPos(window, NULL, x, y, width, height, SWP_NOZORDER);
}

// A mode set, a monitor added or removed, a taskbar moved: the strip, when
// up, goes to its monitor's new place at once.
void RefitMainWindow(HWND window) {
  AppState.MonitorCount = GetSystemMetrics(SM_CMONITORS);
  if (!IsIconic(window))
    PlaceMainWindow(window);
}
