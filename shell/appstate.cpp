#include "shell/appstate.h"

#include "common/regstr.h"
#include "common/substr.h"
#include "dialogs/dialogs.h"
#include "find/find.h"

const char SettingsKey[] = "SOFTWARE\\Norvan\\KAVO";
const char MacroValueName[] = "MacroText";

static const char HotkeyValueName[] = "HotkeyOrd";
static const char FaceValueName[] = "Facename";
static const char FontInfoValueName[] = "RTF-Info";
static const char HtmlValueName[] = "HTML-Translation";
static const char AllCharsetsValueName[] = "All_Charsets";
static const char RestoreClipboardValueName[] = "Restore-Clipboard";
static const char YesText[] = "YES";
static const char NoText[] = "NO";

// Three lines: two marked with a middle dot, the last one indented by two
// no-break spaces and completed by the hotkey text when painted.
static const char UsageHint[] =
    "\xB7 Select character\r\n\xB7 Press ENTER.\r\n\xA0\xA0Hotkey: ";

AppStateRecord AppState = {
    InitialChar,          // CurrentChar
    ANSI_CHARSET,         // CurrentCharset
    "",                   // FaceName
    "",                   // FontEntry
    DefaultHotkeyLetter,  // HotkeyLetter
    "[undefined]",        // HotkeyText
    false,                // WindowAtBottom
    false,                // IncludeFontInfo
    false,                // HtmlTranslation
    false,                // AllCharsets
    NoticeText,
    UsageHint,
    {'R', 'O', 'P', 'Q', 'K', 'L', 'M', 'G', 'H', 'I'},  // NumpadScanCodes
    NULL,                 // ModuleInstance
    NULL,                 // UiFont
    NULL,                 // FontCombo
    NULL,                 // FontInfoCheck
    NULL,                 // HtmlCheck
    "",                   // ScratchText
    0,                    // CellWidth
    0,                    // CellHeight
    {},                   // MonthNames
    {},                   // WeekdayNames
    false,                // UninstallPending
    WesternCodePage,      // CharsetCodePage, that of CurrentCharset
    NULL,                 // UnicodeKeyInput, decided at start
    false,                // WineAdaptations, decided at start
    false,                // SymbolEncoding, that of FaceName
    NULL,                 // TipWindow, made with the main window
    {0, 0},               // TipPoint
    BaseDpi,              // Dpi, decided at start
    NULL,                 // WinEventNotify, decided at start
    NULL,                 // FindEdit, made when find mode first opens
    NULL,                 // FindList
    false,                // UnicodeControls, decided at start
    NULL,                 // CreateControl, decided at start
    NULL,                 // SendControl
    NULL,                 // GetInput
    NULL,                 // DispatchInput
    false,                // RestoreClipboard, from the settings
    NULL,                 // ClipboardKeep, made at the first paste
    NULL,                 // MonitorOfWindow, decided at start
    NULL,                 // MonitorOfPoint
    NULL,                 // MonitorInfo
    NULL,                 // StripMonitor, chosen when the strip comes up
    NULL,                 // MessageBoxHook, set while a message box opens
    0,                    // FoundCodePoint: none until find mode delivers one
    "",                   // FoundFace
    0,                    // FoundAtChar
    "",                   // FoundAtEntry
    0                     // SymbolFaceMap, that of FaceName: none
};

int __fastcall Scaled(int pixels) { return MulDiv(pixels, AppState.Dpi, BaseDpi); }

enum { DecimalBase = 10, HexBase = 16, LargeStoredNumber = 0xFFFFFF };

static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexDigitValue(int c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// Adds one digit; a number that has grown past any letter code stays large
// instead of wrapping around into the range of letters.
static int AddDigit(int value, int base, int digit) {
  return value > LargeStoredNumber ? value : value * base + digit;
}

// A stored number: blanks, then a signed decimal number or "$" and hex
// digits; whatever follows the digits is ignored, no digits give 0.
static int ParseStoredNumber(const char *text) {
  int value = 0;
  while (*text == ' ')
    text++;
  if (*text == '$') {
    text++;
    for (int digit; (digit = HexDigitValue(*text)) >= 0; text++)
      value = AddDigit(value, HexBase, digit);
    return value;
  }
  bool negative = false;
  if (*text == '+' || *text == '-')
    negative = (*text++ == '-');
  for (; IsDigit(*text); text++)
    value = AddDigit(value, DecimalBase, *text - '0');
  return negative ? -value : value;
}

static bool IsStoredAs(const char *name, const char *text) {
  ReadRegString(HKEY_CURRENT_USER, SettingsKey, name, AppState.ScratchText, ScratchTextSize);
  return IsSameText(AppState.ScratchText, text);
}

static bool ReadYesSetting(const char *name) { return IsStoredAs(name, YesText); }

static void WriteYesSetting(const char *name, bool value) {
  WriteRegString(HKEY_CURRENT_USER, SettingsKey, name, value ? YesText : NoText);
}

void LoadSettings() {
  ReadRegString(HKEY_CURRENT_USER, SettingsKey, HotkeyValueName, AppState.ScratchText, ScratchTextSize);
  AppState.HotkeyLetter = ParseStoredNumber(AppState.ScratchText);
  if (AppState.HotkeyLetter < FirstHotkeyLetter || AppState.HotkeyLetter > LastHotkeyLetter)
    AppState.HotkeyLetter = DefaultHotkeyLetter;

  // A face entry too long for the font fields counts as missing.
  ReadRegString(HKEY_CURRENT_USER, SettingsKey, FaceValueName, AppState.FaceName, FaceNameSize);
  lstrcpyA(AppState.FontEntry, AppState.FaceName);

  AppState.IncludeFontInfo = ReadYesSetting(FontInfoValueName);
  AppState.HtmlTranslation = ReadYesSetting(HtmlValueName);
  AppState.AllCharsets = ReadYesSetting(AllCharsetsValueName);
  LoadRecentPicks();
  // The user's clipboard kept is what a paste is expected to leave, so only
  // a stored "NO" turns the restore off.
  AppState.RestoreClipboard = !IsStoredAs(RestoreClipboardValueName, NoText);
}

void SaveSettings() {
  WriteYesSetting(FontInfoValueName, AppState.IncludeFontInfo);
  WriteYesSetting(HtmlValueName, AppState.HtmlTranslation);
  WriteYesSetting(AllCharsetsValueName, AppState.AllCharsets);
  WriteYesSetting(RestoreClipboardValueName, AppState.RestoreClipboard);
  WriteRegString(HKEY_CURRENT_USER, SettingsKey, FaceValueName, AppState.FontEntry);
  int letter = AppState.HotkeyLetter;
  wvsprintfA(AppState.ScratchText, "%i", (va_list)&letter);
  WriteRegString(HKEY_CURRENT_USER, SettingsKey, HotkeyValueName, AppState.ScratchText);
  SaveRecentPicks();
}
