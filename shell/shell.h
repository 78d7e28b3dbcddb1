// Start-up, the main window procedure and window placement.
#ifndef KAVO_SHELL_H
#define KAVO_SHELL_H

#include <windows.h>

enum {
  ExitNormal = 0,
  ExitNoWindowClass = 255,
  ExitNoMainWindow = 254
};

// The whole life of the program from start to exit; gives the exit code.
int RunCharacterMap(HINSTANCE instance);

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
bool ConfirmClose(HWND window);
void SendCommand(HWND window, int command);
// Each part's own settings, read at start and written at exit and when the
// session ends (shell/allsettings.cpp).
void LoadAllSettings();
void SaveAllSettings();

// Removal: the menu command, the engine started at exit after it (where
// the command was confirmed), and the uninstaller run by
// "KAVO.exe /uninstall".
void UninstallFromMenu(HWND window);
void StartChosenUninstall();
bool IsUninstallRequest(const char *commandLine);
void RunUninstaller();

// The strip at the top or the bottom of its monitor's work area: the top
// at start, Tab toggles it.
void SetStripAtBottom(bool bottom);
bool IsStripAtBottom();
void PlaceMainWindow(HWND window);
void RefitMainWindow(HWND window);
// The monitor the strip comes up on (shell/monitor.cpp).
void ChooseStripMonitor(HWND window);

#endif
