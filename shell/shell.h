// Start-up, the main window procedure and window placement.
#ifndef KAVO_SHELL_H
#define KAVO_SHELL_H

#include <windows.h>

enum {
  MainWindowWidth = 640,
  MainWindowHeight = 232,
  ExitNormal = 0,
  ExitNoWindowClass = 255,
  ExitNoMainWindow = 254
};

// The whole life of the program from start to exit; gives the exit code.
int RunCharacterMap(HINSTANCE instance);

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
bool ConfirmClose(HWND window);
void MinimiseMainWindow(HWND window);
void SendCommand(HWND window, int command);

// Removal: the menu command, the engine started at exit after it, and the
// uninstaller run by "KAVO.exe /uninstall".
void UninstallFromMenu(HWND window);
void StartUninstall();
bool IsUninstallRequest(const char *commandLine);
void RunUninstaller();

void ChooseScale();
void PlaceMainWindow(HWND window);
void CenterDialog(HWND dialog);

// The monitor the strip comes up on (shell/monitor.cpp).
void ChooseMonitorFunctions();
void ChooseStripMonitor(HWND window);
void GetStripGeometry(RECT *screen, RECT *area);
int ShowMessageBox(HWND owner, const char *text, const char *caption, UINT style);
void RefitMainWindow(HWND window);

#endif
