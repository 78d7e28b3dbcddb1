// The monitor the strip is on: its geometry, and the dialogs and message
// boxes placed on it.
#ifndef KAVO_SCREEN_H
#define KAVO_SCREEN_H

#include <windows.h>

HMONITOR MonitorUnderPointer();
// The strip's monitor as it is now: its whole rectangle and its work area.
void GetStripGeometry(RECT *screen, RECT *area);
void CenterDialog(HWND dialog);
int ShowMessageBox(HWND owner, const char *text, const char *caption, UINT style);

#endif
