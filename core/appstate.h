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
  DefaultHotkeyLetter = 'Z',
  FirstHotkeyLetter = 'A',
  LastHotkeyLetter = 'Z',
  WesternCodePage = 1252,  // the page of ANSI_CHARSET on every system
  BaseDpi = 96,            // the screen every figure of the strip is drawn for
  MainWindowWidth = 640,
  MainWindowHeight = 232,
  // The frame of the grid, which find mode covers: from the left and the
  // top of the client area, and its margin to the right and the bottom.
  StripFrameLeft = 8,
  StripFrameTop = 48,
  StripFrameMargin = 8,
  // The hint's box beside the preview, above the frame, whose text find
  // mode replaces: its left and top, and its margin to the right.
  StripHintLeft = 420,
  StripHintTop = 4,
  StripHintRightMargin = 50,
  // An emoji sequence found by find mode, as it is handed to the strip's
  // preview and status line and to the output: its UTF-16 units with their
  // end, and the status line's text.
  FoundUnitsSize = 16,
  FoundStatusSize = 224
};

// The main window's timers: the tip's two, the one that puts the user's
// clipboard back after a paste, and the one on which find mode asks ahead
// what the faces draw.
enum { TipTimer = 1, SelectionTipTimer = 2, RestoreTimerId = 3, FacesAheadTimer = 4 };

// Sent to the main window when the selected entry has changed: what shows
// or tells the old entry's characters follows.
enum { WM_ENTRYCHANGED = WM_APP + 1 };

// SendInput as the system declares it.
typedef decltype(&::SendInput) SendInputEntry;

// What two or more parts read: the selection and its entry, the options,
// the hotkey, the program's window and fonts, and the platform's choices
// made at start. What one part alone uses lives in that part's file.
struct AppStateRecord {
  int CurrentChar = InitialChar;
  BYTE CurrentCharset = ANSI_CHARSET;
  char FaceName[FaceNameSize] = "";
  char FontEntry[FaceNameSize] = "";
  int HotkeyLetter = DefaultHotkeyLetter;
  char HotkeyText[HotkeyTextSize] = "[undefined]";
  bool IncludeFontInfo = false;
  bool HtmlTranslation = false;
  bool AllCharsets = false;
  // Whether the user's clipboard is put back after each paste of KAVO's
  // text; set from the settings (on unless stored as "NO").
  bool RestoreClipboard = false;
  HINSTANCE ModuleInstance = NULL;
  HFONT UiFont = NULL;
  HWND FontCombo = NULL;
  // The code page in which the selected entry's character set reads a
  // byte, set with the font: the grid shows each byte as this page has it.
  UINT CharsetCodePage = WesternCodePage;
  // Set with the font when its face draws the Symbol encoding: its bytes
  // then stand for the Greek letters and signs the grid shows.
  bool SymbolEncoding = false;
  // Set once at start where the system has Unicode key events (Windows
  // 2000 and later, and Wine): a character of another code page than the
  // Windows one then goes as a Unicode key event through this entry, and
  // the clipboard gets it as Unicode text beside its byte. Null on the
  // Windows 95 family and NT 4, which get the classic keys only.
  SendInputEntry UnicodeKeyInput = NULL;
  // Set once at start on a system that composes no character from Alt +
  // keypad codes and ignores Shift+Insert in rich edit controls (Wine):
  // every typed character then goes as a Unicode key event, pastes as
  // Ctrl+V, and the hotkey's Alt and Ctrl are released for the
  // application first; the grid and the preview draw their glyphs without
  // antialiasing, the one rasteriser of Wine that survives every face.
  // Clear on Windows.
  bool WineAdaptations = false;
  // The system's DPI, set once at start: every pixel figure of the strip is
  // drawn for a 96-DPI screen and scaled by this over BaseDpi. Never below
  // BaseDpi, and never so high that the strip would be wider than the
  // screen.
  int Dpi = BaseDpi;
  // Set once at start: on the NT family find mode's controls are Unicode
  // windows and the message loop takes Unicode messages; on the Windows 95
  // family these are the ANSI functions, and UnicodeControls is clear.
  bool UnicodeControls = false;
  decltype(&::CreateWindowExW) CreateControl = NULL;
  decltype(&::SendMessageW) SendControl = NULL;
  decltype(&::GetMessageW) GetInput = NULL;
  decltype(&::DispatchMessageW) DispatchInput = NULL;
  // Set once at start where the system has the monitor functions (Windows
  // 98, 2000 and later, and Wine): the strip, its dialogs and its message
  // boxes then go to the monitor the user works on. Null on Windows 95 and
  // NT 4, which place everything on the one screen.
  decltype(&::GetMonitorInfoA) MonitorInfo = NULL;
  // The monitor the strip was last brought up on, kept while it is
  // minimised; null until it first comes up.
  HMONITOR StripMonitor = NULL;
  // How many monitors the desktop has, counted at start and at every
  // change of the display.
  int MonitorCount = 0;
  // Set once at start where the display's keyboard focus stays with the
  // strip's own window after it hands the keyboard back (Wine's X11
  // driver: the application's own claim on it carries an older time and
  // is refused). The minimised strip then lets go of it by hiding for a
  // moment, so the keys the user types reach the application in front.
  // Clear on Windows, whose focus follows the activation.
  bool ReleaseDisplayFocus = false;
  // Set once at start where the system names a key by the X key symbol it
  // carries and gives the keys of a keyboard map it does not know codes of
  // its own (Wine): the hotkey's key on a layout without Latin letters is
  // then found by the symbol at the letter's place. Clear on Windows.
  bool KeysNamedBySymbol = false;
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
