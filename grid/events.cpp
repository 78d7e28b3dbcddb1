// The events that tell screen readers where the selection went and that
// the entry changed; the first Windows 95 release has no such events.
#include "grid/grid.h"

#include "core/appstate.h"
#include "core/platform.h"

static void RaiseEvent(HWND window, DWORD event, int code) {
  decltype(&::NotifyWinEvent) notify = SystemFunctions().WinEventNotify;
  if (notify != NULL)
    notify(event, window, OBJID_CLIENT, code == NoCell ? CHILDID_SELF : code - FirstShownCode() + 1);
}

void AnnounceSelection(HWND window) {
  RaiseEvent(window, EVENT_OBJECT_FOCUS, AppState.CurrentChar);
  RaiseEvent(window, EVENT_OBJECT_SELECTION, AppState.CurrentChar);
}

// Every cell is named anew with the entry, the selected one too.
void AnnounceEntry(HWND window) {
  RaiseEvent(window, EVENT_OBJECT_NAMECHANGE, NoCell);
  RaiseEvent(window, EVENT_OBJECT_NAMECHANGE, AppState.CurrentChar);
}

void AnnounceRows(HWND window) { RaiseEvent(window, EVENT_OBJECT_NAMECHANGE, NoCell); }
