// The monitor the strip comes up on, chosen when the hotkey comes.
#include "shell/shell.h"

#include "core/appstate.h"
#include "core/platform.h"
#include "core/screen.h"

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
    AppState.StripMonitor = SystemFunctions().MonitorOfWindow(front, MONITOR_DEFAULTTONEAREST);
}
