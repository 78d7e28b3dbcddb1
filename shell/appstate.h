// The one record of process-wide state of the character map, and the
// settings kept for it in the current user's registry.
#ifndef KAVO_APPSTATE_H
#define KAVO_APPSTATE_H

#include <windows.h>

enum {
  FirstGridChar = 32,
  LastGridChar = 255,
  InitialChar = 169,
  FaceNameSize = 128,
  HotkeyTextSize = 21,
  ScratchTextSize = 401,
  NameEntrySize = 21,
  MonthTableSize = 13,
  WeekdayTableSize = 7,
  DigitCount = 10,
  DefaultHotkeyLetter = 'Z',
  FirstHotkeyLetter = 'A',
  LastHotkeyLetter = 'Z'
};

// SendInput, looked up at run time: the first Windows 95 release lacks it.
typedef UINT(WINAPI *SendInputEntry)(UINT count, LPINPUT events, int size);

struct AppStateRecord {
  int CurrentChar;
  BYTE CurrentCharset;
  char FaceName[FaceNameSize];
  char FontEntry[FaceNameSize];
  int HotkeyLetter;
  char HotkeyText[HotkeyTextSize];
  bool WindowAtBottom;
  bool IncludeFontInfo;
  bool HtmlTranslation;
  bool AllCharsets;
  const char *NoticeText;
  const char *HintText;
  BYTE NumpadScanCodes[DigitCount];
  HINSTANCE ModuleInstance;
  HFONT UiFont;
  HWND FontCombo;
  HWND FontInfoCheck;
  HWND HtmlCheck;
  char ScratchText[ScratchTextSize];
  int CellWidth;
  int CellHeight;
  char MonthNames[MonthTableSize][NameEntrySize];
  char WeekdayNames[WeekdayTableSize][NameEntrySize];
  // Set by the confirmed uninstall command: the setup engine is started
  // only after the settings are saved, as the last act of the process, so
  // that it can delete the program file once nothing runs from it.
  bool UninstallPending;
  // Set once at start on a system that composes no character from Alt +
  // keypad codes and ignores Shift+Insert in rich edit controls (Wine):
  // characters then go as Unicode key events through this entry, pastes
  // as Ctrl+V, and the hotkey's Alt and Ctrl are released for the
  // application first. Null on Windows, which gets the classic keys.
  SendInputEntry UnicodeKeyInput;
};

extern AppStateRecord AppState;

// Registry location of every stored setting.
extern const char SettingsKey[];
extern const char MacroValueName[];

void LoadSettings();
void SaveSettings();

#endif
