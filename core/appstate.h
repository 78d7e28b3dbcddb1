// The one record of process-wide state of the character map, the helpers
// every part uses with it, and the settings kept for it in the current
// user's registry.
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
  LastHotkeyLetter = 'Z',
  WesternCodePage = 1252,  // the page of ANSI_CHARSET on every system
  BaseDpi = 96,            // the screen every figure of the strip is drawn for
  MainWindowWidth = 640,
  MainWindowHeight = 232,
  FoundUnitsSize = 16,
  FoundStatusSize = 224
};

// Sent to the main window when the selected entry has changed: what shows
// or tells the old entry's characters follows.
enum { WM_ENTRYCHANGED = WM_APP + 1 };

// SendInput, looked up at run time: the first Windows 95 release lacks it.
typedef UINT(WINAPI *SendInputEntry)(UINT count, LPINPUT events, int size);
// NotifyWinEvent, looked up at run time: the first Windows 95 release lacks
// it too.
typedef void(WINAPI *WinEventEntry)(DWORD event, HWND window, LONG object, LONG child);
// The Unicode window functions, looked up at run time on the NT family.
typedef HWND(WINAPI *WideCreateEntry)(DWORD exStyle, LPCWSTR className, LPCWSTR name, DWORD style,
                                      int x, int y, int width, int height, HWND parent, HMENU menu,
                                      HINSTANCE instance, LPVOID parameter);
typedef LRESULT(WINAPI *WideSendEntry)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
typedef BOOL(WINAPI *WideGetEntry)(LPMSG message, HWND window, UINT first, UINT last);
typedef LRESULT(WINAPI *WideDispatchEntry)(const MSG *message);
// The monitor functions, looked up at run time: Windows 95 and NT 4 lack
// them.
typedef HMONITOR(WINAPI *MonitorOfWindowEntry)(HWND window, DWORD flags);
typedef HMONITOR(WINAPI *MonitorOfPointEntry)(POINT point, DWORD flags);
typedef BOOL(WINAPI *MonitorInfoEntry)(HMONITOR monitor, LPMONITORINFO info);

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
  // The code page in which the selected entry's character set reads a
  // byte, set with the font: the grid shows each byte as this page has it.
  UINT CharsetCodePage;
  // Set once at start where the system has Unicode key events (Windows
  // 2000 and later, and Wine): a character of another code page than the
  // Windows one then goes as a Unicode key event through this entry, and
  // the clipboard gets it as Unicode text beside its byte. Null on the
  // Windows 95 family and NT 4, which get the classic keys only.
  SendInputEntry UnicodeKeyInput;
  // Set once at start on a system that composes no character from Alt +
  // keypad codes and ignores Shift+Insert in rich edit controls (Wine):
  // every typed character then goes as a Unicode key event, pastes as
  // Ctrl+V, and the hotkey's Alt and Ctrl are released for the
  // application first; the grid and the preview draw their glyphs without
  // antialiasing, the one rasteriser of Wine that survives every face.
  // Clear on Windows.
  bool WineAdaptations;
  // Set with the font when its face draws the Symbol encoding: its bytes
  // then stand for the Greek letters and signs the grid shows.
  bool SymbolEncoding;
  // The tip that names a cell's character, made with the main window, and
  // where the mouse was last seen: a mouse message at the same place is no
  // move.
  HWND TipWindow;
  POINT TipPoint;
  // The system's DPI, set once at start: every pixel figure of the strip is
  // drawn for a 96-DPI screen and scaled by this over BaseDpi. Never below
  // BaseDpi, and never so high that the strip would be wider than the
  // screen.
  int Dpi;
  // Set once at start where the system tells screen readers of events:
  // the selection's moves and the entry's changes go out through it. Null
  // on the first Windows 95 release.
  WinEventEntry WinEventNotify;
  // Find mode's query and results, made when it first opens and shown
  // over the grid while it is open.
  HWND FindEdit;
  HWND FindList;
  // Set once at start: on the NT family find mode's controls are Unicode
  // windows and the message loop takes Unicode messages; on the Windows 95
  // family these are the ANSI functions, and UnicodeControls is clear.
  bool UnicodeControls;
  WideCreateEntry CreateControl;
  WideSendEntry SendControl;
  WideGetEntry GetInput;
  WideDispatchEntry DispatchInput;
  // Whether the user's clipboard is put back after each paste of KAVO's
  // text; set from the settings (on unless stored as "NO").
  bool RestoreClipboard;
  // What is kept of the user's clipboard while a paste goes through it,
  // made at the first such paste (output/clipsave.cpp).
  struct ClipboardKeepRecord *ClipboardKeep;
  // Set once at start where the system has the monitor functions (Windows
  // 98, 2000 and later, and Wine): the strip, its dialogs and its message
  // boxes then go to the monitor the user works on. MonitorInfo is null on
  // Windows 95 and NT 4, which place everything on the one screen.
  MonitorOfWindowEntry MonitorOfWindow;
  MonitorOfPointEntry MonitorOfPoint;
  MonitorInfoEntry MonitorInfo;
  // The monitor the strip was last brought up on, kept while it is
  // minimised; null until it first comes up.
  HMONITOR StripMonitor;
  // How many monitors the desktop has, counted at start and at every
  // change of the display.
  int MonitorCount;
  // The hook that places a message box of KAVO's as it opens.
  HHOOK MessageBoxHook;
  // A character beyond the code pages, delivered from find mode from its
  // face: the preview and the status line show it while the selection
  // stays on the cell and entry it was on at the pick (FoundAtChar, the
  // entry text); 0 when there is none.
  DWORD FoundCodePoint;
  char FoundFace[FaceNameSize];
  int FoundAtChar;
  char FoundAtEntry[FaceNameSize];
  // Set with the font on the NT family when its face is one whose bytes
  // Unicode has characters for (Wingdings and its kind, the Zapf Dingbats
  // encoding): the number of its table, NoSymbolFaceMap for every other
  // face and on the Windows 95 family.
  BYTE SymbolFaceMap;
  // An emoji sequence of several code points delivered from find mode (a
  // flag, a skin tone, a keycap, a joined emoji): its UTF-16 units, and the
  // status line's text, the sequence, its code points and its name; both
  // empty for one code point. FoundCodePoint is its first code point.
  WCHAR FoundUnits[FoundUnitsSize];
  WCHAR FoundStatus[FoundStatusSize];
};

extern AppStateRecord AppState;

// Registry location of every stored setting.
extern const char SettingsKey[];
extern const char MacroValueName[];
// The program's notice, shown by the About dialog and offered as the
// first macro.
extern const char NoticeText[];

// A pixel figure of the 96-DPI strip at the screen's scale, rounded. Called
// for nearly every figure of the strip: the register convention keeps each
// call short.
int __fastcall Scaled(int pixels);

// The value of one hex digit, in either case, or -1 for any other
// character (of the code page or Unicode).
int HexDigitValue(int c);

// The record's own settings (core/settings.cpp).
void LoadSettings();
void SaveSettings();

#endif
